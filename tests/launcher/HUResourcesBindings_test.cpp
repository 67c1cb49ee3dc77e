/*
 * Runs Lua snippets against the bundle registry and compares what they log with the contents of a
 * known bundle. The fixture registers the bindings, empties the registry and adds one bundle built
 * in memory, with two texts, a template and a sliced texture. Run signs a snippet with the
 * fixture's key, loads it into the script host as an assembly and returns the info lines it wrote;
 * error lines stay in the capture for the test to read.
 */
#include "vexora/launcher/HUResourcesBindings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "../assets/support/BundleFixtures.h"
#include "vexora/assets/AssetBundle.h"
#include "vexora/core/Engine.h"
#include "vexora/core/GameObject.h"
#include "vexora/core/LogCapture.h"
#include "vexora/launcher/HUResources.h"
#include "vexora/script/LuaScriptHost.h"
#include "vexora/script/MetadataImage.h"
#include "vexora/script/ScriptSigning.h"

namespace vexora {
namespace {

using Lines = std::vector<std::string>;

// The registry is process-wide: every test starts and ends with it empty.
// The scripts report through Log.Debug, one info line per value.
class HUResourcesBindings : public ::testing::Test {
 protected:
  // Members are initialised in the order they are declared, so keys_ must stay above host_, whose
  // options take the public key from it.
  HUResourcesBindings() : engine_(Options()), keys_(ScriptSigning::GenerateKeyPair().value()), host_(HostOptions()) {
    RegisterHUResourcesBindings();
    HUResources::RemoveAllAssetBundle(false);
    AssetBundleBuilder b("prefab_p");
    b.AddTextAsset("prefab_p/ui/login", "login", "登录");
    // The length is given because the text begins with a zero byte, which would otherwise end the
    // literal at once. The script must see all 3 bytes.
    b.AddTextAsset("prefab_p/ui/hint", "hint", std::string("\0\1\xff", 3));
    b.AddTemplate("prefab_p/canvas", "Canvas", R"({"name":"Canvas","children":[{"name":"Panel"}]})");
    b.AddTexture("prefab_p/icons", "icons", test::GradientPng(8, 4),
                 {{"left", Rect(0, 0, 4, 4)}, {"right", Rect(4, 0, 4, 4)}});
    std::string error;
    auto bundle = AssetBundle::LoadFromMemory(test::Build(b), &error);
    EXPECT_TRUE(bundle) << error;
    HUResources::AddAssetBundle(bundle);
    // Drops the lines written while the bundle was being registered.
    log_.Clear();
  }
  // Runs before the members are destroyed, so the bundles are unloaded while the engine still
  // exists.
  ~HUResourcesBindings() override { HUResources::RemoveAllAssetBundle(false); }

  static EngineOptions Options() {
    EngineOptions o;
    o.clock = std::make_shared<ManualClock>();
    o.streaming_assets_path = "/opt/game/package";
    return o;
  }
  LuaScriptHostOptions HostOptions() const {
    LuaScriptHostOptions o;
    o.signingPublicKey = keys_.publicKey;
    return o;
  }

  // Runs `code` as the hot-update assembly; the info lines it wrote.
  Lines Run(std::string_view code) {
    // Clearing first means that both the returned lines and any errors read afterwards belong to
    // this snippet alone.
    log_.Clear();
    std::vector<std::uint8_t> bytes(code.begin(), code.end());
    // The host was given the matching public key, so the signature has to cover exactly the bytes
    // passed to LoadAssembly.
    auto signature = ScriptSigning::SignAssembly(keys_.privateKey, bytes).value();
    auto result = host_.LoadAssembly(bytes, std::span<const std::uint8_t>(signature), "HotUpdate");
    EXPECT_TRUE(result) << result.error;
    return log_.Lines(LogLevel::Info);
  }

  LogCapture log_;
  Engine engine_;
  ScriptSigning::KeyPair keys_;
  LuaScriptHost host_;
};

TEST_F(HUResourcesBindings, ScriptsLoadTextsByPathAsCppDoes) {
  // nil is logged as "Null" and true as "True". Asking for the login text as a Sprite, or for a
  // missing path, gives nil without an error line; only the unregistered nosuch_p writes one. Lua
  // counts from 1, so all[1] is the login text, the first one added to the bundle.
  EXPECT_EQ(Run(R"lua(
    local login = HUResources.Load("Prefab_P/UI/Login")
    Log.Debug(login.name, login.text)
    Log.Debug(#HUResources.Load("prefab_p/ui/hint", "TextAsset").bytes)
    Log.Debug(HUResources.Load("prefab_p/ui/login", "Sprite"))
    Log.Debug(HUResources.Load("prefab_p/ui/missing"))
    local all = HUResources.LoadAll("prefab_p/ui")
    Log.Debug(#all, all[1].text)
    Log.Debug(HUResources.LoadAll("nosuch_p/ui"))
    Log.Debug(HUResources.GetPackageName("UI_P\\x"), HUResources.Contains("prefab_p"), HUResources.PackageSuffix)
    Log.Debug(HUResources.AssetBundleFolder)
  )lua"),
            (Lines{"login", "登录", "3", "Null", "Null", "2", "登录", "Null", "ui_p", "True", "_p",
                   "/opt/game/package/AssetBundles"}));
  // The registry's own lines, as a C++ caller gets them.
  EXPECT_EQ(log_.Lines(LogLevel::Error), (Lines{"nosuch_p Package Not Found(nosuch_p/ui)"}));
}

TEST_F(HUResourcesBindings, ATemplateLoadedByPathBuildsItsTree) {
  EXPECT_EQ(Run(R"lua(
    local canvas = HUResources.Load("prefab_p/Canvas", "Template")
    local parent = GameObject.Create("Root").transform
    local go = canvas:Instantiate(parent)
    Log.Debug(canvas.name, go.name, go.transform.parent.name, go.transform:GetChild(0).name)
  )lua"),
            (Lines{"Canvas", "Canvas(Clone)", "Root", "Panel"}));
  // Looks the tree up from C++, which shows that the script's objects live in the engine and
  // remain after the snippet has returned.
  ASSERT_NE(GameObject::Find("Root/Canvas(Clone)/Panel"), nullptr);
}

TEST_F(HUResourcesBindings, SpritesOfATextureAndEveryAssetOfABundle) {
  // parts[2] is the second slice, which starts at x = 4, while its texture keeps the full width of
  // 8. The last value is Null because the whole-bundle load wants the exact name, and "Prefab_P"
  // differs in case.
  EXPECT_EQ(Run(R"lua(
    local parts = HUResources.LoadAssetWithSubAssets("prefab_p/icons", "Sprite")
    Log.Debug(#parts, parts[2].name, parts[2].rect.x, parts[2].texture.width)
    local texts = HUResources.LoadAllAssets("prefab_p", "TextAsset")
    Log.Debug(#texts, HUResources.LoadAllAssets("Prefab_P"))
  )lua"),
            (Lines{"2", "right", "4", "8", "2", "Null"}));
}

TEST_F(HUResourcesBindings, AssetsOfABundleRemovedWithUnloadReadAsGone) {
  // login is a global that still refers to the asset after the removal with unload has destroyed
  // it. Reading its text then raises an error, which pcall turns into false.
  Run(R"lua(
    login = HUResources.Load("prefab_p/ui/login")
    HUResources.RemoveAssetBundle("prefab_p", true)
    local ok, why = pcall(function() return login.text end)
    Log.Debug(ok, HUResources.Contains("prefab_p"))
    Log.Debug(pcall(HUResources.Load, "prefab_p/x", "Sound"))
  )lua");
  // at() throws if the snippet logged too few lines, where operator[] would read past the end.
  EXPECT_EQ(log_.Lines(LogLevel::Info).at(0), "False");
  EXPECT_EQ(log_.Lines(LogLevel::Info).at(1), "False");
  EXPECT_EQ(log_.Lines(LogLevel::Info).at(2), "False");
  EXPECT_NE(log_.Lines(LogLevel::Info).at(3).find("unknown asset type 'Sound'"), std::string::npos);
}

TEST_F(HUResourcesBindings, TheModuleHasAMetadataImageOnceRegistered) {
  // The fixture's constructor has already registered the bindings, which this lookup by module
  // name depends on.
  auto image = MetadataImage::FromBindings(kHUResourcesBindingsModule);
  ASSERT_TRUE(image);
  ScriptModuleInterface module;
  ASSERT_EQ(MetadataImage::Read(*image, module), LoadImageErrorCode::OK);
  EXPECT_EQ(module.name, "resources");
  // The host accepts the running build's own image.
  EXPECT_EQ(host_.LoadMetadataForAOTAssembly(*image, HomologousImageMode::SuperSet), LoadImageErrorCode::OK);
}

}  // namespace
}  // namespace vexora
