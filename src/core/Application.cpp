#include "vexora/core/Application.h"

#include "core/detail/EngineState.h"
#include "vexora/core/BuildSettings.h"

namespace vexora {

using detail::State;

std::string Application::version() {
  try {
    return buildSettings().GetString("AppVersion").value_or(std::string());
  } catch (const SettingsError&) {
    return {};
  }
}

RuntimePlatform Application::platform() { return State().options.platform; }

bool Application::isMobilePlatform() {
  RuntimePlatform p = platform();
  return p == RuntimePlatform::Android || p == RuntimePlatform::IPhonePlayer;
}

std::filesystem::path Application::streamingAssetsPath() { return State().options.streaming_assets_path; }
std::filesystem::path Application::persistentDataPath() { return State().options.persistent_data_path; }
bool Application::isFocused() { return State().focused; }
void Application::Quit() { State().quit_requested = true; }
bool Application::quitRequested() { return State().quit_requested; }

const BuildSettings& Application::buildSettings() {
  detail::EngineState& s = State();
  if (!s.build_settings) {
    std::filesystem::path file = s.options.settings_file ? *s.options.settings_file
                                                         : s.options.streaming_assets_path / "BuildSettings.json";
    s.build_settings = std::make_shared<BuildSettings>(BuildSettings::FromFile(file));
  }
  return *s.build_settings;
}

}  // namespace vexora
