/*
 * Checks that engine ticks alone carry a web request to its end, and that settings written through
 * one runtime land under the engine's persistent data path, where a later runtime on the same
 * engine reads them back.
 */
#include "vexora/assets/AssetRuntime.h"

#include <gtest/gtest.h>

#include <fstream>

#include "vexora/assets/SettingsStore.h"
#include "vexora/assets/WebRequest.h"
#include "vexora/core/Engine.h"
#include "vexora_test/TempDir.h"

namespace vexora {
namespace {

TEST(AssetRuntime, PollsRequestsEachFrameAndKeepsSettingsInTheWritableFolder) {
  test::TempDir dir;
  std::filesystem::create_directories(dir / "data");
  {
    std::ofstream(dir / "hello.txt") << "hello";
  }
  EngineOptions options;
  options.clock = std::make_shared<ManualClock>();
  options.persistent_data_path = dir / "data";
  Engine engine(options);
  {
    // The scope ends this runtime before the second one opens the same settings file.
    AssetRuntime runtime(engine);
    EXPECT_TRUE(runtime.settings().SetString("Version", "{}"));
    auto request = WebRequest::Get((dir / "hello.txt").string());
    request->SendWebRequest();
    for (int i = 0; i < 10 && !request->isDone(); ++i) engine.Tick();
    ASSERT_TRUE(request->isDone());
    EXPECT_EQ(request->text(), "hello");
  }
  EXPECT_TRUE(std::filesystem::exists(dir / "data" / "settings.db"));
  AssetRuntime again(engine);
  EXPECT_EQ(again.settings().GetString("Version"), "{}");
}

}  // namespace
}  // namespace vexora
