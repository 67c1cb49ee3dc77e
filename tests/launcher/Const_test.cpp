#include "vexora/launcher/Const.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "vexora/core/Engine.h"
#include "vexora/core/SettingsError.h"
#include "vexora/launcher/AOTDefine.h"
#include "vexora_test/TempDir.h"

namespace vexora {
namespace {

class ConstTest : public ::testing::Test {
 protected:
  test::TempDir dir_;
};

TEST_F(ConstTest, TheUpdateAddressIsTheHostThePathAndTheVersion) {
  std::ofstream(dir_ / "settings.json")
      << R"({"AppVersion": "1.0.3", "UpdateHost": "cdn.example:8080", "GameServerHost": "10.0.0.7",)"
      << R"( "AOTMetaAssemblyNames": ["b.dll", "A.dll", "MyScripts.dll"]})";
  EngineOptions o;
  o.settings_file = dir_ / "settings.json";
  Engine engine(o);
  EXPECT_EQ(Const::updateUrl(), "cdn.example:8080/download/kvnp/1.0.3");
  // The game-server address takes the default port; the scripts may replace it.
  EXPECT_EQ(Const::ipUrl(), "10.0.0.7:7601");
  Const::ipUrl() = "10.0.0.8:9000";
  EXPECT_EQ(Const::ipUrl(), "10.0.0.8:9000");
  // The list as the settings give it, in their order.
  EXPECT_EQ(AOTDefine::AOTMetaAssemblyNames(), (std::vector<std::string>{"b.dll", "A.dll", "MyScripts.dll"}));
}

TEST_F(ConstTest, WithoutAnUpdateHostTheAddressIsRefused) {
  std::ofstream(dir_ / "settings.json") << R"({"AppVersion": "1.0.3"})";
  EngineOptions o;
  o.settings_file = dir_ / "settings.json";
  Engine engine(o);
  EXPECT_THROW(Const::updateUrl(), SettingsError);
}

TEST_F(ConstTest, WithoutTheSettingTheMetadataImagesAreTheStandardListInOrdinalOrder) {
  std::ofstream(dir_ / "settings.json") << R"({"AppVersion": "1.0.3"})";
  EngineOptions o;
  o.settings_file = dir_ / "settings.json";
  Engine engine(o);
  const std::vector<std::string> expected = {"DOTween.dll",
                                             "MyScripts.dll",
                                             "System.Core.dll",
                                             "UnityEngine.AssetBundleModule.dll",
                                             "UnityEngine.CoreModule.dll",
                                             "Update.dll",
                                             "mscorlib.dll"};
  EXPECT_EQ(AOTDefine::AOTMetaAssemblyNames(), expected);
  EXPECT_TRUE(std::is_sorted(expected.begin(), expected.end()));
}

TEST(ConstPlatform, MapsEachPlayerToItsFamily) {
  const std::vector<std::pair<RuntimePlatform, PlatForm>> cases = {
      {RuntimePlatform::Android, PlatForm::Android},    {RuntimePlatform::IPhonePlayer, PlatForm::IOS},
      {RuntimePlatform::LinuxPlayer, PlatForm::PC},     {RuntimePlatform::WindowsPlayer, PlatForm::PC},
      {RuntimePlatform::OSXPlayer, PlatForm::PC},       {RuntimePlatform::WebGLPlayer, PlatForm::PC},
  };
  for (auto [player, family] : cases) {
    EngineOptions o;
    o.platform = player;
    Engine engine(o);
    EXPECT_EQ(Const::GetCurPlatForm(), family) << static_cast<int>(player);
  }
  EXPECT_EQ(static_cast<int>(PlatForm::Android), 0);
  EXPECT_EQ(static_cast<int>(PlatForm::IOS), 1);
  EXPECT_EQ(static_cast<int>(PlatForm::PC), 2);
}

}  // namespace
}  // namespace vexora
