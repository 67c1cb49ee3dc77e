#pragma once
// Script bindings of the build constants, module "const":
//   Const.ipUrl       the game server's "host:port" (read-only)
//   Const.updateUrl   the update base address (read-only)
//   Const.GetCurPlatForm() -> "PC", "Android" or "IOS"
// Call it before a script host loads the hot-update assembly, and before
// metadata images are written for a build. Main thread only.

#include <string_view>

namespace vexora {

inline constexpr std::string_view kConstBindingsModule = "const";

void RegisterConstBindings();

// Every script module the client's scripts use beyond the script host's
// own: the launcher's "const" and "resources", and the modules' "net",
// "codec", "utils", "render", "ui", "input", "tween", "physics", "audio"
// and "animation".
void RegisterLauncherBindings();

}  // namespace vexora
