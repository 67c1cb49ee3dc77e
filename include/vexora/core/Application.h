#pragma once
// The running application of the current engine: version, platform, data
// folders, focus and quit.

#include <filesystem>
#include <string>

#include "vexora/core/RuntimePlatform.h"

namespace vexora {

class BuildSettings;

class Application {
 public:
  // "AppVersion" of the build settings; empty when it is not set.
  static std::string version();
  static RuntimePlatform platform();
  static bool isMobilePlatform();
  // The packaged, read-only data folder.
  static std::filesystem::path streamingAssetsPath();
  // The writable data folder (bundle cache, settings store).
  static std::filesystem::path persistentDataPath();
  static bool isFocused();
  // Asks the engine to stop: components receive OnApplicationQuit at the
  // end of the frame and Engine::Run returns.
  // The frame rate Engine::Run paces to; 0 or less: as fast as possible.
  static int targetFrameRate();
  static void SetTargetFrameRate(int frames_per_second);
  static void Quit();
  static bool quitRequested();
  // Read once from the settings file (EngineOptions::settings_file, or
  // BuildSettings.json in the packaged folder). Throws SettingsError when
  // the file exists but cannot be read as settings; a missing file gives
  // empty settings.
  static const BuildSettings& buildSettings();
};

}  // namespace vexora
