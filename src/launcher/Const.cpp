/*
 * Tells the launcher which game server to reach, where updates are downloaded and which of three
 * platform families it runs on, from the build settings and the running application.
 */
#include "vexora/launcher/Const.h"

#include <optional>

#include "vexora/core/Application.h"
#include "vexora/core/BuildSettings.h"
#include "vexora/core/Logger.h"
#include "vexora/core/RuntimePlatform.h"

namespace vexora {

std::string& Const::ipUrl() {
  static std::optional<std::string> value;
  if (!value) {
    // Filled before the settings are read, so after a SettingsError later calls return the empty
    // string without reading or logging again.
    value.emplace();
    try {
      const BuildSettings& settings = Application::buildSettings();
      *value = settings.GameServerHost() + ":" + std::to_string(settings.GameServerPort());
    } catch (const SettingsError& e) {
      Logger::Error(e.what());
    }
  }
  return *value;
}

std::string Const::updateUrl() {
  return Application::buildSettings().UpdateHost() + "/download/kvnp/" + Application::version();
}

PlatForm Const::GetCurPlatForm() {
  switch (Application::platform()) {
    case RuntimePlatform::IPhonePlayer:
      return PlatForm::IOS;
    case RuntimePlatform::Android:
      return PlatForm::Android;
    default:
      return PlatForm::PC;
  }
}

}  // namespace vexora
