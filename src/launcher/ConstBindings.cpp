/*
 * Exposes the launcher constants to Lua and registers the script modules of the launcher and the
 * other subsystems. The bound functions each push one string and return 1, the number of results
 * Lua takes from the stack. Declare ties script names to those functions, and
 * RegisterConstBindings hands it to ScriptBindings.
 */
#include "vexora/launcher/ConstBindings.h"
#include "vexora/animation/AnimationBindings.h"
#include "vexora/audio/AudioBindings.h"
#include "vexora/cameras/CamerasBindings.h"
#include "vexora/codec/CodecBindings.h"
#include "vexora/input/InputBindings.h"
#include "vexora/net/NetBindings.h"
#include "vexora/physics/PhysicsBindings.h"
#include "vexora/render/RenderBindings.h"
#include "vexora/sprites/SpritesBindings.h"
#include "vexora/tween/TweenBindings.h"
#include "vexora/ui/UiBindings.h"
#include "vexora/utils/UtilsBindings.h"
#include "vexora/widgets/WidgetsBindings.h"

#include <lua.hpp>

#include <string>

#include "vexora/launcher/Const.h"
#include "vexora/launcher/HUResourcesBindings.h"
#include "vexora/script/ScriptBindings.h"
#include "vexora/script/ScriptModuleBuilder.h"

namespace vexora {
namespace {

int PushText(lua_State* L, const std::string& text) {
  // The explicit length keeps zero bytes inside the text, and Lua makes its own copy, so a
  // temporary such as updateUrl's result may be passed.
  lua_pushlstring(L, text.data(), text.size());
  return 1;
}

int IpUrl(lua_State* L) { return PushText(L, Const::ipUrl()); }
int UpdateUrl(lua_State* L) { return PushText(L, Const::updateUrl()); }

int GetCurPlatForm(lua_State* L) {
  switch (Const::GetCurPlatForm()) {
    case PlatForm::Android: return PushText(L, "Android");
    case PlatForm::IOS: return PushText(L, "IOS");
    // Leaves the switch for the return below, which also catches a value outside the enumerators,
    // so a string is pushed on every path.
    case PlatForm::PC: break;
  }
  return PushText(L, "PC");
}

void Declare(ScriptModuleBuilder& module) {
  module.Class("Const")
      .Property("ipUrl", &IpUrl)
      .Property("updateUrl", &UpdateUrl)
      .Function("GetCurPlatForm", &GetCurPlatForm);
}

}  // namespace

void RegisterConstBindings() { ScriptBindings::Register(std::string(kConstBindingsModule), 1, &Declare); }

void RegisterLauncherBindings() {
  RegisterConstBindings();
  RegisterHUResourcesBindings();
  RegisterNetBindings();
  RegisterCodecBindings();
  RegisterUtilsBindings();
  RegisterRenderBindings();
  RegisterUiBindings();
  RegisterInputBindings();
  RegisterTweenBindings();
  RegisterPhysicsBindings();
  RegisterAudioBindings();
  RegisterAnimationBindings();
  RegisterSpritesBindings();
  RegisterCamerasBindings();
  RegisterWidgetsBindings();
}

}  // namespace vexora
