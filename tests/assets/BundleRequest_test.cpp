/*
 * Runs bundle requests against a loopback HTTP server, local files and the bundle cache, checking
 * results, error texts and what stays cached. The fixture's engine ticks move a request along, so
 * the tests send it and then tick until it is done. The server counts its hits, and that count is
 * the main proof that an answer came from the cache or that a request was refused before any
 * transfer. The handler runs on the server's threads, so the counter is atomic and the table of
 * served files is guarded by a mutex.
 */
#include "vexora/assets/BundleRequest.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/BundleFixtures.h"
#include "support/LoopbackServer.h"
#include "vexora/assets/AssetBundle.h"
#include "vexora/assets/AssetRuntime.h"
#include "vexora/assets/BundleCache.h"
#include "vexora/assets/TextAsset.h"
#include "vexora/assets/WebRequestSystem.h"
#include "vexora/core/Engine.h"
#include "vexora/core/LogCapture.h"
#include "vexora_test/TempDir.h"

namespace vexora {
namespace {

using namespace std::chrono_literals;
using Result = BundleRequest::Result;

const Hash128 kV1 = Hash128::Parse("0123456789abcdef0123456789abcdef");
const Hash128 kV2 = Hash128::Parse("fedcba9876543210fedcba9876543210");

// Asks for "note" without the bundle prefix. The placeholder texts let a missing bundle or note
// show up as a readable mismatch instead of a null dereference.
std::string NoteOf(const std::shared_ptr<AssetBundle>& bundle) {
  if (!bundle) return "<no bundle>";
  auto* note = bundle->LoadAsset<TextAsset>("note");
  return note ? std::string(note->text()) : "<no note>";
}

EngineOptions Options(const test::TempDir& dir) {
  EngineOptions o;
  o.clock = std::make_shared<ManualClock>();
  o.persistent_data_path = dir / "data";
  std::filesystem::create_directories(o.persistent_data_path);
  return o;
}

// An engine with its asset runtime (bundle cache under the temporary data
// folder) and a loopback server that serves /bundles/<name> from a table
// and counts every request it receives.
class BundleRequestTest : public ::testing::Test {
 protected:
  // Options uses dir_, which is declared before engine_ and is therefore already constructed,
  // whatever the order in this list.
  BundleRequestTest() : engine_(Options(dir_)), runtime_(engine_) {
    server_.server().Get(R"(/bundles/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
      // Counted before the lookup, so a request that ends in 404 is a hit too.
      ++hits_;
      std::lock_guard lock(mutex_);
      // The captured part is everything after /bundles/ in the path, without the query string.
      auto it = files_.find(req.matches[1]);
      if (it == files_.end()) {
        res.status = 404;
        return;
      }
      res.set_content(std::string(it->second.begin(), it->second.end()), "application/octet-stream");
    });
    // Started only after the route is in place, so no request can meet a server without it.
    server_.Start();
  }

  void Serve(const std::string& name, std::vector<std::uint8_t> bytes) {
    std::lock_guard lock(mutex_);
    // Replaces any earlier content of that name, which is how tests change a bundle on the server
    // between two requests.
    files_[name] = std::move(bytes);
  }

  std::string Url(const std::string& name) const { return server_.Url("/bundles/" + name); }

  // Sends the request and ticks frames until it is done (a few seconds at most).
  bool Run(BundleRequest& request) {
    request.SendWebRequest();
    // Uses the real clock because the engine has a manual one, which would not end the wait if a
    // transfer hung.
    auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!request.isDone() && std::chrono::steady_clock::now() < deadline) {
      engine_.Tick();
      // Gives the transfer some time between frames instead of spinning.
      if (!request.isDone()) std::this_thread::sleep_for(1ms);
    }
    return request.isDone();
  }

  BundleCache& cache() { return runtime_.bundleCache(); }

  // The server outlives the runtime, whose shutdown closes the kept-alive
  // connections that would otherwise hold the server's stop back.
  test::TempDir dir_;
  std::atomic<int> hits_{0};
  std::mutex mutex_;
  std::map<std::string, std::vector<std::uint8_t>> files_;
  test::LoopbackServer server_;
  Engine engine_;
  AssetRuntime runtime_;
  LogCapture log_;
};

TEST_F(BundleRequestTest, LoadsABundleFromHttpLocalPathsAndFileUrls) {
  auto bytes = test::TextBundle("ui_p", "over http");
  Serve("ui_p", bytes);
  test::WriteFile(dir_ / "local" / "ui_p", bytes);
  for (const std::string& url :
       {Url("ui_p"), (dir_ / "local" / "ui_p").string(), "file://" + (dir_ / "local" / "ui_p").string()}) {
    SCOPED_TRACE(url);
    auto request = BundleRequest::Get(url);
    ASSERT_TRUE(Run(*request));
    EXPECT_EQ(request->result(), Result::Success) << request->error();
    EXPECT_EQ(request->error(), "");
    EXPECT_EQ(request->downloadedBytes(), static_cast<std::int64_t>(bytes.size()));
    auto bundle = request->assetBundle();
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->name(), "ui_p");
    EXPECT_EQ(NoteOf(bundle), "over http");
    EXPECT_FALSE(request->servedFromCache());
    // The bundle outlives the request that loaded it.
    request.reset();
    EXPECT_TRUE(bundle->isLoaded());
  }
  // Three rounds but one hit: the plain path and the file URL are read straight from disk.
  EXPECT_EQ(hits_, 1);
  // These requests carry no hash, so nothing of them is kept in the cache.
  EXPECT_TRUE(cache().GetCachedVersions("ui_p").empty());
}

TEST_F(BundleRequestTest, ACrcThatDoesNotMatchFailsAndZeroSkipsTheCheck) {
  auto bytes = test::TextBundle("ui_p", "checked");
  const std::uint32_t crc = AssetBundle::ComputeCrc(bytes);
  Serve("ui_p", bytes);
  struct Case {
    std::uint32_t crc;
    bool versioned;
    bool loads;
  };
  // The order of the last two cases matters: the versioned request with a wrong CRC comes before
  // the one that succeeds and fills the cache under the same key, otherwise the check that nothing
  // was kept would fail. Flipping a single bit, as in crc ^ 1, is enough for a mismatch, and
  // 0xffffffff has no special meaning as 0 does.
  const Case cases[] = {{0, false, true},         {crc, false, true},        {crc ^ 1u, false, false},
                        {0xffffffffu, false, false}, {crc ^ 0x80u, true, false}, {crc, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "crc " << c.crc << (c.versioned ? " versioned" : ""));
    auto request = c.versioned ? BundleRequest::Get(Url("ui_p"), kV1, c.crc) : BundleRequest::Get(Url("ui_p"), c.crc);
    ASSERT_TRUE(Run(*request));
    if (c.loads) {
      EXPECT_EQ(request->result(), Result::Success) << request->error();
      EXPECT_EQ(NoteOf(request->assetBundle()), "checked");
    } else {
      EXPECT_EQ(request->result(), Result::DataProcessingError);
      EXPECT_NE(request->error().find("CRC mismatch for bundle"), std::string::npos) << request->error();
      EXPECT_NE(request->error().find("ui_p"), std::string::npos) << request->error();
      EXPECT_EQ(request->assetBundle(), nullptr);
      // A bundle that failed its check is not kept.
      EXPECT_FALSE(cache().IsCached("ui_p", kV1));
    }
  }
}

TEST_F(BundleRequestTest, AVersionedRequestIsServedFromTheCacheWithoutATransfer) {
  auto bytes = test::TextBundle("scripts_p", "v1");
  const std::uint32_t crc = AssetBundle::ComputeCrc(bytes);
  Serve("scripts_p", bytes);

  auto first = BundleRequest::Get(Url("scripts_p"), kV1, crc);
  // Without an explicit key, the cache name is taken from the last part of the address.
  EXPECT_EQ(first->cacheKey().name, "scripts_p");
  ASSERT_TRUE(Run(*first));
  ASSERT_EQ(first->result(), Result::Success) << first->error();
  EXPECT_FALSE(first->servedFromCache());
  EXPECT_EQ(first->responseCode(), 200);
  EXPECT_EQ(hits_, 1);
  EXPECT_TRUE(cache().IsCached("scripts_p", kV1));

  // The server would now give other content; the cache answers instead.
  Serve("scripts_p", test::TextBundle("scripts_p", "changed on the server"));
  // Three ways to the same entry: the same address, one with a query string, which is not part of
  // the name, and an unrelated address with an explicit key. The second also passes CRC 0, so the
  // cached copy is used without a check.
  for (auto request : {BundleRequest::Get(Url("scripts_p"), kV1, crc),
                       BundleRequest::Get(Url("scripts_p") + "?t=1", kV1, 0),
                       BundleRequest::Get(Url("elsewhere"), CachedAssetBundle{"scripts_p", kV1}, crc)}) {
    SCOPED_TRACE(request->url());
    ASSERT_TRUE(Run(*request));
    ASSERT_EQ(request->result(), Result::Success) << request->error();
    EXPECT_TRUE(request->servedFromCache());
    // No HTTP exchange took place, so there is no status to report.
    EXPECT_EQ(request->responseCode(), 0);
    EXPECT_EQ(NoteOf(request->assetBundle()), "v1");
  }
  EXPECT_EQ(hits_, 1);
}

TEST_F(BundleRequestTest, TwoVersionsOfANameAreBothFetchedAndClearingKeepsTheSecond) {
  Serve("prefab_p", test::TextBundle("prefab_p", "one"));
  auto first = BundleRequest::Get(Url("prefab_p"), kV1, 0);
  ASSERT_TRUE(Run(*first));
  ASSERT_EQ(first->result(), Result::Success);

  Serve("prefab_p", test::TextBundle("prefab_p", "two"));
  // Same address, other hash: the hash is part of the key, so the copy held under kV1 does not
  // answer.
  auto second = BundleRequest::Get(Url("prefab_p"), kV2, 0);
  ASSERT_TRUE(Run(*second));
  ASSERT_EQ(second->result(), Result::Success);
  EXPECT_FALSE(second->servedFromCache());
  EXPECT_EQ(NoteOf(second->assetBundle()), "two");
  EXPECT_EQ(hits_, 2);

  // What a loader does after each versioned load.
  ASSERT_TRUE(cache().ClearOtherCachedVersions("prefab_p", kV2));
  EXPECT_EQ(cache().GetCachedVersions("prefab_p"), std::vector<Hash128>{kV2});
  // kV1 was cleared just above, so asking for it again costs a third transfer.
  auto again = BundleRequest::Get(Url("prefab_p"), kV1, 0);
  ASSERT_TRUE(Run(*again));
  EXPECT_FALSE(again->servedFromCache());
  EXPECT_EQ(hits_, 3);
}

TEST_F(BundleRequestTest, FailuresCarryTheirKindAndText) {
  Serve("junk_p", {'n', 'o', 't', ' ', 'a', ' ', 'z', 'i', 'p'});
  struct Case {
    const char* what;
    std::shared_ptr<BundleRequest> request;
    Result result;
    const char* errorPart;
    int hits;
  };
  // All requests are created up front but nothing is sent until Run. An empty errorPart matches
  // any text, which leaves the result kind and a non-empty message as the check. The hit count
  // separates failures after an exchange with the server (1) from those that never reached it (0):
  // unsafe names are turned down before any transfer, yet are reported as connection errors.
  const std::vector<Case> cases = {
      {"404", BundleRequest::Get(Url("missing_p"), kV1, 0), Result::ProtocolError, "404", 1},
      {"not a bundle", BundleRequest::Get(Url("junk_p"), 0), Result::DataProcessingError,
       "cannot load bundle", 1},
      {"refused connection", BundleRequest::Get("http://127.0.0.1:1/bundles/x_p", 0), Result::ConnectionError, "", 0},
      {"missing file", BundleRequest::Get((dir_ / "nothing_here").string(), 0), Result::ConnectionError, "", 0},
      {"address ends in a slash", BundleRequest::Get(Url(""), kV1, 0), Result::ConnectionError,
       "not a safe bundle name", 0},
      {"address ends in ..", BundleRequest::Get(Url(".."), kV1, 0), Result::ConnectionError, "not a safe bundle name",
       0},
      {"unsafe cache key", BundleRequest::Get(Url("junk_p"), CachedAssetBundle{"../junk_p", kV1}, 0),
       Result::ConnectionError, "not a safe bundle name", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The counter is shared by the whole fixture, so each case starts from zero.
    hits_ = 0;
    ASSERT_TRUE(Run(*c.request));
    EXPECT_EQ(c.request->result(), c.result);
    EXPECT_FALSE(c.request->error().empty());
    EXPECT_NE(c.request->error().find(c.errorPart), std::string::npos) << c.request->error();
    EXPECT_EQ(c.request->assetBundle(), nullptr);
    EXPECT_EQ(hits_, c.hits);
  }
  // Even the versioned requests that failed leave neither a file nor an empty folder for their
  // name.
  EXPECT_TRUE(std::filesystem::is_empty(cache().folder()));
}

TEST_F(BundleRequestTest, AnUnusableCachedCopyIsDroppedAndFetchedAgain) {
  auto bytes = test::TextBundle("ui_p", "good");
  Serve("ui_p", bytes);
  // Store takes any bytes without looking inside, so this plants an entry that exists under the
  // right key but is no bundle.
  ASSERT_TRUE(cache().Store("ui_p", kV1, std::vector<std::uint8_t>(100, 0xee)));
  auto request = BundleRequest::Get(Url("ui_p"), kV1, AssetBundle::ComputeCrc(bytes));
  ASSERT_TRUE(Run(*request));
  ASSERT_EQ(request->result(), Result::Success) << request->error();
  EXPECT_FALSE(request->servedFromCache());
  EXPECT_EQ(NoteOf(request->assetBundle()), "good");
  EXPECT_EQ(hits_, 1);
  // The fetched bundle has taken the place of the bad copy under the same key, so a later request
  // can be served from the cache.
  EXPECT_EQ(test::ReadFile(*cache().GetCachedPath("ui_p", kV1)), bytes);
  ASSERT_EQ(log_.Lines(LogLevel::Warning).size(), 1u);
  EXPECT_NE(log_.Lines(LogLevel::Warning)[0].find("cached copy of 'ui_p'"), std::string::npos);
}

TEST_F(BundleRequestTest, TheCacheFolderAddressServesOnlyVersionsItHolds) {
  auto bytes = test::TextBundle("ui_p", "cached");
  ASSERT_TRUE(cache().Store("ui_p", kV1, bytes));
  // The address names a bundle below the cache folder but no version; the hash in the request
  // picks the version.
  const std::string address = cache().GetAllCachePaths().at(0).string() + "/ui_p";
  auto held = BundleRequest::Get(address, kV1, AssetBundle::ComputeCrc(bytes));
  ASSERT_TRUE(Run(*held));
  EXPECT_EQ(held->result(), Result::Success) << held->error();
  EXPECT_TRUE(held->servedFromCache());

  // The cache holds ui_p, but not under this hash. The request has to fail, not fall back on the
  // version that is there.
  auto notHeld = BundleRequest::Get(address, kV2, 0);
  ASSERT_TRUE(Run(*notHeld));
  EXPECT_EQ(notHeld->result(), Result::ConnectionError);
  EXPECT_FALSE(notHeld->error().empty());
  EXPECT_EQ(hits_, 0);
}

TEST_F(BundleRequestTest, AbortEndsTheRequest) {
  auto request = BundleRequest::Get(Url("ui_p"), 0);
  request->SendWebRequest();
  // Aborted before any tick, so the request must be finished by the call itself; that nothing is
  // served under this name plays no part.
  request->Abort();
  EXPECT_TRUE(request->isDone());
  EXPECT_EQ(request->result(), Result::ConnectionError);
  EXPECT_EQ(request->error(), "Request aborted");
}

TEST(BundleRequestWithoutRuntime, VersionedRequestsNeedTheBundleCache) {
  // Only the request system exists here, with no engine or asset runtime and so no bundle cache.
  WebRequestSystem requests;
  test::TempDir dir;
  test::WriteFile(dir / "ui_p", test::TextBundle("ui_p", "x"));
  auto versioned = BundleRequest::Get((dir / "ui_p").string(), kV1, 0);
  versioned->SendWebRequest();
  // The refusal comes from SendWebRequest itself: nothing has been polled yet.
  ASSERT_TRUE(versioned->isDone());
  EXPECT_EQ(versioned->result(), Result::ConnectionError);
  EXPECT_NE(versioned->error().find("bundle cache is not running"), std::string::npos) << versioned->error();

  // Without a hash there is nothing to cache.
  auto plain = BundleRequest::Get((dir / "ui_p").string(), Hash128(), 0);
  plain->SendWebRequest();
  // With no engine to tick, the test polls by hand; the limit keeps a stuck request from hanging
  // it.
  for (int i = 0; i < 100 && !plain->isDone(); ++i) WebRequestSystem::Poll();
  EXPECT_EQ(plain->result(), Result::Success) << plain->error();
}

}  // namespace
}  // namespace vexora
