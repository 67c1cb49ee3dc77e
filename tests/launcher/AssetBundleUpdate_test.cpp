#include "vexora/launcher/AssetBundleUpdate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "AssetBundleUpdateFixture.h"

namespace vexora {
namespace {

using test::BaseContent;
using test::Changed;
using test::Content;

TEST(AssetBundleUpdateAddresses, JoinTheBaseAddressAndThePackagedFolder) {
  struct Case {
    const char* base;
    const char* package;
  };
  for (const Case& c : {Case{"upd.example/download/kvnp/1.0.3", "/data/app/assets"}, Case{"127.0.0.1:8080/x", "pkg"}}) {
    AssetBundleUpdate updater(c.base, c.package);
    const std::string remote = std::string("http://") + c.base;
    EXPECT_EQ(updater.RemoteAddress(), remote);
    EXPECT_EQ(updater.RemoteAssetAddress(), remote + "/Android");
    EXPECT_EQ(updater.RemoteAssetBundle(), remote + "/Android/AssetBundles/");
    EXPECT_EQ(updater.RemoteAssetBundleConfig(), remote + "/Android/UpdateManifest.txt");
    EXPECT_EQ(updater.UpdateManifestPath(), std::string(c.package) + "/UpdateManifest.txt");
    // No gate function has been set yet, and the answer is then false: the gate starts closed.
    EXPECT_FALSE(updater.TryContinue());
  }
}

// One row of the start's decision: what an earlier start left (or nothing),
// what is installed and published now, and what the start must do.
struct Outcome {
  // Becomes the suffix of the generated test's name, so it must be unique in the table and hold
  // only letters, digits or underscores.
  const char* name;
  bool earlierStart;  // a start with package and server at version 1 (base content)
  // Installed after the earlier start, if there is one, so a row with earlierStart and version 2
  // means a package updated over a version 1 cache.
  int packageVersion;
  Content package;
  int serverVersion;
  Content server;
  // Compared in order. After "Load From Remote" there is one "local cache" line for each bundle
  // that needs no download: with three bundles and only scripts_p changed, two lines.
  std::vector<std::string> lines;    // the updater's path lines
  // Compared after sorting, because downloads may overlap and their order is not part of the rule.
  std::vector<std::string> fetched;  // bundles that reach the server's bundle folder
  int storedVersion;
  bool loadsServerList;   // else the registry holds the package's (or cache's) content
  // Three bundles give three reports for one pass. A start that loads the package first and the
  // server's list after it makes two passes, hence 6.
  int reports;            // progress reports (a pre-load fills the bar a first time)
  int registrationsEach;  // "cached assetBundle -> " lines per bundle
};

// GoogleTest finds this by argument lookup when it prints a parameter. Without it, a failing row
// would be shown as the raw bytes of the struct.
void PrintTo(const Outcome& o, std::ostream* os) { *os << o.name; }

const Content kScripts2 = Changed(BaseContent(), {{"scripts_p", "icons 2"}});
const Content kText2 = Changed(BaseContent(), {{"text_p", "hello 2"}});
// Differs from kText2 in prefab_p alone, so a package with kText2 leaves a single bundle to
// download from a server with this content.
const Content kText2Prefab3 = Changed(BaseContent(), {{"text_p", "hello 2"}, {"prefab_p", "canvas 3"}});

class UpdateOutcome : public test::UpdaterFixture, public ::testing::WithParamInterface<Outcome> {};

// The optional first start only prepares a version 1 cache. Everything checked after it belongs to
// the second start, which runs on the row's own package and server build.
TEST_P(UpdateOutcome, TakesThePathOfTheTable) {
  const Outcome& row = GetParam();
  Boot();
  std::string before;
  if (row.earlierStart) {
    Install(1, BaseContent());
    Publish(1, BaseContent());
    auto first = StartUpdate();
    ASSERT_TRUE(Finish(*first));
    ASSERT_EQ(PathLines(), std::vector<std::string>{"Load From Local"});
    // Kept to show later that a start from the cache leaves the stored manifest unchanged to the
    // byte.
    before = StoredVersion();
    // The log and the requests of the first start must go. Otherwise PathLines would begin with
    // its "Load From Local" and the registration count of each bundle would be one too high.
    log_.Clear();
    ClearRequests();
  }
  UpdateManifest local = Install(row.packageVersion, row.package);
  UpdateManifest remote = Publish(row.serverVersion, row.server);

  auto run = StartUpdate();
  ASSERT_TRUE(Finish(*run));

  EXPECT_EQ(PathLines(), row.lines);
  EXPECT_EQ(Sorted(Fetched()), Sorted(row.fetched));
  // The streamed text is evaluated only if the expectation fails, which means that there is at
  // least one error, so front() does not read an empty list.
  EXPECT_TRUE(run->errors.empty()) << run->errors.front();
  EXPECT_EQ(run->completed, 1);
  EXPECT_EQ(Registered(), Notes(row.loadsServerList ? row.server : row.package));

  auto stored = UpdateManifest::FromJson(StoredVersion());
  // An assertion, not an expectation: the lines below dereference the parsed manifest.
  ASSERT_TRUE(stored) << StoredVersion();
  EXPECT_EQ(stored->Version, row.storedVersion);
  if (row.lines == std::vector<std::string>{"Load From Cache"}) {
    EXPECT_EQ(StoredVersion(), before);
  }
  // The bundle cache holds exactly the stored version of every bundle.
  for (const auto& [name, item] : *stored->Items)
    EXPECT_EQ(cache().GetCachedVersions(name), std::vector<Hash128>{item.GetHash()}) << name;

  // Must stop the test on a mismatch, since the loop indexes progress up to row.reports.
  ASSERT_EQ(static_cast<int>(run->progress.size()), row.reports);
  for (int i = 0; i < row.reports; ++i) {
    // The index starts again at 0 with the second pass: six reports run 0, 1, 2, 0, 1, 2.
    EXPECT_EQ(run->progress[static_cast<std::size_t>(i)].Index, i % 3);
    EXPECT_EQ(run->progress[static_cast<std::size_t>(i)].Length, 3);
  }
  for (const auto& name : test::Names(remote)) {
    auto lines = log_.Lines(LogLevel::Info);
    // Two registrations mean that the bundle was registered from the package and again from the
    // server's list. "ServerNewerThanCache" has one, because its package is no newer than the
    // cache and is not loaded first.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "cached assetBundle -> " + name), row.registrationsEach) << name;
  }
  // Set before each download step to the bundle's manifest size.
  EXPECT_EQ(AssetBundleUpdate::curDataSize, row.loadsServerList ? remote.Items->find("prefab_p")->Size : 0);
  (void)local;
}

// The rows cover the order of the three versions. With cache 1, package 2 and server 3, the
// package beats the cache, so the cache is cleared and the package loaded (3 reports), then the
// server beats the package and its list is loaded (3 more), with only prefab_p downloaded. With
// the server at 2 as well, the start ends after the package: 3 reports and no download.
INSTANTIATE_TEST_SUITE_P(
    Start, UpdateOutcome,
    ::testing::Values(
        Outcome{"FirstStartSameVersion", false, 1, BaseContent(), 1, BaseContent(), {"Load From Local"}, {}, 1, false,
                3, 1},
        Outcome{"FirstStartServerNewer", false, 1, BaseContent(), 2, kScripts2,
                {"Load From Remote", "local cache", "local cache"}, {"scripts_p"}, 2, true, 6, 2},
        Outcome{"PackageNewerThanCacheServerNewerStill", true, 2, kText2, 3, kText2Prefab3,
                {"ClearCache", "Load From Remote", "local cache", "local cache"}, {"prefab_p"}, 3, true, 6, 2},
        Outcome{"PackageNewerThanCache", true, 2, kText2, 2, kText2, {"ClearCache", "Load From Local"}, {}, 2, false,
                3, 1},
        Outcome{"CacheCurrent", true, 1, BaseContent(), 1, BaseContent(), {"Load From Cache"}, {}, 1, false, 3, 1},
        Outcome{"ServerNewerThanCache", true, 1, BaseContent(), 2, kScripts2,
                {"Load From Remote", "local cache", "local cache"}, {"scripts_p"}, 2, true, 3, 1}),
    [](const ::testing::TestParamInfo<Outcome>& row) { return std::string(row.param.name); });

class AssetBundleUpdateTest : public test::UpdaterFixture {};

// A package that ships no bundles downloads them all: what it lacks cannot
// change by retrying, so it is not refused; only a start it cannot make is
// kept out of the cache.
TEST_F(AssetBundleUpdateTest, APackageThatShipsNoBundlesDownloadsThemAll) {
  Boot();
  Install(1, Content{});
  // Version 2 against the package's 1 sends the start to the server's list. With equal versions it
  // would stay with the empty package, as the next test shows.
  Publish(2, BaseContent());

  auto run = StartUpdate();
  ASSERT_TRUE(Finish(*run));
  EXPECT_TRUE(run->errors.empty());
  EXPECT_EQ(Registered(), Notes(BaseContent()));
  EXPECT_EQ(UpdateManifest::FromJson(StoredVersion())->Version, 2);
}

// Equal versions keep the start on the package, although the server has bundles. The run still
// ends; what remains is an error in the log and no stored manifest, so the next start does not
// find an empty list in the cache.
TEST_F(AssetBundleUpdateTest, APackageThatCannotStartTheGameIsNotCached) {
  Boot();
  Install(1, Content{});
  Publish(1, BaseContent());

  auto run = StartUpdate();
  ASSERT_TRUE(Finish(*run));
  EXPECT_EQ(PathLines(), std::vector<std::string>{"Load From Local"});
  EXPECT_TRUE(StoredVersion().empty());
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "the packaged update manifest is not stored: it lists no bundles"));
}

TEST_F(AssetBundleUpdateTest, APackagedBundleThatIsMissingComesFromTheServerWithoutAReport) {
  Boot();
  Install(1, BaseContent());
  // Only the file goes. The packaged manifest still lists scripts_p, so the start expects it and
  // has to find another source for it.
  std::filesystem::remove(package() / "AssetBundles" / "scripts_p");
  Publish(1, BaseContent());

  auto run = StartUpdate();
  ASSERT_TRUE(Finish(*run));

  EXPECT_TRUE(run->errors.empty());
  // The fallback works bundle by bundle: the versions are equal, so the start stays on the package
  // path and asks the server for the one absent file alone.
  EXPECT_EQ(Fetched(), std::vector<std::string>{"scripts_p"});
  EXPECT_EQ(Registered(), Notes(BaseContent()));
  EXPECT_EQ(UpdateManifest::FromJson(StoredVersion())->Version, 1);
}

TEST_F(AssetBundleUpdateTest, APackagedBundleThatTheServerRefusesTooIsReportedAndRetriedOnlyAtTheGate) {
  Boot();
  Install(1, BaseContent());
  std::filesystem::remove(package() / "AssetBundles" / "scripts_p");
  Publish(1, BaseContent());
  // Queued replies are used up one per request, and after them the server answers with the
  // published file again. "500" stands for a failing status, while other text is sent as the body.
  Queue(BundlePath("scripts_p"), {"500"});

  auto run = StartUpdate();
  ASSERT_TRUE(TickUntil([&] { return !run->errors.empty(); }));
  // Gives an unwanted retry time to happen. Checked right after the first error, the counts below
  // would pass even if the step were repeated on every frame.
  Idle(20);
  // One report and one request while the dialog is open, not one a frame.
  EXPECT_EQ(run->errors.size(), 1u);
  // The missing packaged file adds no report of its own; the single error comes from the server's
  // refusal.
  EXPECT_EQ(Fetched(), std::vector<std::string>{"scripts_p"});
  EXPECT_FALSE(*run->ended);

  run->retry = true;
  ASSERT_TRUE(Finish(*run));
  EXPECT_EQ(run->errors.size(), 1u);
  EXPECT_EQ(Fetched(), (std::vector<std::string>{"scripts_p", "scripts_p"}));
  EXPECT_EQ(Registered(), Notes(BaseContent()));
  EXPECT_EQ(UpdateManifest::FromJson(StoredVersion())->Version, 1);
}

// Storing the manifest is the last step of an update. A bundle that was downloaded or read but
// could not be put in the cache therefore counts as a failed step, and the run neither completes
// nor stores a manifest until it succeeds.
TEST_F(AssetBundleUpdateTest, ABundleTheCacheCannotStoreFailsItsStepAndNoManifestIsStored) {
  // A file where the cache keeps scripts_p's versions: storing it fails, as
  // on a full disk.
  test::WriteFile(dir_ / "data" / "BundleCache" / "scripts_p", {'x'});
  Boot();
  Install(1, BaseContent());
  Publish(1, BaseContent());

  auto run = StartUpdate();
  ASSERT_TRUE(TickUntil([&] { return !run->errors.empty(); }));
  Idle(10);
  EXPECT_EQ(run->errors.size(), 1u);
  EXPECT_EQ(run->completed, 0);
  EXPECT_TRUE(StoredVersion().empty());

  // Room again: "OK" runs the step again and the update commits.
  std::filesystem::remove(dir_ / "data" / "BundleCache" / "scripts_p");
  run->retry = true;
  ASSERT_TRUE(Finish(*run));
  EXPECT_EQ(run->completed, 1);
  EXPECT_EQ(Registered(), Notes(BaseContent()));
  EXPECT_EQ(UpdateManifest::FromJson(StoredVersion())->Version, 1);
}

// The loop meets the two queued failures in turn. In round 1 there is one error and one manifest
// request, in round 2 two of each, and the third request gets the real manifest.
TEST_F(AssetBundleUpdateTest, AnUnreachableServerIsAskedAgainOnlyAfterEachOk) {
  Boot();
  Install(1, BaseContent());
  Publish(1, BaseContent());
  Queue(ManifestPath(), {"500", "500"});

  auto run = StartUpdate();
  for (std::size_t failure = 1; failure <= 2; ++failure) {
    ASSERT_TRUE(TickUntil([&] { return run->errors.size() == failure; }));
    // After round 1 the retry flag has been set once. If the gate stayed open, the second failure
    // would be retried during these ticks and both counts would run ahead.
    Idle(15);
    EXPECT_EQ(run->errors.size(), failure);
    EXPECT_EQ(Hits("GET " + ManifestPath()), static_cast<int>(failure));
    EXPECT_TRUE(Fetched().empty());
    // The text handed to the error callback is also written to the log.
    EXPECT_TRUE(log_.Contains(LogLevel::Error, run->errors.back()));
    run->retry = true;
  }
  ASSERT_TRUE(Finish(*run));
  EXPECT_EQ(Hits("GET " + ManifestPath()), 3);
  EXPECT_EQ(run->completed, 1);
  EXPECT_EQ(Registered(), Notes(BaseContent()));
}

TEST_F(AssetBundleUpdateTest, ACorruptDownloadIsRetriedAtTheGateAndTheManifestStoredOnlyAtTheEnd) {
  Boot();
  Install(1, BaseContent());
  Publish(1, BaseContent());
  auto first = StartUpdate();
  ASSERT_TRUE(Finish(*first));
  const std::string v1 = StoredVersion();

  const Content v2 = Changed(BaseContent(), {{"scripts_p", "icons 2"}, {"prefab_p", "canvas 2"}});
  UpdateManifest remote = Publish(2, v2);
  std::vector<std::uint8_t> corrupt = test::ReadFile(serverFolder() / "AssetBundles" / "scripts_p");
  // Flipping one byte in the middle keeps the length right, so the damage can be found only by
  // checking the content.
  corrupt[corrupt.size() / 2] ^= 0xff;
  Queue(BundlePath("scripts_p"), {std::string(corrupt.begin(), corrupt.end())});
  ClearRequests();

  auto run = StartUpdate();
  ASSERT_TRUE(TickUntil([&] { return !run->errors.empty(); }));
  Idle(10);
  EXPECT_EQ(run->errors.size(), 1u);
  // A download is checked before it is registered or cached. A bad file left in the cache would be
  // found under the good hash and used at the next start.
  EXPECT_FALSE(HUResources::Contains("scripts_p"));
  EXPECT_FALSE(cache().IsCached("scripts_p", remote.Items->find("scripts_p")->GetHash()));
  // Other bundles of version 2 may be cached by now, but the stored manifest still describes the
  // complete version 1 set.
  EXPECT_EQ(StoredVersion(), v1);
  // The next download may already be on the wire; scripts_p is not fetched
  // again before the gate opens.
  auto fetched = Fetched();
  EXPECT_EQ(std::count(fetched.begin(), fetched.end(), "scripts_p"), 1) << ::testing::PrintToString(fetched);

  run->retry = true;
  ASSERT_TRUE(Finish(*run));
  EXPECT_EQ(run->errors.size(), 1u);
  // The gate repeats the failed bundle only: scripts_p appears twice, the intact prefab_p once.
  EXPECT_EQ(Sorted(Fetched()), (std::vector<std::string>{"prefab_p", "scripts_p", "scripts_p"}));
  EXPECT_EQ(Registered(), Notes(v2));
  EXPECT_EQ(StoredVersion(), remote.ToJson());
}

TEST_F(AssetBundleUpdateTest, AnInterruptedUpdateFetchesOnlyWhatIsMissingAtTheNextStart) {
  Boot();
  Install(1, BaseContent());
  Publish(1, BaseContent());
  auto first = StartUpdate();
  ASSERT_TRUE(Finish(*first));
  const std::string v1 = StoredVersion();

  const Content v2 = Changed(BaseContent(), {{"scripts_p", "icons 2"}, {"prefab_p", "canvas 2"}});
  UpdateManifest remote = Publish(2, v2);
  // Of the two changed bundles the later one fails, so scripts_p is already in the cache when the
  // run is cut off.
  Queue(BundlePath("prefab_p"), {"500"});
  ClearRequests();
  auto interrupted = StartUpdate();
  ASSERT_TRUE(TickUntil([&] { return !interrupted->errors.empty(); }));
  Interrupt();
  EXPECT_EQ(StoredVersion(), v1);
  EXPECT_EQ(Sorted(Fetched()), (std::vector<std::string>{"prefab_p", "scripts_p"}));

  ClearRequests();
  auto resumed = StartUpdate();
  ASSERT_TRUE(Finish(*resumed));
  // The cache is searched by bundle name and hash, not by the stored manifest's version. scripts_p
  // of version 2 is therefore found although the stored manifest was still version 1.
  EXPECT_EQ(Fetched(), std::vector<std::string>{"prefab_p"});
  EXPECT_EQ(Registered(), Notes(v2));
  EXPECT_EQ(StoredVersion(), remote.ToJson());
}

TEST_F(AssetBundleUpdateTest, ABundleMissingFromTheCacheComesFromTheServerWhereAFailureIsReported) {
  Boot();
  UpdateManifest v1 = Install(1, BaseContent());
  Publish(1, BaseContent());
  auto first = StartUpdate();
  ASSERT_TRUE(Finish(*first));
  // The stored manifest stays in place and still names this hash, so the start takes the cache
  // path and finds the gap only when it comes to scripts_p.
  ASSERT_TRUE(cache().Remove("scripts_p", v1.Items->find("scripts_p")->GetHash()));
  Queue(BundlePath("scripts_p"), {"500"});
  ClearRequests();
  log_.Clear();

  auto run = StartUpdate();
  ASSERT_TRUE(TickUntil([&] { return !run->errors.empty(); }));
  Idle(10);
  EXPECT_EQ(run->errors.size(), 1u);
  EXPECT_EQ(Fetched(), std::vector<std::string>{"scripts_p"});
  run->retry = true;
  ASSERT_TRUE(Finish(*run));
  EXPECT_EQ(PathLines(), std::vector<std::string>{"Load From Cache"});
  EXPECT_EQ(Fetched(), (std::vector<std::string>{"scripts_p", "scripts_p"}));
  EXPECT_EQ(Registered(), Notes(BaseContent()));
  // The replacement goes back into the cache under the same hash, which closes the gap for later
  // starts.
  EXPECT_TRUE(cache().IsCached("scripts_p", v1.Items->find("scripts_p")->GetHash()));
}

TEST_F(AssetBundleUpdateTest, APackagedManifestBundleThatCannotBeLoadedIsReportedAndLoadedAgain) {
  Boot();
  Install(1, BaseContent());
  Publish(1, BaseContent());
  const auto manifestBundle = package() / "AssetBundles" / "AssetBundles";
  const std::vector<std::uint8_t> bytes = test::ReadFile(manifestBundle);
  // Unlike a missing scripts_p, this bundle is not quietly replaced from the server: its absence
  // is reported and the start waits.
  std::filesystem::remove(manifestBundle);

  auto run = StartUpdate();
  ASSERT_TRUE(TickUntil([&] { return !run->errors.empty(); }));
  Idle(5);
  EXPECT_EQ(run->errors.size(), 1u);
  // Nothing has been registered yet: this bundle has to load before the others can.
  EXPECT_TRUE(HUResources::Backup().empty());

  // The same bytes return to the same place. The retry reads the file again, so no new start is
  // needed.
  test::WriteFile(manifestBundle, bytes);
  run->retry = true;
  ASSERT_TRUE(Finish(*run));
  EXPECT_EQ(run->errors.size(), 1u);
  EXPECT_EQ(Registered(), Notes(BaseContent()));
  // The manifest bundle does not stay among the registered bundles once the start has finished
  // with it.
  EXPECT_FALSE(HUResources::Contains("AssetBundles"));
}

class BadManifest : public test::UpdaterFixture, public ::testing::WithParamInterface<const char*> {};

// The bad text is queued for one request only, so the retry receives the published manifest and
// the start must then behave as if the first reply had never come.
TEST_P(BadManifest, IsReportedAndFetchedAgainAtTheGate) {
  const std::string text = GetParam();
  Boot();
  Install(1, BaseContent());
  Publish(1, BaseContent());
  Queue(ManifestPath(), {text});

  auto run = StartUpdate();
  ASSERT_TRUE(TickUntil([&] { return !run->errors.empty(); }));
  Idle(10);
  // Stops the test if there is no error, since the next line reads errors[0].
  ASSERT_EQ(run->errors.size(), 1u);
  EXPECT_NE(run->errors[0].find("is not a usable update manifest"), std::string::npos) << run->errors[0];
  EXPECT_TRUE(log_.Contains(LogLevel::Error, text));
  EXPECT_EQ(Hits("GET " + ManifestPath()), 1);
  EXPECT_TRUE(Fetched().empty());
  EXPECT_FALSE(*run->ended);

  run->retry = true;
  ASSERT_TRUE(Finish(*run));
  // Several rows carry version 2, which would lead to "Load From Remote" against the package's 1.
  // The local path shows that the refused text had no part in the decision.
  EXPECT_EQ(PathLines(), std::vector<std::string>{"Load From Local"});
  EXPECT_EQ(Registered(), Notes(BaseContent()));
  EXPECT_EQ(UpdateManifest::FromJson(StoredVersion())->Version, 1);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "data" / "evil"));
}

// The rows fail at different depths: text that does not parse, a Version of the wrong type, a
// bundle name that climbs out of its folder, an item without its Name, and lists that are absent,
// empty or short of a required bundle.
INSTANTIATE_TEST_SUITE_P(
    Start, BadManifest,
    ::testing::Values("this is not JSON", R"({"Version":"two"})",
                      R"({"Version":2,"Items":{"../../evil":{"Name":"../../evil","Hash":"00112233445566778899aabbccddeeff","CRC":0,"Size":1}}})",
                      R"({"Version":2,"Items":{"scripts_p":{"Hash":"00112233445566778899aabbccddeeff","CRC":0,"Size":1}}})",
                      // Usable only with the scripts and the root template, and not empty.
                      R"({"Version":2})", R"({"Version":2,"Items":{}})",
                      R"({"Version":2,"Items":{"prefab_p":{"Name":"prefab_p","Hash":"00112233445566778899aabbccddeeff","CRC":0,"Size":1}}})",
                      R"({"Version":2,"Items":{"scripts_p":{"Name":"scripts_p","Hash":"00112233445566778899aabbccddeeff","CRC":0,"Size":1}}})"));

// A huge unusable manifest is logged by its first 512 bytes and its length.
TEST_F(AssetBundleUpdateTest, AHugeUnusableManifestIsLoggedCut) {
  Boot();
  Install(1, BaseContent());
  Publish(1, BaseContent());
  // "<html>" is 6 characters long, so the whole text comes to exactly 100000 bytes, the length
  // that the log line must give.
  const std::string text = "<html>" + std::string(100000 - 6, 'x');
  Queue(ManifestPath(), {text});

  auto run = StartUpdate();
  ASSERT_TRUE(TickUntil([&] { return !run->errors.empty(); }));
  const std::string expected = text.substr(0, 512) + "... (100000 bytes in all)";
  EXPECT_TRUE(log_.Contains(LogLevel::Error, expected));
  // The cut text with its suffix takes 512 + 25 = 537 characters, which leaves 486 for the rest of
  // the message. A line holding the whole reply would fail here.
  for (const std::string& line : log_.Lines(LogLevel::Error)) EXPECT_LT(line.size(), 1024u);
  run->retry = true;
  ASSERT_TRUE(Finish(*run));
}

TEST_F(AssetBundleUpdateTest, ADependencyWithoutAnEntryIsReportedAtTheGateWithoutACrash) {
  Boot();
  UpdateManifest local = Install(1, BaseContent());
  UpdateManifest broken;
  broken.Version = 1;
  // Items is optional and starts out absent; it needs a value before entries can be inserted.
  broken.Items.emplace();
  for (const auto& [name, item] : *local.Items)
    if (name != "text_p") broken.Items->insert_or_assign(name, item);
  std::string text = broken.ToJson();
  // Replaces the list alone. The packaged bundles still say that scripts_p depends on text_p, and
  // that dependency now has no entry to take a hash or size from.
  test::WriteFile(package() / "UpdateManifest.txt", std::vector<std::uint8_t>(text.begin(), text.end()));
  Publish(1, BaseContent());

  auto run = StartUpdate();
  ASSERT_TRUE(TickUntil([&] { return !run->errors.empty(); }));
  Idle(10);
  EXPECT_EQ(run->errors, std::vector<std::string>{"text_p, a dependency of scripts_p, has no entry in the update manifest"});
  EXPECT_FALSE(HUResources::Contains("scripts_p"));
  run->retry = true;
  // The package has not changed, so the retry fails in the same way. The run reports a second time
  // and goes on waiting instead of ending.
  ASSERT_TRUE(TickUntil([&] { return run->errors.size() == 2; }));
  EXPECT_FALSE(*run->ended);
  EXPECT_TRUE(StoredVersion().empty());
}

TEST_F(AssetBundleUpdateTest, ABundleCacheWithoutAFolderIsReportedUntilItHasOne) {
  // A plain file with the folder's name keeps the folder from being made.
  test::WriteFile(dir_ / "data" / "BundleCache", {'x'});
  Boot();
  EXPECT_EQ(AssetBundleUpdate::GetCache(), std::nullopt);
  Install(1, BaseContent());
  Publish(1, BaseContent());

  auto run = StartUpdate();
  ASSERT_TRUE(TickUntil([&] { return !run->errors.empty(); }));
  Idle(5);
  EXPECT_EQ(run->errors, std::vector<std::string>{"the bundle cache has no folder"});

  std::filesystem::remove(dir_ / "data" / "BundleCache");
  // The retry looks for the folder again, so removing the file is enough and no second Boot is
  // needed.
  run->retry = true;
  ASSERT_TRUE(Finish(*run));
  EXPECT_EQ(AssetBundleUpdate::GetCache(), (dir_ / "data" / "BundleCache").string());
  EXPECT_EQ(Registered(), Notes(BaseContent()));
}

// Size queries do not wait at the gate: a failure is reported and the same HEAD request sent again
// at once. The sizes come back in the order of the items, with no gap where the failure was.
TEST_F(AssetBundleUpdateTest, PackageSizeAsksTheServersBundleFolderAndRepeatsAFailureAtOnce) {
  Boot();
  UpdateManifest remote = Publish(1, BaseContent());
  Queue(BundlePath("scripts_p"), {"500"});
  AssetBundleUpdate updater(base(), package().string());
  updater.SetTryContinue([] { return false; });  // a closed gate does not hold size queries
  std::vector<UpdateItem> items;
  std::vector<std::int64_t> expected;
  for (const auto& [name, item] : *remote.Items) {
    items.push_back(item);
    expected.push_back(item.Size);
  }
  // Optional, so that a callback that was never called differs from one that delivered an empty
  // list.
  std::optional<std::vector<std::int64_t>> sizes;
  std::vector<std::string> errors;
  // Begin returns a pointer to the flag that is set when the routine ends. The callbacks hold
  // references to local variables, so the test waits for that flag before it reads them.
  bool* ended = Begin(updater.PackageSize(
      items, [&](std::vector<std::int64_t> s) { sizes = std::move(s); },
      [&](const std::string& e) { errors.push_back(e); }));
  ASSERT_TRUE(TickUntil([&] { return *ended; }));
  EXPECT_EQ(sizes, expected);
  EXPECT_EQ(errors, std::vector<std::string>{"scripts_p 获取文件大小失败"});
  // One request that failed and its repetition; text_p below needed only one.
  EXPECT_EQ(Hits("HEAD " + BundlePath("scripts_p")), 2);
  EXPECT_EQ(Hits("HEAD " + BundlePath("text_p")), 1);
}

TEST_F(AssetBundleUpdateTest, LoadAssetBundleHandsNoBundleForOneRegisteredAlready) {
  Boot();
  UpdateManifest remote = Publish(1, BaseContent());
  AssetBundleUpdate updater(base(), package().string());
  std::vector<std::shared_ptr<AssetBundle>> got;
  auto keep = [&](std::shared_ptr<AssetBundle> b) { got.push_back(std::move(b)); };
  // The package folder is empty: the bundle comes from the server, silently.
  bool* first = Begin(updater.LoadAssetBundle(package().string(), "text_p", *remote.Items, keep, nullptr));
  ASSERT_TRUE(TickUntil([&] { return *first; }));
  // The callback runs this time too, but with a null pointer. A caller must read that as
  // "registered already", not as a failed load.
  bool* second = Begin(updater.LoadAssetBundle(package().string(), "text_p", *remote.Items, keep, nullptr));
  ASSERT_TRUE(TickUntil([&] { return *second; }));
  ASSERT_EQ(got.size(), 2u);
  EXPECT_TRUE(got[0]);
  EXPECT_FALSE(got[1]);
  EXPECT_EQ(Fetched(), std::vector<std::string>{"text_p"});
  EXPECT_TRUE(HUResources::Contains("text_p"));
}

}  // namespace
}  // namespace vexora

namespace vexora {
namespace {

class SignedContent : public test::UpdaterFixture {
 protected:
  // The path as the server sees it, without a host, for counting requests. The signature lies
  // beside UpdateManifest.txt.
  std::string SignaturePath() const { return std::string("/download/kvnp/") + kAppVersion + "/Android/UpdateManifest.sig"; }
};

TEST_F(SignedContent, LoadsOnEveryPathAndTheCachedManifestKeepsItsSignature) {
  // Comes before Publish so that the server's build gets its UpdateManifest.sig.
  SignContent();
  Install(1, BaseContent());
  Publish(2, kScripts2);
  Boot();

  auto first = StartUpdate();
  ASSERT_TRUE(Finish(*first));
  EXPECT_TRUE(first->errors.empty()) << first->errors.front();
  EXPECT_EQ(PathLines(), (std::vector<std::string>{"Load From Remote", "local cache", "local cache"}));
  EXPECT_EQ(Fetched(), std::vector<std::string>{"scripts_p"});
  EXPECT_EQ(Registered(), Notes(kScripts2));
  EXPECT_EQ(UpdateManifest::FromJson(StoredVersion())->Version, 2);
  EXPECT_EQ(Hits("GET " + SignaturePath()), 1);

  log_.Clear();
  auto second = StartUpdate();
  ASSERT_TRUE(Finish(*second));
  EXPECT_TRUE(second->errors.empty()) << second->errors.front();
  // The second start raises no error with signing still on, so the stored manifest passes its
  // check as well.
  EXPECT_EQ(PathLines(), std::vector<std::string>{"Load From Cache"});
  EXPECT_EQ(Registered(), Notes(kScripts2));
}

// The counterpart of the test above: without SignContent the start does not even request the
// signature, so a server that has none works.
TEST_F(SignedContent, WithoutTheSettingNoSignatureIsAskedFor) {
  Install(1, BaseContent());
  Publish(1, BaseContent());
  Boot();
  auto run = StartUpdate();
  ASSERT_TRUE(Finish(*run));
  EXPECT_TRUE(run->errors.empty());
  EXPECT_EQ(Hits("GET " + SignaturePath()), 0);
}

// A published manifest that its signature does not vouch for: refused,
// reported, fetched again at the gate, never cached; once the server
// publishes a good signature the start goes on.
struct Forgery {
  const char* name;
  // Runs on the server's folder after Publish and before the start, so it alters a build that was
  // complete and correctly signed.
  std::function<void(const std::filesystem::path& folder)> spoil;
  // A part of the expected error text; it shows that the manifest was refused at the intended
  // check and not at some other one.
  const char* reason;
};
void PrintTo(const Forgery& f, std::ostream* os) { *os << f.name; }

class ForgedManifest : public SignedContent, public ::testing::WithParamInterface<Forgery> {};

TEST_P(ForgedManifest, IsRefusedAtTheGateAndNeverCached) {
  SignContent();
  Install(1, BaseContent());
  Publish(1, BaseContent());
  GetParam().spoil(serverFolder());
  Boot();

  auto run = StartUpdate();
  ASSERT_TRUE(TickUntil([&] { return !run->errors.empty(); }));
  Idle(10);
  ASSERT_EQ(run->errors.size(), 1u);
  EXPECT_NE(run->errors[0].find("is not a usable update manifest"), std::string::npos) << run->errors[0];
  EXPECT_NE(run->errors[0].find(GetParam().reason), std::string::npos) << run->errors[0];
  // The manifest is checked before its list is acted on, so no bundle has been requested at this
  // point.
  EXPECT_TRUE(Fetched().empty());
  EXPECT_TRUE(StoredVersion().empty());

  // Writes the manifest and its signature anew over the spoiled ones. The retry fetches both, so
  // the same run can go on.
  Publish(1, BaseContent());
  run->retry = true;
  ASSERT_TRUE(Finish(*run));
  EXPECT_EQ(run->errors.size(), 1u);
  EXPECT_EQ(Registered(), Notes(BaseContent()));
  EXPECT_EQ(UpdateManifest::FromJson(StoredVersion())->Version, 1);
}

void Rewrite(const std::filesystem::path& file, const std::string& text) {
  test::WriteFile(file, std::vector<std::uint8_t>(text.begin(), text.end()));
}
std::string ReadAll(const std::filesystem::path& file) {
  std::vector<std::uint8_t> bytes = test::ReadFile(file);
  return std::string(bytes.begin(), bytes.end());
}

INSTANTIATE_TEST_SUITE_P(
    Start, ForgedManifest,
    ::testing::Values(
        Forgery{"Unsigned", [](const std::filesystem::path& f) { std::filesystem::remove(f / "UpdateManifest.sig"); },
                "UpdateManifest.sig cannot be fetched"},
        Forgery{"SignedByAnotherKey",
                [](const std::filesystem::path& f) {
                  auto other = *Ed25519::GenerateKeyPair();
                  auto text = ReadAll(f / "UpdateManifest.txt");
                  // The signature is sound in itself and made over the unchanged manifest; only
                  // the key differs.
                  Rewrite(f / "UpdateManifest.sig", *ContentSignature::Create(other.privateKey, text, {}));
                },
                "does not verify with the content signing key"},
        Forgery{"ManifestChangedAfterSigning",
                [](const std::filesystem::path& f) {
                  std::string text = ReadAll(f / "UpdateManifest.txt");
                  // The text replaced is 11 characters long, as is its replacement. The signature
                  // file stays untouched and still verifies, so the mismatch has to be found by
                  // comparing the manifest with what was signed.
                  text.replace(text.find("\"Version\":1"), 11, "\"Version\":9");
                  Rewrite(f / "UpdateManifest.txt", text);
                },
                "does not match its content signature"},
        Forgery{"SignatureLinesEdited",
                [](const std::filesystem::path& f) {
                  std::string sig = ReadAll(f / "UpdateManifest.sig");
                  // The opposite case: the manifest is untouched, but a bundle line is added above
                  // the signature line. The signature covers those lines, so it no longer
                  // verifies.
                  sig.insert(sig.find("signature "), "bundle " + std::string(64, '0') + " extra_p\n");
                  Rewrite(f / "UpdateManifest.sig", sig);
                },
                "does not verify"}),
    [](const ::testing::TestParamInfo<Forgery>& row) { return std::string(row.param.name); });

TEST_F(SignedContent, ABundleThatIsNotTheSignedFileIsRefusedReportedAndNeverCached) {
  SignContent();
  Install(1, BaseContent());
  // The server's scripts_p matches the manifest's hash and CRC (as a forged
  // bundle with a colliding checksum would), but not the signed digest.
  UpdateManifest remote = test::WriteBuild(serverFolder(), 2, kScripts2, signingKey(), {{"scripts_p", {'x'}}});
  Boot();

  auto run = StartUpdate();
  ASSERT_TRUE(TickUntil([&] { return !run->errors.empty(); }));
  Idle(10);
  ASSERT_EQ(run->errors.size(), 1u);
  // The manifest itself passed its check, so this error comes only after the bundle has arrived
  // and been compared with its signed digest.
  EXPECT_EQ(run->errors[0], "scripts_p does not match the content signature");
  EXPECT_FALSE(HUResources::Contains("scripts_p"));
  EXPECT_FALSE(cache().IsCached("scripts_p", remote.Items->find("scripts_p")->GetHash()));
  EXPECT_TRUE(StoredVersion().empty());

  // Each retry at the gate refuses it again; nothing is ever stored.
  run->retry = true;
  // The server still holds the same file, so the second attempt must end in a second report and
  // not in acceptance.
  ASSERT_TRUE(TickUntil([&] { return run->errors.size() == 2; }));
  EXPECT_FALSE(*run->ended);
  EXPECT_TRUE(StoredVersion().empty());
  EXPECT_FALSE(cache().IsCached("scripts_p", remote.Items->find("scripts_p")->GetHash()));
}

}  // namespace
}  // namespace vexora
