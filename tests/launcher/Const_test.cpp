/*
 * Checks the launcher's addresses, platform family and metadata image list against an Engine built
 * from each test's own options. The settings tests write a JSON file to a temporary folder, point
 * EngineOptions at it and keep the Engine alive while Const or AOTDefine is asked. ipUrl keeps its
 * value for the rest of the process, so its tests do the work in a child process and judge it by
 * the exit status.
 */
#include "vexora/launcher/Const.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "vexora/core/Engine.h"
#include "vexora/core/LogCapture.h"
#include "vexora/core/SettingsError.h"
#include "vexora/launcher/AOTDefine.h"
#include "vexora_test/TempDir.h"

namespace vexora {
namespace {

class ConstTest : public ::testing::Test {
 protected:
  // Engine options that read `json` as the build settings.
  EngineOptions WithSettings(const std::string& json) {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before an Engine can read it.
    std::ofstream(dir_ / "settings.json") << json;
    EngineOptions o;
    o.settings_file = dir_ / "settings.json";
    return o;
  }

  test::TempDir dir_;
};

TEST_F(ConstTest, TheUpdateAddressIsTheHostThePathAndTheVersion) {
  const EngineOptions o =
      WithSettings(R"({"AppVersion": "1.0.3", "UpdateHost": "cdn.example:8080", "GameServerHost": "10.0.0.7",)"
                   R"( "AOTMetaAssemblyNames": ["b.dll", "A.dll", "MyScripts.dll"]})");
  Engine engine(o);
  EXPECT_EQ(Const::updateUrl(), "cdn.example:8080/download/kvnp/1.0.3");
  // The list as the settings give it, in their order.
  EXPECT_EQ(AOTDefine::AOTMetaAssemblyNames(), (std::vector<std::string>{"b.dll", "A.dll", "MyScripts.dll"}));
}

// ipUrl is filled once per process, on first use, so each check of that
// runs in a fresh process (the binary run again for this test alone),
// whatever ran before in this one, repeats included.
class ConstFirstUse : public ConstTest {
 protected:
  // In this style the child runs the test body from its start, so WithSettings is called there too
  // before the exit check is reached.
  ConstFirstUse() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
  ~ConstFirstUse() override { GTEST_FLAG_SET(death_test_style, saved_); }

  // Ends the child process: status 0 when `ok`, else 1 with `what` on stderr.
  [[noreturn]] static void Finish(bool ok, const std::string& what) {
    if (!ok) std::fprintf(stderr, "%s\n", what.c_str());
    std::fflush(stderr);
    // _Exit runs no destructors and need not flush stdio, which is why stderr is flushed first.
    std::_Exit(ok ? 0 : 1);
  }

  // Initialised before the constructor body changes the flag, so it holds the earlier style for
  // the destructor to restore.
  std::string saved_ = GTEST_FLAG_GET(death_test_style);
};

TEST_F(ConstFirstUse, TheGameServerAddressComesFromTheSettingsAndCanBeReplaced) {
  const EngineOptions o = WithSettings(R"({"GameServerHost": "10.0.0.7"})");
  auto child = [&] {
    Engine engine(o);
    // The game-server address takes the default port; the scripts may replace it.
    const std::string first = Const::ipUrl();
    // The settings name a host without a port, so ":7601" must have been added to it.
    if (first != "10.0.0.7:7601") Finish(false, "first use gave \"" + first + "\"");
    // ipUrl gives a reference to the stored string. The read after this assignment must return the
    // new value and not build the address from the settings again.
    Const::ipUrl() = "10.0.0.8:9000";
    Finish(Const::ipUrl() == "10.0.0.8:9000", "the replacement did not stay: \"" + Const::ipUrl() + "\"");
  };
  EXPECT_EXIT(child(), ::testing::ExitedWithCode(0), "");
}

TEST_F(ConstFirstUse, WithoutAGameServerHostTheAddressStartsEmptyAndOneErrorIsLogged) {
  const EngineOptions o = WithSettings(R"({"AppVersion": "1.0.3"})");
  auto child = [&] {
    Engine engine(o);
    LogCapture log;
    // Two reads with one error line in total show that the failed first use is not repeated on the
    // second read.
    const bool empty = Const::ipUrl().empty() && Const::ipUrl().empty();
    const auto errors = log.Lines(LogLevel::Error);
    Finish(empty && errors.size() == 1 && errors[0].find("\"GameServerHost\" is missing") != std::string::npos,
           "ipUrl \"" + Const::ipUrl() + "\", " + std::to_string(errors.size()) + " error lines");
  };
  EXPECT_EXIT(child(), ::testing::ExitedWithCode(0), "");
}

TEST_F(ConstTest, WithoutAnUpdateHostTheAddressIsRefused) {
  const EngineOptions o = WithSettings(R"({"AppVersion": "1.0.3"})");
  Engine engine(o);
  EXPECT_THROW(Const::updateUrl(), SettingsError);
}

TEST_F(ConstTest, WithoutTheSettingTheMetadataImagesAreTheStandardListInOrdinalOrder) {
  const EngineOptions o = WithSettings(R"({"AppVersion": "1.0.3"})");
  Engine engine(o);
  // Ordinal order compares character codes, so capitals sort before small letters and
  // "mscorlib.dll" comes after "Update.dll".
  const std::vector<std::string> expected = {"DOTween.dll",
                                             "MyScripts.dll",
                                             "System.Core.dll",
                                             "UnityEngine.AssetBundleModule.dll",
                                             "UnityEngine.CoreModule.dll",
                                             "Update.dll",
                                             "mscorlib.dll"};
  EXPECT_EQ(AOTDefine::AOTMetaAssemblyNames(), expected);
  // Checks the expected list itself, so that an edit to it can't break the order unnoticed.
  EXPECT_TRUE(std::is_sorted(expected.begin(), expected.end()));
}

TEST(ConstPlatform, MapsEachPlayerToItsFamily) {
  const std::vector<std::pair<RuntimePlatform, PlatForm>> cases = {
      {RuntimePlatform::Android, PlatForm::Android},    {RuntimePlatform::IPhonePlayer, PlatForm::IOS},
      {RuntimePlatform::LinuxPlayer, PlatForm::PC},     {RuntimePlatform::WindowsPlayer, PlatForm::PC},
      {RuntimePlatform::OSXPlayer, PlatForm::PC},       {RuntimePlatform::WebGLPlayer, PlatForm::PC},
  };
  // Each pass builds its own Engine and destroys it before the next, so the answer comes from this
  // pass's platform option.
  for (auto [player, family] : cases) {
    EngineOptions o;
    o.platform = player;
    Engine engine(o);
    EXPECT_EQ(Const::GetCurPlatForm(), family) << static_cast<int>(player);
  }
  // The numeric values are fixed as well as the names, so reordering the enumerators fails here.
  EXPECT_EQ(static_cast<int>(PlatForm::Android), 0);
  EXPECT_EQ(static_cast<int>(PlatForm::IOS), 1);
  EXPECT_EQ(static_cast<int>(PlatForm::PC), 2);
}

}  // namespace
}  // namespace vexora
