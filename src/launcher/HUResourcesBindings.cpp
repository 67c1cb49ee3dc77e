// Module "resources": the resource registry and the assets it loads.
//
//   HUResources.Load(path [, type]) -> asset or nil
//   HUResources.LoadAll(path [, type]) -> list or nil
//   HUResources.LoadAssetWithSubAssets(path [, type]) -> list or nil
//   HUResources.LoadAllAssets(assetBundleName [, type]) -> list or nil
//   HUResources.Contains(name), HUResources.GetPackageName(path),
//   HUResources.RemoveAssetBundle(name, isUnload),
//   HUResources.RemoveAllAssetBundle(isUnload)
//   HUResources.PackageSuffix, HUResources.AssetBundleFolder (read-only)
//   type: "Object" (any, as when absent), "TextAsset", "Sprite",
//         "Texture2D" or "Template"; any other text is a script error
//   text.name, text.text, text.bytes
//   sprite.name, sprite.texture, sprite.rect {x=, y=, width=, height=}
//   texture.name, texture.width, texture.height
//   template.name; template:Instantiate([parent transform [, worldPositionStays]])
//       -> the new GameObject
//   any other asset: asset.name
// Lists are sequences from 1. An asset handle of an asset since destroyed
// (its bundle removed with isUnload) reads as gone: using it is a script
// error. Bundles stay owned by the registry; scripts never hold them.

#include "vexora/launcher/HUResourcesBindings.h"

#include <lua.hpp>

#include <optional>
#include <string>
#include <vector>

#include "vexora/assets/AssetType.h"
#include "vexora/assets/Sprite.h"
#include "vexora/assets/TextAsset.h"
#include "vexora/assets/Texture2D.h"
#include "vexora/core/Engine.h"
#include "vexora/core/GameObject.h"
#include "vexora/core/Template.h"
#include "vexora/core/Transform.h"
#include "vexora/launcher/HUResources.h"
#include "vexora/script/ScriptBindings.h"
#include "vexora/script/ScriptStack.h"

namespace vexora {
namespace {

constexpr const char* kAsset = "Asset";

std::string_view CheckText(lua_State* L, int idx) {
  std::size_t size = 0;
  const char* text = luaL_checklstring(L, idx, &size);
  return {text, size};
}

void PushText(lua_State* L, std::string_view text) { lua_pushlstring(L, text.data(), text.size()); }

AssetType TypeAt(lua_State* L, int idx) {
  if (lua_isnoneornil(L, idx)) return AssetType::Any();
  const std::string_view name = CheckText(L, idx);
  if (name == "Object") return AssetType::Any();
  if (name == "TextAsset") return AssetType::Of<TextAsset>();
  if (name == "Sprite") return AssetType::Of<Sprite>();
  if (name == "Texture2D") return AssetType::Of<Texture2D>();
  if (name == "Template") return AssetType::Of<Template>();
  luaL_error(L, "unknown asset type '%s'", std::string(name).c_str());
  return AssetType::Any();
}

// Each asset is pushed with the members of its own kind.
void PushAsset(lua_State* L, Object* asset) {
  const char* cls = kAsset;
  if (dynamic_cast<TextAsset*>(asset))
    cls = "TextAsset";
  else if (dynamic_cast<Sprite*>(asset))
    cls = "Sprite";
  else if (dynamic_cast<Texture2D*>(asset))
    cls = "Texture2D";
  else if (dynamic_cast<Template*>(asset))
    cls = "Template";
  ScriptStack::PushObject(L, asset, cls);
}

int PushList(lua_State* L, const std::optional<std::vector<Object*>>& assets) {
  if (!assets) {
    lua_pushnil(L);
    return 1;
  }
  lua_createtable(L, static_cast<int>(assets->size()), 0);
  lua_Integer i = 0;
  for (Object* asset : *assets) {
    PushAsset(L, asset);
    lua_rawseti(L, -2, ++i);
  }
  return 1;
}

int Load(lua_State* L) {
  const std::string path(CheckText(L, 1));
  PushAsset(L, HUResources::Load(path, TypeAt(L, 2)));
  return 1;
}

int LoadAll(lua_State* L) {
  const std::string path(CheckText(L, 1));
  return PushList(L, HUResources::LoadAll(path, TypeAt(L, 2)));
}

int LoadAssetWithSubAssets(lua_State* L) {
  const std::string path(CheckText(L, 1));
  return PushList(L, HUResources::LoadAssetWithSubAssets(path, TypeAt(L, 2)));
}

int LoadAllAssets(lua_State* L) {
  const std::string name(CheckText(L, 1));
  return PushList(L, HUResources::LoadAllAssets(name, TypeAt(L, 2)));
}

int Contains(lua_State* L) {
  lua_pushboolean(L, HUResources::Contains(CheckText(L, 1)));
  return 1;
}

int GetPackageName(lua_State* L) {
  PushText(L, HUResources::GetPackageName(CheckText(L, 1)));
  return 1;
}

int RemoveAssetBundle(lua_State* L) {
  const std::string name(CheckText(L, 1));
  luaL_checktype(L, 2, LUA_TBOOLEAN);
  HUResources::RemoveAssetBundle(name, lua_toboolean(L, 2) != 0);
  return 0;
}

int RemoveAllAssetBundle(lua_State* L) {
  luaL_checktype(L, 1, LUA_TBOOLEAN);
  HUResources::RemoveAllAssetBundle(lua_toboolean(L, 1) != 0);
  return 0;
}

int PackageSuffix(lua_State* L) {
  PushText(L, HUResources::PackageSuffix);
  return 1;
}

int AssetBundleFolder(lua_State* L) {
  // The folder comes from the running engine's packaged data path.
  if (!Engine::TryCurrent()) return luaL_error(L, "no engine is running");
  PushText(L, HUResources::AssetBundleFolder());
  return 1;
}

template <class T>
T& Asset(lua_State* L, const char* expected) {
  return *ScriptStack::CheckObject<T>(L, 1, expected);
}

int Name(lua_State* L) {
  PushText(L, Asset<Object>(L, kAsset).name());
  return 1;
}

int Text(lua_State* L) {
  PushText(L, Asset<TextAsset>(L, "TextAsset").text());
  return 1;
}

int Bytes(lua_State* L) {
  ScriptStack::PushBytes(L, Asset<TextAsset>(L, "TextAsset").bytes());
  return 1;
}

int SpriteTexture(lua_State* L) {
  PushAsset(L, Asset<Sprite>(L, "Sprite").texture().get());
  return 1;
}

int SpriteRect(lua_State* L) {
  const Rect& r = Asset<Sprite>(L, "Sprite").rect();
  lua_createtable(L, 0, 4);
  const std::pair<const char*, float> parts[] = {{"x", r.x}, {"y", r.y}, {"width", r.width}, {"height", r.height}};
  for (const auto& [key, value] : parts) {
    lua_pushnumber(L, value);
    lua_setfield(L, -2, key);
  }
  return 1;
}

int TextureWidth(lua_State* L) {
  lua_pushinteger(L, Asset<Texture2D>(L, "Texture2D").width());
  return 1;
}

int TextureHeight(lua_State* L) {
  lua_pushinteger(L, Asset<Texture2D>(L, "Texture2D").height());
  return 1;
}

int Instantiate(lua_State* L) {
  const Template& original = Asset<Template>(L, "Template");
  if (!Engine::TryCurrent()) return luaL_error(L, "no engine is running");
  Transform* parent = lua_isnoneornil(L, 2) ? nullptr : ScriptStack::CheckObject<Transform>(L, 2, "Transform");
  const bool stays = lua_toboolean(L, 3) != 0;
  ScriptStack::PushObject(L, original.Instantiate(parent, stays));
  return 1;
}

void Declare(ScriptModuleBuilder& module) {
  module.Class("HUResources")
      .Function("Load", &Load)
      .Function("LoadAll", &LoadAll)
      .Function("LoadAssetWithSubAssets", &LoadAssetWithSubAssets)
      .Function("LoadAllAssets", &LoadAllAssets)
      .Function("Contains", &Contains)
      .Function("GetPackageName", &GetPackageName)
      .Function("RemoveAssetBundle", &RemoveAssetBundle)
      .Function("RemoveAllAssetBundle", &RemoveAllAssetBundle)
      .Property("PackageSuffix", &PackageSuffix)
      .Property("AssetBundleFolder", &AssetBundleFolder);
  module.Class(kAsset).Field("name", &Name);
  module.Class("TextAsset").Field("name", &Name).Field("text", &Text).Field("bytes", &Bytes);
  module.Class("Sprite").Field("name", &Name).Field("texture", &SpriteTexture).Field("rect", &SpriteRect);
  module.Class("Texture2D").Field("name", &Name).Field("width", &TextureWidth).Field("height", &TextureHeight);
  module.Class("Template").Field("name", &Name).Method("Instantiate", &Instantiate);
}

}  // namespace

void RegisterHUResourcesBindings() {
  ScriptBindings::Register(std::string(kHUResourcesBindingsModule), 1, &Declare);
}

}  // namespace vexora
