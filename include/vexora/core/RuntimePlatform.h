#pragma once

namespace vexora {

// The kind of player the engine runs as; desktop builds report LinuxPlayer,
// tests may pretend to be another platform.
enum class RuntimePlatform {
  LinuxPlayer,
  LinuxEditor,
  WindowsPlayer,
  WindowsEditor,
  OSXPlayer,
  OSXEditor,
  Android,
  IPhonePlayer,
  WebGLPlayer,
};

const char* ToString(RuntimePlatform platform);

}  // namespace vexora
