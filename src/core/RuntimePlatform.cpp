/*
 * Maps platform values to string literals, so the caller must not free the result. The switch has
 * no default, which lets compilers warn about an unhandled enumerator; a value outside the list
 * yields "Unknown".
 */
#include "vexora/core/RuntimePlatform.h"

namespace vexora {

const char* ToString(RuntimePlatform platform) {
  switch (platform) {
    case RuntimePlatform::LinuxPlayer: return "LinuxPlayer";
    case RuntimePlatform::LinuxEditor: return "LinuxEditor";
    case RuntimePlatform::WindowsPlayer: return "WindowsPlayer";
    case RuntimePlatform::WindowsEditor: return "WindowsEditor";
    case RuntimePlatform::OSXPlayer: return "OSXPlayer";
    case RuntimePlatform::OSXEditor: return "OSXEditor";
    case RuntimePlatform::Android: return "Android";
    case RuntimePlatform::IPhonePlayer: return "IPhonePlayer";
    case RuntimePlatform::WebGLPlayer: return "WebGLPlayer";
  }
  return "Unknown";
}

}  // namespace vexora
