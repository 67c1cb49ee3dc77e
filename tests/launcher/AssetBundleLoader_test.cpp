/*
 * Runs the loader's bundle, size, text, byte and manifest steps against a loopback HTTP server and
 * local files, then checks the callbacks, the bundle cache and the static download counters. A
 * test fills a file table, starts a step as a coroutine on a host component, and ticks the engine
 * until a wrapper raises a flag. Server handlers run on other threads, so the table and hit counts
 * are shared under a mutex, and a gate lets the test pace a slow response. Engine time moves only
 * when a test steps it, while waiting is bounded by real time.
 */
#include "vexora/launcher/AssetBundleLoader.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "../assets/support/BundleFixtures.h"
#include "../assets/support/LoopbackServer.h"
#include "vexora/assets/AssetBundle.h"
#include "vexora/assets/AssetBundleBuilder.h"
#include "vexora/assets/AssetRuntime.h"
#include "vexora/assets/BundleCache.h"
#include "vexora/assets/TextAsset.h"
#include "vexora/core/Behaviour.h"
#include "vexora/core/Engine.h"
#include "vexora/core/GameObject.h"
#include "vexora/core/LogCapture.h"
#include "vexora/launcher/AssetBundleUpdate.h"
#include "vexora_test/TempDir.h"

namespace vexora {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

// Two version hashes for the cache; the tests rely only on their being different.
const Hash128 kV1 = Hash128::Parse("0123456789abcdef0123456789abcdef");
const Hash128 kV2 = Hash128::Parse("fedcba9876543210fedcba9876543210");

// Adds nothing to Behaviour; it exists so that there is a component to call StartCoroutine on.
class RoutineHost : public Behaviour {};

// Both parameters are taken by value, so the wrapped routine lives in this coroutine's frame until
// it has finished. The flag is set only after that, and the bool behind the pointer must still
// exist then.
Routine MarkEnd(Routine routine, bool* ended) {
  co_await std::move(routine);
  *ended = true;
}

// The placeholders differ, so a failed comparison shows whether the bundle itself was absent or
// only its "note" asset.
std::string NoteOf(const std::shared_ptr<AssetBundle>& bundle) {
  if (!bundle) return "<no bundle>";
  auto* note = bundle->LoadAsset<TextAsset>("note");
  return note ? std::string(note->text()) : "<no note>";
}

// Lets a response out one chunk at a time: the handler waits for chunk k
// until the test has allowed k chunks (or the gate is opened for good).
class ChunkGate {
 public:
  // True only when the chunk was allowed in time. Opening the gate for good also ends the wait,
  // but with false, as a timeout of 10 s does, so the caller drops the response instead of sending
  // the rest.
  bool WaitFor(int chunk) {
    std::unique_lock lock(mutex_);
    return cv_.wait_for(lock, 10s, [&] { return open_ || allowed_ >= chunk; }) && !open_;
  }
  void Allow(int chunks) {
    {
      // The lock ends with this block, before the notify, so a woken handler does not run straight
      // into a mutex that is still held.
      std::lock_guard lock(mutex_);
      allowed_ = chunks;
    }
    cv_.notify_all();
  }
  void OpenForGood() {
    {
      std::lock_guard lock(mutex_);
      open_ = true;
    }
    cv_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  // A running total, not a number of further chunks: Allow(2) admits chunks 1 and 2, however many
  // were admitted before.
  int allowed_ = 0;
  bool open_ = false;
};

// An engine on a manual clock with its asset runtime (bundle cache under a
// temporary data folder), and a loopback server that serves files from a
// table and counts every request by method and path:
//   /files/<path>    the file, or 404
//   /chunked/<path>  the file with chunked transfer coding (no Content-Length)
//   /slow/<path>     the file in kChunks pieces, each held back by the gate
class AssetBundleLoaderTest : public ::testing::Test {
 protected:
  static constexpr int kChunks = 3;

  // The handlers are registered before Start, because the server's threads read the routing table
  // once it is listening.
  AssetBundleLoaderTest() : engine_(Options(dir_)), runtime_(engine_) {
    // The counters are static and would otherwise carry values over from the test before.
    AssetBundleUpdate::downloadSize = 0;
    AssetBundleUpdate::downloadSpeed = 0;
    auto& s = server_.server();
    s.Get(R"(/files/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
      // Hit counts the request before it looks the file up, so a 404 shows in the totals too.
      auto file = Hit(req);
      if (!file) return void(res.status = 404);
      res.set_content(std::string(file->begin(), file->end()), "application/octet-stream");
    });
    s.Get(R"(/chunked/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
      auto file = Hit(req);
      if (!file) return void(res.status = 404);
      // The provider runs after this handler has returned; its captured shared_ptr keeps the bytes
      // alive until the response is over.
      res.set_chunked_content_provider("application/octet-stream", [file](std::size_t offset, httplib::DataSink& sink) {
        // The first call writes the whole file at offset 0; the next comes with the offset at the
        // file's size and ends the body. An empty file goes straight to done().
        if (offset < file->size()) {
          sink.write(reinterpret_cast<const char*>(file->data()) + offset, file->size() - offset);
        } else {
          sink.done();
        }
        return true;
      });
    });
    s.Get(R"(/slow/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
      auto file = Hit(req);
      if (!file) return void(res.status = 404);
      // Rounded up so that kChunks pieces cover the file: 10 bytes give a chunk of 4, sent as 4, 4
      // and 2.
      const std::size_t chunk = (file->size() + kChunks - 1) / kChunks;
      res.set_content_provider(file->size(), "application/octet-stream",
                               [this, file, chunk](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                 // Turns the offset into a chunk number counted from 1: with a
                                 // chunk of 4, offsets 0, 4 and 8 wait for chunks 1, 2 and 3.
                                 // Returning false makes the server abandon the response.
                                 if (!gate_.WaitFor(static_cast<int>(offset / chunk) + 1)) return false;
                                 // The last piece may be shorter; without the min it would read
                                 // past the end of the file.
                                 std::size_t n = std::min(chunk, file->size() - offset);
                                 sink.write(reinterpret_cast<const char*>(file->data()) + offset, n);
                                 return true;
                               });
    });
    // A hostile server: an endless chunked body, or a Content-Length of
    // 256 MiB; either stops when the client hangs up.
    auto endless = [this](std::size_t, httplib::DataSink& sink) {
      static const std::string chunk(64 * 1024, 'x');
      // The ceiling of 512 MiB ends the stream even if the client keeps reading. A failed write
      // means the client has gone, and its bytes are not added to sent_.
      if (sent_ > (std::int64_t{512} << 20) || !sink.write(chunk.data(), chunk.size())) return false;
      sent_ += static_cast<std::int64_t>(chunk.size());
      return true;
    };
    s.Get(R"(/endless/(.*))", [endless](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("application/octet-stream", endless);
    });
    s.Get(R"(/announced/(.*))", [endless](const httplib::Request&, httplib::Response& res) {
      // Declaring the length sends it in the header ahead of the body, so the client can learn of
      // the excess before reading any of it.
      res.set_content_provider(std::size_t{256} << 20, "application/octet-stream",
                               [endless](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                 return endless(offset, sink);
                               });
    });
    server_.Start();
  }

  // A handler held at the gate must not hold the server's stop back.
  ~AssetBundleLoaderTest() override { gate_.OpenForGood(); }

  // Static, since it runs in the initializer list before engine_ exists and may use nothing but
  // dir_, which is declared first. Only the data folder is created here; tests that need package
  // files write them themselves.
  static EngineOptions Options(const test::TempDir& dir) {
    EngineOptions o;
    o.clock = std::make_shared<ManualClock>();
    o.persistent_data_path = dir / "data";
    o.streaming_assets_path = dir / "package";
    std::filesystem::create_directories(o.persistent_data_path);
    return o;
  }

  // Called on server threads. It returns a copy, so a later Serve under the same path cannot
  // change a response already under way. The first capture group of the route, the part after the
  // prefix, is the key into files_.
  std::shared_ptr<const Bytes> Hit(const httplib::Request& req) {
    std::lock_guard lock(mutex_);
    ++hits_[req.method + " " + req.path];
    auto it = files_.find(req.matches[1]);
    return it == files_.end() ? nullptr : std::make_shared<const Bytes>(it->second);
  }

  // Serving a path again replaces its content, which is how tests change a bundle on the server
  // between two loads.
  void Serve(const std::string& path, Bytes bytes) {
    std::lock_guard lock(mutex_);
    files_[path] = std::move(bytes);
  }

  // The key has the form "GET /files/ui_p", with the route prefix; a request that was never made
  // gives 0.
  int Hits(const std::string& methodAndPath) {
    std::lock_guard lock(mutex_);
    auto it = hits_.find(methodAndPath);
    return it == hits_.end() ? 0 : it->second;
  }
  // Sums over methods and paths, including HEAD requests and 404s, so an unexpected request shows
  // here even when its path is unknown. The /endless and /announced routes do not call Hit and are
  // not counted.
  int AllHits() {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (const auto& [key, count] : hits_) n += count;
    return n;
  }

  std::string Url(const std::string& path) const { return server_.Url(path); }

  // Frames advance the manual clock by this much.
  void Step(double seconds = 0.02) {
    // The clock moves before the tick, so the frame that runs sees this call's seconds as its own
    // length.
    clock().Advance(seconds);
    engine_.Tick();
  }
  // The cast holds because Options installs a ManualClock.
  ManualClock& clock() { return static_cast<ManualClock&>(engine_.clock()); }

  // Starts the routine on the host (it runs up to its first wait at once).
  bool* Start(Routine routine) {
    // Each flag has its own heap allocation, so the pointer handed to the coroutine stays valid
    // when ended_ grows and moves its elements.
    bool* ended = ended_.emplace_back(std::make_unique<bool>(false)).get();
    host_->StartCoroutine(MarkEnd(std::move(routine), ended));
    return ended;
  }
  // Runs the routine to its end, ticking frames for a few seconds at most.
  bool RunToEnd(Routine routine) {
    bool* ended = Start(std::move(routine));
    return TickUntil([&] { return *ended; });
  }
  template <class Pred>
  bool TickUntil(Pred done, double frameSeconds = 0.02) {
    // The deadline uses real time because the server works in real time; the manual clock says
    // nothing about how long a transfer has taken.
    auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      Step(frameSeconds);
      // The pause gives the server and transfer threads time to work between frames, and is
      // skipped once the condition holds.
      if (!done()) std::this_thread::sleep_for(1ms);
    }
    return done();
  }

  BundleCache& cache() { return runtime_.bundleCache(); }

  struct BundleOutcome {
    int calls = 0;
    // A marker, since the empty string already means success; a callback that never ran cannot
    // pass for one.
    std::string error = "<not called>";
    std::shared_ptr<AssetBundle> bundle;
  };
  // The callback holds a reference, so the outcome must outlive the routine. Counting the calls
  // lets tests check that the callback ran exactly once.
  AssetBundleLoader::BundleCallback Into(BundleOutcome& out) {
    return [&out](const std::string& error, std::shared_ptr<AssetBundle> bundle) {
      ++out.calls;
      out.error = error;
      out.bundle = std::move(bundle);
    };
  }

  // The server outlives the runtime, whose shutdown closes the kept-alive
  // connections that would otherwise hold the server's stop back.
  test::TempDir dir_;
  // The state the handlers use, from here to sent_, is declared before server_ and so is destroyed
  // after it; no handler can touch a member that is already gone.
  std::mutex mutex_;
  std::map<std::string, int> hits_;
  std::map<std::string, Bytes> files_;
  ChunkGate gate_;
  std::atomic<std::int64_t> sent_{0};
  test::LoopbackServer server_;
  // Declared ahead of the engine and the runtime, so the capture exists before they are built and
  // until they are gone.
  LogCapture log_;
  Engine engine_;
  AssetRuntime runtime_;
  // Initialised after engine_ and runtime_ because it is declared after them; creating a
  // GameObject needs the engine in place.
  RoutineHost* host_ = GameObject::Create("host")->AddComponent<RoutineHost>();
  std::vector<std::unique_ptr<bool>> ended_;
};

TEST_F(AssetBundleLoaderTest, AVersionedLoadIsStoredAndThenServedFromTheCacheWithoutATransfer) {
  const Bytes bytes = test::TextBundle("ui_p", "first");
  const std::uint32_t crc = AssetBundle::ComputeCrc(bytes);
  Serve("ui_p", bytes);

  BundleOutcome first;
  // The folder ends in "/" here and not in the second load below; both must lead to the same
  // server path and cache entry.
  ASSERT_TRUE(RunToEnd(AssetBundleLoader::LoadAssetBundle(Url("/files/"), "ui_p", kV1, crc, Into(first))));
  EXPECT_EQ(first.calls, 1);
  EXPECT_EQ(first.error, "");
  EXPECT_EQ(NoteOf(first.bundle), "first");
  EXPECT_EQ(Hits("GET /files/ui_p"), 1);
  EXPECT_TRUE(cache().IsCached("ui_p", kV1));
  EXPECT_EQ(AssetBundleUpdate::downloadSize, static_cast<std::int64_t>(bytes.size()));

  // Other content on the server now; the cache answers, and a cache read
  // shows no download speed.
  Serve("ui_p", test::TextBundle("ui_p", "changed on the server"));
  // An arbitrary marker: if the cached load touched the speed at all, the check for 777 below
  // would fail.
  AssetBundleUpdate::downloadSpeed = 777;
  BundleOutcome second;
  bool* ended = Start(AssetBundleLoader::LoadAssetBundle(Url("/files"), "ui_p", kV1, crc, Into(second)));
  // No frame has run since Start, so the step must clear the size left by the first load before
  // its first wait.
  EXPECT_EQ(AssetBundleUpdate::downloadSize, 0);
  ASSERT_TRUE(TickUntil([&] { return *ended; }));
  EXPECT_EQ(second.error, "");
  EXPECT_EQ(NoteOf(second.bundle), "first");
  // Still the one request of the first load. Together with the old text in the note, this shows
  // the second bundle came from the cache.
  EXPECT_EQ(AllHits(), 1);
  EXPECT_EQ(AssetBundleUpdate::downloadSpeed, 777);
  EXPECT_EQ(AssetBundleUpdate::downloadSize, static_cast<std::int64_t>(bytes.size()));
}

TEST_F(AssetBundleLoaderTest, TwoVersionedLoadsOfOneNameLeaveOnlyTheSecondVersionCached) {
  Serve("prefab_p", test::TextBundle("prefab_p", "one"));
  BundleOutcome one;
  ASSERT_TRUE(RunToEnd(AssetBundleLoader::LoadAssetBundle(Url("/files"), "prefab_p", kV1, 0, Into(one))));
  ASSERT_EQ(one.error, "");

  Serve("prefab_p", test::TextBundle("prefab_p", "two"));
  BundleOutcome two;
  ASSERT_TRUE(RunToEnd(AssetBundleLoader::LoadAssetBundle(Url("/files"), "prefab_p", kV2, 0, Into(two))));
  EXPECT_EQ(two.error, "");
  EXPECT_EQ(NoteOf(two.bundle), "two");
  EXPECT_EQ(Hits("GET /files/prefab_p"), 2);
  // Storing the second version must also remove the first, not merely add an entry beside it.
  EXPECT_EQ(cache().GetCachedVersions("prefab_p"), std::vector<Hash128>{kV2});
}

TEST_F(AssetBundleLoaderTest, ANonZeroCrcThatDoesNotMatchFailsWithTheRequestsErrorAndZeroSkipsTheCheck) {
  const Bytes bytes = test::TextBundle("icons_p", "checked");
  const std::uint32_t crc = AssetBundle::ComputeCrc(bytes);
  Serve("icons_p", bytes);
  enum class Form { Versioned, Plain, Record };
  struct Case {
    Form form;
    std::uint32_t crc;
    bool loads;
  };
  // Flipping the lowest bit gives a checksum that differs from the real one by the smallest
  // change. The failing cases cover all three forms; the last case shows that a matching checksum
  // passes.
  const Case cases[] = {{Form::Versioned, crc ^ 1u, false}, {Form::Plain, crc ^ 1u, false},
                        {Form::Record, crc ^ 1u, false},    {Form::Versioned, 0, true},
                        {Form::Plain, 0, true},             {Form::Plain, crc, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "form " << static_cast<int>(c.form) << " crc " << c.crc);
    BundleOutcome out;
    // The argument types pick the overload: a hash after the name gives the versioned form, a bare
    // checksum the plain one. The record form takes the file's full address instead of a folder
    // and a name.
    Routine load = c.form == Form::Versioned ? AssetBundleLoader::LoadAssetBundle(Url("/files"), "icons_p", kV1,
                                                                                  c.crc, Into(out))
                   : c.form == Form::Plain   ? AssetBundleLoader::LoadAssetBundle(Url("/files"), "icons_p", c.crc,
                                                                                  Into(out))
                                             : AssetBundleLoader::LoadAssetBundle(
                                                 Url("/files/icons_p"), CachedAssetBundle{"icons_p", kV1}, c.crc,
                                                 Into(out));
    ASSERT_TRUE(RunToEnd(std::move(load)));
    EXPECT_EQ(out.calls, 1);
    if (c.loads) {
      EXPECT_EQ(out.error, "");
      EXPECT_EQ(NoteOf(out.bundle), "checked");
    } else {
      EXPECT_NE(out.error.find("CRC mismatch"), std::string::npos) << out.error;
      EXPECT_EQ(out.bundle, nullptr);
      // A bundle that fails its check must not stay in the cache, where a later load would find
      // it.
      EXPECT_TRUE(cache().GetCachedVersions("icons_p").empty());
    }
    // The versioned and record forms share the key icons_p with kV1, so a bundle kept from one
    // case could answer the next without a request.
    cache().ClearCache();
  }
}

TEST_F(AssetBundleLoaderTest, FailedBundleRequestsReportTheErrorTextAndNoBundle) {
  // The server delivers these bytes with success, so this failure comes from reading the content,
  // while missing_p fails on the HTTP status.
  Serve("broken_p", Bytes{'n', 'o', 't', ' ', 'a', ' ', 'b', 'u', 'n', 'd', 'l', 'e'});
  struct Case {
    std::string name;
    std::string errorPart;
  };
  const Case cases[] = {{"missing_p", "404"}, {"broken_p", "broken_p"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BundleOutcome versioned;
    BundleOutcome plain;
    ASSERT_TRUE(RunToEnd(AssetBundleLoader::LoadAssetBundle(Url("/files"), c.name, kV1, 0, Into(versioned))));
    ASSERT_TRUE(RunToEnd(AssetBundleLoader::LoadAssetBundle(Url("/files"), c.name, 0, Into(plain))));
    for (const BundleOutcome* out : {&versioned, &plain}) {
      EXPECT_EQ(out->calls, 1);
      EXPECT_NE(out->error.find(c.errorPart), std::string::npos) << out->error;
      EXPECT_EQ(out->bundle, nullptr);
    }
    EXPECT_TRUE(cache().GetCachedVersions(c.name).empty());
  }
}

TEST_F(AssetBundleLoaderTest, PlainAndRecordFormsAddressTheServerAsTheyShould) {
  const Bytes bytes = test::TextBundle("map_p", "plain");
  Serve("map_p", bytes);
  Serve("v2/map.bin", bytes);

  // The plain form joins with exactly one "/" and bypasses the cache.
  for (const std::string& folder : {Url("/files"), Url("/files/")}) {
    BundleOutcome out;
    ASSERT_TRUE(RunToEnd(AssetBundleLoader::LoadAssetBundle(folder, "map_p", 0, Into(out))));
    EXPECT_EQ(NoteOf(out.bundle), "plain") << folder;
  }
  EXPECT_EQ(Hits("GET /files/map_p"), 2);
  // Rules out stray requests: a doubled slash would ask for "/files//map_p", which Hit would count
  // under another key.
  EXPECT_EQ(AllHits(), 2);
  EXPECT_TRUE(cache().GetCachedVersions("map_p").empty());

  // The record form takes the address as given and caches under the record.
  for (int i = 0; i < 2; ++i) {
    BundleOutcome out;
    ASSERT_TRUE(RunToEnd(AssetBundleLoader::LoadAssetBundle(Url("/files/v2/map.bin"), CachedAssetBundle{"map_p", kV2},
                                                            0, Into(out))));
    EXPECT_EQ(NoteOf(out.bundle), "plain");
  }
  EXPECT_EQ(Hits("GET /files/v2/map.bin"), 1);
  // The entry is filed under the record's name, map_p, and not under map.bin from the address.
  EXPECT_TRUE(cache().IsCached("map_p", kV2));
  EXPECT_EQ(AllHits(), 3);
}

TEST_F(AssetBundleLoaderTest, BundleStepsWaitUntilTheBundleCacheIsReady) {
  Serve("ui_p", test::TextBundle("ui_p", "late"));
  // A file where the cache folder belongs keeps the cache from being ready.
  std::filesystem::remove_all(cache().folder());
  // A plain file at the folder's path prevents a directory of that name from being created until
  // the file is removed below.
  test::WriteFile(cache().folder(), Bytes{1});

  BundleOutcome versioned;
  BundleOutcome plain;
  Start(AssetBundleLoader::LoadAssetBundle(Url("/files"), "ui_p", 0, Into(plain)));
  bool* ended = Start(AssetBundleLoader::LoadAssetBundle(Url("/files"), "ui_p", kV1, 0, Into(versioned)));
  // Five frames in which a step that ignored the cache's state would have sent its request; the
  // hit count of 0 shows that neither did, not even the plain one, which stores nothing.
  for (int i = 0; i < 5; ++i) Step();
  EXPECT_EQ(AllHits(), 0);
  EXPECT_EQ(versioned.calls + plain.calls, 0);

  // With the obstacle gone, both waiting steps must go on by themselves, without being started
  // again.
  std::filesystem::remove(cache().folder());
  ASSERT_TRUE(TickUntil([&] { return *ended && plain.calls == 1; }));
  EXPECT_EQ(NoteOf(versioned.bundle), "late");
  EXPECT_EQ(NoteOf(plain.bundle), "late");
}

TEST_F(AssetBundleLoaderTest, SpeedCountersFollowTheBytesThatArriveFrameByFrame) {
  // Incompressible content, so the file is as large as the asset.
  std::mt19937 random(7);
  Bytes noise(24 * 1024);
  for (auto& b : noise) b = static_cast<std::uint8_t>(random());
  AssetBundleBuilder builder("big_p");
  builder.AddTextAsset("big_p/noise", "noise", noise);
  const Bytes bytes = test::Build(builder);
  const auto total = static_cast<std::int64_t>(bytes.size());
  // The same rounding as in the /slow handler, so the sizes expected below fall exactly on the
  // server's chunk borders.
  const std::int64_t chunk = (total + kChunks - 1) / kChunks;
  Serve("big_p", bytes);

  // Markers for the two counters: the size must be cleared at the start, while the speed may keep
  // -7 until bytes arrive.
  AssetBundleUpdate::downloadSize = 999;
  AssetBundleUpdate::downloadSpeed = -7;
  BundleOutcome out;
  bool* ended = Start(AssetBundleLoader::LoadAssetBundle(Url("/slow"), "big_p", kV1, 0, Into(out)));
  EXPECT_EQ(AssetBundleUpdate::downloadSize, 0);

  // Each frame is checked against its own length: a frame in which bytes
  // arrived sets the speed to the gain over that length; any other frame
  // leaves both counters alone.
  const double frameSeconds[kChunks] = {0.5, 0.25, 0.125};
  int measured = 0;
  // Compares the counters before and after one frame. A gain of 8192 bytes in a frame of 0.5 s
  // must give 16384 bytes per second. A chunk may arrive over several frames, each of which is
  // measured separately.
  auto step = [&](double seconds) {
    const std::int64_t size = AssetBundleUpdate::downloadSize;
    const std::int64_t speed = AssetBundleUpdate::downloadSpeed;
    Step(seconds);
    if (AssetBundleUpdate::downloadSize == size) {
      EXPECT_EQ(AssetBundleUpdate::downloadSpeed, speed);
    } else {
      ++measured;
      EXPECT_EQ(AssetBundleUpdate::downloadSpeed,
                static_cast<std::int64_t>(static_cast<double>(AssetBundleUpdate::downloadSize - size) / seconds));
    }
  };
  for (int k = 1; k <= kChunks; ++k) {
    SCOPED_TRACE(k);
    const int before = measured;
    gate_.Allow(k);
    // The last chunk may be short: a total of 10 with a chunk of 4 gives 4, 8 and then 10 rather
    // than 12.
    const std::int64_t expected = std::min(total, k * chunk);
    auto deadline = std::chrono::steady_clock::now() + 5s;
    // Also stops when the routine ends early, so a failed load reaches the assertion below without
    // waiting for the deadline.
    while (AssetBundleUpdate::downloadSize < expected && !*ended && std::chrono::steady_clock::now() < deadline) {
      step(frameSeconds[k - 1]);
      std::this_thread::sleep_for(1ms);
    }
    ASSERT_EQ(AssetBundleUpdate::downloadSize, expected);
    // At least one frame must have seen this chunk arrive; otherwise the speed check in the lambda
    // would never have run for it.
    EXPECT_GT(measured, before);
    // Held back by the server: nothing arrives, nothing changes.
    if (k < kChunks) {
      for (int i = 0; i < 3; ++i) step(0.0625);
      EXPECT_EQ(AssetBundleUpdate::downloadSize, expected);
    }
  }
  ASSERT_TRUE(TickUntil([&] { return *ended; }));
  EXPECT_EQ(out.error, "");
  ASSERT_TRUE(out.bundle);
  EXPECT_EQ(AssetBundleUpdate::downloadSize, total);
  EXPECT_TRUE(cache().IsCached("big_p", kV1));
}

TEST_F(AssetBundleLoaderTest, TheSizeStepReadsContentLengthAndReportsFailureAsMinusOne) {
  Serve("sized_p", Bytes(1234, 'x'));
  test::WriteFile(dir_ / "local" / "sized_p", Bytes(77, 'y'));
  struct Case {
    std::string url;
    std::string error;  // a part of it; empty for success
    std::int64_t size;
  };
  const Case cases[] = {{Url("/files/sized_p"), "", 1234},
                        {Url("/chunked/sized_p"), "", 0},
                        {Url("/files/nosuch_p"), "404", -1},
                        {(dir_ / "local" / "sized_p").string(), "", 77}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    int calls = 0;
    std::string error = "<not called>";
    std::int64_t size = 42;
    ASSERT_TRUE(RunToEnd(AssetBundleLoader::LoadAssetBundleSize(c.url, [&](const std::string& e, std::int64_t s) {
      ++calls;
      error = e;
      size = s;
    })));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(size, c.size);
    if (c.error.empty()) {
      EXPECT_EQ(error, "");
    } else {
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
  }
  // The size is asked for with HEAD, so the body is never transferred.
  EXPECT_EQ(Hits("HEAD /files/sized_p"), 1);
  EXPECT_EQ(Hits("GET /files/sized_p"), 0);
}

TEST_F(AssetBundleLoaderTest, TextAndByteStepsPassNoErrorTextOnSuccessAndNoResultOnFailure) {
  // The line break and the multi-byte characters show that the content arrives byte for byte in
  // both forms.
  const std::string body = "{\"Version\":3}\n版本";
  Serve("UpdateManifest.txt", Bytes(body.begin(), body.end()));
  Serve("empty.txt", Bytes{});
  test::WriteFile(dir_ / "package" / "UpdateManifest.txt", Bytes(body.begin(), body.end()));
  struct Case {
    std::string url;
    std::optional<std::string> body;  // absent: the step fails
  };
  const Case cases[] = {{Url("/files/UpdateManifest.txt"), body},
                        {Url("/files/empty.txt"), ""},
                        {(dir_ / "package" / "UpdateManifest.txt").string(), body},
                        {Url("/files/nosuch.txt"), std::nullopt},
                        {(dir_ / "package" / "nosuch.txt").string(), std::nullopt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    int calls = 0;
    std::optional<std::string> error = "<not called>";
    std::optional<std::string> text = "<not called>";
    ASSERT_TRUE(RunToEnd(AssetBundleLoader::LoadTextAsset(
        c.url, [&](const std::optional<std::string>& e, std::optional<std::string> t) {
          ++calls;
          error = e;
          text = std::move(t);
        })));
    std::optional<std::string> byteError = "<not called>";
    // Starts with one byte, so neither the empty result nor the absent one can pass without the
    // callback having set it.
    std::optional<Bytes> bytes = Bytes{0};
    ASSERT_TRUE(RunToEnd(
        AssetBundleLoader::LoadByteAsset(c.url, [&](const std::optional<std::string>& e, std::optional<Bytes> b) {
          ++calls;
          byteError = e;
          bytes = std::move(b);
        })));
    EXPECT_EQ(calls, 2);
    if (c.body) {
      EXPECT_EQ(error, std::nullopt);
      EXPECT_EQ(byteError, std::nullopt);
      EXPECT_EQ(text, c.body);
      EXPECT_EQ(bytes, Bytes(c.body->begin(), c.body->end()));
    } else {
      ASSERT_TRUE(error && byteError);
      EXPECT_FALSE(error->empty());
      // Both steps must report a failure on the same address in the same words.
      EXPECT_EQ(error, byteError);
      EXPECT_EQ(text, std::nullopt);
      EXPECT_EQ(bytes, std::nullopt);
    }
  }
  EXPECT_NE(Hits("GET /files/nosuch.txt"), 0);
}

TEST_F(AssetBundleLoaderTest, TheManifestStepAsksTheFolderForTheBundleNamedAfterIt) {
  const Bytes bytes = test::TextBundle("AssetBundles", "manifest");
  // The folder's last component is also the name of the bundle inside it, hence the doubled path.
  Serve("AssetBundles/AssetBundles", bytes);
  test::WriteFile(dir_ / "package" / "AssetBundles" / "AssetBundles", bytes);

  for (const std::string& url : {Url("/files/AssetBundles"), (dir_ / "package" / "AssetBundles").string()}) {
    SCOPED_TRACE(url);
    BundleOutcome out;
    ASSERT_TRUE(RunToEnd(AssetBundleLoader::LoadAssetBundleManifest(url, Into(out))));
    EXPECT_EQ(out.calls, 1);
    EXPECT_EQ(out.error, "");
    EXPECT_EQ(NoteOf(out.bundle), "manifest");
  }
  EXPECT_EQ(Hits("GET /files/AssetBundles/AssetBundles"), 1);
  // The second address is a local folder, so the server has seen only the request of the first.
  EXPECT_EQ(AllHits(), 1);
  // Plain form: nothing goes to the cache.
  EXPECT_TRUE(cache().GetCachedVersions("AssetBundles").empty());
}

TEST_F(AssetBundleLoaderTest, AbsentCallbacksAreSkipped) {
  Serve("ui_p", test::TextBundle("ui_p", "x"));
  // Loads that succeed and loads that fail both run without a callback. The log check at the end
  // also requires that a failure with nobody to report to is not logged as an error.
  EXPECT_TRUE(RunToEnd(AssetBundleLoader::LoadAssetBundle(Url("/files"), "ui_p", kV1, 0, nullptr)));
  EXPECT_TRUE(RunToEnd(AssetBundleLoader::LoadAssetBundle(Url("/files"), "nosuch_p", 0, nullptr)));
  EXPECT_TRUE(RunToEnd(AssetBundleLoader::LoadAssetBundleSize(Url("/files/ui_p"), nullptr)));
  EXPECT_TRUE(RunToEnd(AssetBundleLoader::LoadTextAsset(Url("/files/nosuch"), nullptr)));
  EXPECT_TRUE(RunToEnd(AssetBundleLoader::LoadByteAsset(Url("/files/ui_p"), nullptr)));
  EXPECT_TRUE(log_.Lines(LogLevel::Error).empty());
}

// A body longer than the bundle's known size or than the cap fails at once,
// long before the server is done sending, and nothing is cached.
TEST_F(AssetBundleLoaderTest, ABundleBodyBeyondItsSizeOrTheCapFailsAtOnce) {
  enum class Form { Versioned, Plain };
  // Here size is the length the caller expects, passed only to the versioned form, with 0 for
  // unknown, and cap goes into maxBundleSize. By the expected errors the smaller limit that is set
  // applies: 521 with no cap gives 521, while 4 MiB under a cap of 1 MiB gives 1048576.
  struct Case {
    const char* route;
    Form form;
    std::int64_t size;
    std::int64_t cap;
    std::string error;
  };
  const std::int64_t kCap = 1 << 20;
  const std::vector<Case> cases = {
      {"/endless", Form::Versioned, 521, 0, "longer than 521 bytes"},
      {"/announced", Form::Versioned, 521, 0, "longer than 521 bytes"},
      {"/endless", Form::Versioned, 0, kCap, "longer than 1048576 bytes"},
      {"/announced", Form::Versioned, 4 * kCap, kCap, "longer than 1048576 bytes"},
      {"/endless", Form::Plain, 0, kCap, "longer than 1048576 bytes"},
  };
  const std::int64_t savedCap = AssetBundleLoader::maxBundleSize;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.route) + " size " + std::to_string(c.size) + " cap " + std::to_string(c.cap));
    AssetBundleLoader::maxBundleSize = c.cap;
    // The counter adds up over responses, so each case starts it again before its own request.
    sent_ = 0;
    BundleOutcome out;
    Routine step = c.form == Form::Versioned
                       ? AssetBundleLoader::LoadAssetBundle(Url(c.route), "ui_p", kV1, 0, Into(out), c.size)
                       : AssetBundleLoader::LoadAssetBundle(Url(c.route), "ui_p", 0, Into(out));
    ASSERT_TRUE(RunToEnd(std::move(step)));
    EXPECT_EQ(out.calls, 1);
    EXPECT_NE(out.error.find(c.error), std::string::npos) << out.error;
    EXPECT_EQ(out.bundle, nullptr);
    EXPECT_TRUE(cache().GetCachedVersions("ui_p").empty());
    // What reached the server's socket before the client hung up: kernel
    // buffers at most, never the 256 MiB or the endless stream.
    EXPECT_LT(sent_.load(), std::int64_t{64} << 20);
  }
  AssetBundleLoader::maxBundleSize = savedCap;
}

TEST_F(AssetBundleLoaderTest, AnEndlessTextBodyFailsAtItsLimit) {
  // Starts absent while text starts with a marker, so the checks below hold only if the callback
  // ran and set both.
  std::optional<std::string> error;
  std::optional<std::string> text = "<not called>";
  auto done = [&](const std::optional<std::string>& e, std::optional<std::string> t) {
    error = e;
    text = std::move(t);
  };
  ASSERT_TRUE(RunToEnd(AssetBundleLoader::LoadTextAsset(Url("/endless/UpdateManifest.txt"), done, 1 << 20)));
  ASSERT_TRUE(error);
  EXPECT_NE(error->find("longer than 1048576 bytes"), std::string::npos) << *error;
  EXPECT_FALSE(text);
}

// Writes past this size fail with EFBIG, as a full disk fails with ENOSPC.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    // By default SIGXFSZ ends the process. It is ignored before the limit drops, so that an
    // oversized write returns an error instead.
    previous_ = ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    // Only the soft limit is lowered; the hard limit stays, so an ordinary user may raise the soft
    // one again.
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  // The limit is restored before the signal's old handling, so at no point can a write meet the
  // low limit with the default action in force.
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    ::signal(SIGXFSZ, previous_);
  }

 private:
  rlimit saved_{};
  void (*previous_)(int) = nullptr;
};

TEST_F(AssetBundleLoaderTest, ACacheWriteThatFailsFailsTheStep) {
  AssetBundleBuilder big("ui_p");
  // Random bytes hardly compress, so the bundle stays near 512 KiB and is sure to exceed the limit
  // of 64 KiB set below.
  Bytes noise(512 * 1024);
  std::mt19937 random(7);
  for (auto& b : noise) b = static_cast<std::uint8_t>(random());
  ASSERT_TRUE(big.AddTextAsset("ui_p/noise", "noise", noise));
  const Bytes bytes = test::Build(big);
  Serve("ui_p", bytes);

  BundleOutcome out;
  {
    // The inner block ends the limit before the second load, which has to write the same file in
    // full.
    FileSizeLimit limit(64 * 1024);
    ASSERT_TRUE(RunToEnd(AssetBundleLoader::LoadAssetBundle(Url("/files"), "ui_p", kV1,
                                                            AssetBundle::ComputeCrc(bytes), Into(out))));
  }
  EXPECT_EQ(out.calls, 1);
  // The system's own text for EFBIG must reach the callback, so the user sees why the step failed.
  EXPECT_NE(out.error.find("File too large"), std::string::npos) << out.error;
  EXPECT_EQ(out.bundle, nullptr);
  // Whatever was written before the failure must not count as a cached version.
  EXPECT_FALSE(cache().IsCached("ui_p", kV1));
  // Room again: the same step goes through.
  BundleOutcome again;
  // Same name, version and checksum as before: the failed attempt must leave nothing behind that
  // blocks a retry.
  ASSERT_TRUE(RunToEnd(AssetBundleLoader::LoadAssetBundle(Url("/files"), "ui_p", kV1, AssetBundle::ComputeCrc(bytes),
                                                          Into(again))));
  EXPECT_EQ(again.error, "");
  EXPECT_TRUE(cache().IsCached("ui_p", kV1));
}

}  // namespace
}  // namespace vexora
