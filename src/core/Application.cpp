/*
 * Static access to the application's state, which lives in the engine state rather than in this
 * class. Most calls ask ForEntry for that state and use a neutral fallback when it returns null,
 * so they need no check by the caller. The build settings are read from disk on first use and then
 * kept in the engine state, and version() is built on them.
 */
#include "vexora/core/Application.h"

#include "core/detail/EngineState.h"
#include "vexora/core/BuildSettings.h"

namespace vexora {

using detail::State;

std::string Application::version() {
  try {
    // A missing key gives an empty text, and so does a settings file that fails to load, through
    // the catch below.
    return buildSettings().GetString("AppVersion").value_or(std::string());
  } catch (const SettingsError&) {
    return {};
  }
}

RuntimePlatform Application::platform() {
  detail::EngineState* s = detail::EngineState::ForEntry("Application::platform");
  return s ? s->options.platform : RuntimePlatform::LinuxPlayer;
}

bool Application::isMobilePlatform() {
  // With no engine state platform() answers LinuxPlayer, so this is false.
  RuntimePlatform p = platform();
  return p == RuntimePlatform::Android || p == RuntimePlatform::IPhonePlayer;
}

std::filesystem::path Application::streamingAssetsPath() {
  detail::EngineState* s = detail::EngineState::ForEntry("Application::streamingAssetsPath");
  return s ? s->options.streaming_assets_path : std::filesystem::path();
}
std::filesystem::path Application::persistentDataPath() {
  detail::EngineState* s = detail::EngineState::ForEntry("Application::persistentDataPath");
  return s ? s->options.persistent_data_path : std::filesystem::path();
}
bool Application::isFocused() {
  detail::EngineState* s = detail::EngineState::ForEntry("Application::isFocused");
  return s && s->focused;
}
int Application::targetFrameRate() {
  detail::EngineState* s = detail::EngineState::ForEntry("Application::targetFrameRate");
  return s ? s->target_frame_rate : 0;
}
void Application::SetTargetFrameRate(int frames_per_second) {
  if (detail::EngineState* s = detail::EngineState::ForEntry("Application::SetTargetFrameRate"))
    s->target_frame_rate = frames_per_second;
}
// Only raises a flag, which quitRequested() reads back; the call itself returns normally.
void Application::Quit() {
  if (detail::EngineState* s = detail::EngineState::ForEntry("Application::Quit")) s->quit_requested = true;
}
bool Application::quitRequested() {
  detail::EngineState* s = detail::EngineState::ForEntry("Application::quitRequested");
  return s && s->quit_requested;
}

const BuildSettings& Application::buildSettings() {
  detail::EngineState& s = State();
  if (!s.build_settings) {
    std::filesystem::path file = s.options.settings_file ? *s.options.settings_file
                                                         : s.options.streaming_assets_path / "BuildSettings.json";
    // If FromFile throws, nothing has been stored yet, so the next call reads the file again.
    s.build_settings = std::make_shared<BuildSettings>(BuildSettings::FromFile(file));
  }
  return *s.build_settings;
}

}  // namespace vexora
