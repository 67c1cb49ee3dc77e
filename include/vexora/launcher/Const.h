#pragma once
// Build constants read by the launcher and the gameplay scripts. Hosts come
// from the current engine's build settings (Application::buildSettings()).

#include <string>

#include "vexora/launcher/PlatForm.h"

namespace vexora {

class Const {
 public:
  // The default game-server address, "host:port" (GameServerHost and
  // GameServerPort). Class-wide and writable: the scripts may replace it.
  // Filled from the current engine's settings on first use; without a
  // GameServerHost setting it starts empty and an error is logged once.
  static std::string& ipUrl();

  // The update base address without scheme: UpdateHost + "/download/kvnp/"
  // + the application version. Built anew on every call; throws
  // SettingsError when the current engine's settings lack UpdateHost.
  static std::string updateUrl();

  // IOS for an iPhone player, Android for an Android player, PC otherwise.
  static PlatForm GetCurPlatForm();
};

}  // namespace vexora
