/*
 * Checks the on-disk bundle cache: versions kept by name and hash, names refused before they act
 * as paths, a folder that can only be made later, and writes cut off by a kill. Results are
 * compared with the real file tree as well as with the cache's own answers. For the crash cases a
 * forked child stores a bundle and a hook kills it at a chosen step; the parent then opens the
 * folder anew. The step is passed in a global set before the fork, which the child inherits.
 */
#include "vexora/assets/BundleCache.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/detail/CacheWriteHook.h"
#include "support/BundleFixtures.h"
#include "vexora/core/LogCapture.h"
#include "vexora_test/TempDir.h"

namespace vexora {
namespace {

namespace fs = std::filesystem;
using detail::CacheWriteStep;

const Hash128 kOld = Hash128::Parse("11111111111111111111111111111111");
const Hash128 kNew = Hash128::Parse("22222222222222222222222222222222");

std::vector<std::uint8_t> Bytes(std::size_t size, std::uint8_t seed) {
  std::vector<std::uint8_t> out(size);
  // Each byte is (seed + 7i) mod 256: seed 1 gives 1, 8, 15 and so on. Two different seeds differ
  // at every position, so contents taken from the wrong version cannot match.
  for (std::size_t i = 0; i < size; ++i) out[i] = static_cast<std::uint8_t>(seed + i * 7);
  return out;
}

// Every file below a folder, relative to it.
std::vector<std::string> Tree(const fs::path& root) {
  std::vector<std::string> files;
  // The iterator yields folders too, which is why the expected lists also name ui_p and font_p.
  // Its order is unspecified, hence the sort.
  for (const auto& e : fs::recursive_directory_iterator(root)) files.push_back(fs::relative(e.path(), root).string());
  std::sort(files.begin(), files.end());
  return files;
}

TEST(BundleCache, StoresVersionsByNameAndHash) {
  test::TempDir dir;
  BundleCache cache(dir / "BundleCache");
  ASSERT_TRUE(cache.ready());
  EXPECT_EQ(cache.GetAllCachePaths(), std::vector<fs::path>{dir / "BundleCache"});
  EXPECT_FALSE(cache.IsCached("ui_p", kOld));

  auto oldBytes = Bytes(1000, 1);
  auto newBytes = Bytes(3000, 2);
  ASSERT_TRUE(cache.Store("ui_p", kOld, oldBytes));
  ASSERT_TRUE(cache.Store("ui_p", kNew, newBytes));
  ASSERT_TRUE(cache.Store("font_p", kOld, oldBytes));
  EXPECT_TRUE(cache.IsCached("ui_p", kOld));
  EXPECT_TRUE(cache.IsCached("ui_p", kNew));
  // Cache names are case-sensitive, unlike asset paths inside a bundle.
  EXPECT_FALSE(cache.IsCached("UI_P", kOld));
  EXPECT_EQ(test::ReadFile(*cache.GetCachedPath("ui_p", kNew)), newBytes);
  EXPECT_EQ(cache.GetCachedVersions("ui_p"), (std::vector<Hash128>{kOld, kNew}));
  EXPECT_EQ(Tree(cache.folder()), (std::vector<std::string>{"font_p", "font_p/11111111111111111111111111111111.bundle",
                                                            "ui_p", "ui_p/11111111111111111111111111111111.bundle",
                                                            "ui_p/22222222222222222222222222222222.bundle"}));

  ASSERT_TRUE(cache.ClearOtherCachedVersions("ui_p", kNew));
  EXPECT_EQ(cache.GetCachedVersions("ui_p"), std::vector<Hash128>{kNew});
  EXPECT_TRUE(cache.IsCached("font_p", kOld));
  // Keeping a version that is not there leaves nothing.
  ASSERT_TRUE(cache.ClearOtherCachedVersions("font_p", kNew));
  EXPECT_FALSE(fs::exists(cache.folder() / "font_p"));
  // A name with nothing stored counts as success, as there is nothing to clear.
  EXPECT_TRUE(cache.ClearOtherCachedVersions("never_p", kNew));

  ASSERT_TRUE(cache.ClearCache());
  EXPECT_TRUE(fs::is_directory(cache.folder()));
  EXPECT_TRUE(Tree(cache.folder()).empty());
  // A default-constructed hash does not name a version, so nothing can be stored under it.
  EXPECT_FALSE(cache.Store("ui_p", Hash128(), oldBytes));
}

TEST(BundleCache, RefusesUnsafeNamesAndNeverUsesThemAsPaths) {
  test::TempDir dir;
  fs::create_directories(dir / "data" / "BundleCache");
  // This neighbour of the cache folder is what "../settings.db" would hit; the tree comparison
  // starts one level above it.
  test::WriteFile(dir / "data" / "settings.db", {1, 2, 3});
  BundleCache cache(dir / "data" / "BundleCache");
  ASSERT_TRUE(cache.Store("ok_p", kOld, Bytes(10, 0)));
  const auto before = Tree(dir.path());
  // The explicit length of 5 keeps the NUL and the x after it; without it the string would end as
  // "nul", which has nothing wrong with it.
  const std::vector<std::string> names = {"",         ".",         "..",           "../settings.db", "a/b",
                                          "a\\b",     "/abs",      "x\n",          "tab\there",      std::string("nul\0x", 5),
                                          "\x7f"};
  auto bytes = Bytes(10, 1);
  for (const std::string& name : names) {
    SCOPED_TRACE(::testing::PrintToString(name));
    EXPECT_FALSE(BundleCache::IsSafeName(name));
    // A new capture for each name, so the count below belongs to the seven cache calls of this
    // round, with the refused store first.
    LogCapture log;
    EXPECT_FALSE(cache.Store(name, kNew, bytes));
    EXPECT_FALSE(cache.IsCached(name, kOld));
    EXPECT_FALSE(cache.GetCachedPath(name, kOld));
    EXPECT_TRUE(cache.GetCachedVersions(name).empty());
    EXPECT_FALSE(cache.Remove(name, kOld));
    EXPECT_FALSE(cache.ClearOtherCachedVersions(name, kOld));
    EXPECT_FALSE(cache.ClearAllCachedVersions(name));
    auto errors = log.Lines(LogLevel::Error);
    ASSERT_EQ(errors.size(), 7u);
    EXPECT_NE(errors[0].find("store refused for bundle name"), std::string::npos) << errors[0];
    EXPECT_EQ(Tree(dir.path()), before);
  }
  // Only the exact names "." and ".." are special: three dots, a leading dot and non-ASCII letters
  // are accepted.
  for (const char* fine : {"scripts_p", "prefab_p", "AssetBundles", "名字_p", "a.b", "...", ".hidden"})
    EXPECT_TRUE(BundleCache::IsSafeName(fine)) << fine;
  EXPECT_TRUE(cache.IsCached("ok_p", kOld));
}

TEST(BundleCache, IsNotReadyWhileItsFolderCannotBeMade) {
  test::TempDir dir;
  // An ordinary file where the parent folder should be makes creating the cache folder fail.
  test::WriteFile(dir / "blocker", {1});
  LogCapture log;
  BundleCache cache(dir / "blocker" / "BundleCache");
  EXPECT_FALSE(cache.ready());
  EXPECT_TRUE(cache.GetAllCachePaths().empty());
  EXPECT_FALSE(cache.Store("ui_p", kOld, Bytes(4, 0)));
  EXPECT_FALSE(log.Lines(LogLevel::Error).empty());
  fs::remove(dir / "blocker");
  // The same object recovers once the obstacle is gone, so its readiness is not fixed at
  // construction.
  EXPECT_TRUE(cache.ready());
  EXPECT_TRUE(cache.Store("ui_p", kOld, Bytes(4, 0)));
}

CacheWriteStep g_killAt;

void KillAt(CacheWriteStep step) {
  // SIGKILL cannot be caught, so no destructor or cleanup code runs in the child and the files
  // stay just as that step left them.
  if (step == g_killAt) ::raise(SIGKILL);
}

// A child process stores a new version and is killed after one step of the
// write; the parent then opens the cache as the next start would.
class BundleCacheCrash : public ::testing::TestWithParam<CacheWriteStep> {};

TEST_P(BundleCacheCrash, LeavesTheOldStateOrTheNewNeverATornBundle) {
  test::TempDir dir;
  const fs::path folder = dir / "BundleCache";
  const auto oldBytes = Bytes(64 * 1024, 3);
  const auto newBytes = Bytes(256 * 1024, 9);
  {
    BundleCache cache(folder);
    // The cache goes out of scope before the fork, so the child opens its own and inherits no live
    // one.
    ASSERT_TRUE(cache.Store("ui_p", kOld, oldBytes));
  }
  g_killAt = GetParam();
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child must never leave this block: running on would repeat the parent's checks and remove
  // the shared temporary folder in its destructor.
  if (child == 0) {
    detail::SetCacheWriteHook(KillAt);
    BundleCache cache(folder);
    cache.Store("ui_p", kNew, newBytes);
    // Takes the child through folder syncing as well, the last step in the list, before it gives
    // up with exit code 3.
    cache.SyncFolders();
    ::_exit(3);  // the hook did not fire
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // Proves that the hook fired; a child that finished its write exits normally and is reported
  // here.
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

  BundleCache reopened(folder);
  EXPECT_EQ(test::ReadFile(*reopened.GetCachedPath("ui_p", kOld)), oldBytes);
  // Relies on the enumerators being declared in the order of the write: from the rename on, the
  // new version has its final name and must be complete, and before that it must be absent.
  bool renamed = GetParam() >= CacheWriteStep::Renamed;
  EXPECT_EQ(reopened.IsCached("ui_p", kNew), renamed);
  if (renamed) {
    EXPECT_EQ(test::ReadFile(*reopened.GetCachedPath("ui_p", kNew)), newBytes);
  }
  // The killed write's temporary file is gone.
  for (const std::string& file : Tree(folder)) EXPECT_EQ(file.find(".tmp-"), std::string::npos) << file;
  // And the cache works as before.
  EXPECT_TRUE(reopened.Store("ui_p", kNew, newBytes));
  EXPECT_EQ(test::ReadFile(*reopened.GetCachedPath("ui_p", kNew)), newBytes);
}

const char* StepName(CacheWriteStep step) {
  switch (step) {
    case CacheWriteStep::TempCreated: return "TempCreated";
    case CacheWriteStep::PartWritten: return "PartWritten";
    case CacheWriteStep::Written: return "Written";
    case CacheWriteStep::Synced: return "Synced";
    case CacheWriteStep::Renamed: return "Renamed";
    case CacheWriteStep::FolderSynced: return "FolderSynced";
  }
  return "?";
}

}  // namespace

namespace detail {
// Test listings show the step's name, not its bytes.
void PrintTo(CacheWriteStep step, std::ostream* os);
}  // namespace detail

namespace {

INSTANTIATE_TEST_SUITE_P(EachStep, BundleCacheCrash,
                         ::testing::Values(CacheWriteStep::TempCreated, CacheWriteStep::PartWritten,
                                           CacheWriteStep::Written, CacheWriteStep::Synced, CacheWriteStep::Renamed,
                                           CacheWriteStep::FolderSynced),
                         [](const auto& test) { return std::string(StepName(test.param)); });

}  // namespace

// Has to be in CacheWriteStep's own namespace, where GoogleTest finds it by argument-dependent
// lookup. The declaration comes before the suite is instantiated, which is why the unnamed
// namespace is closed and reopened above.
void detail::PrintTo(CacheWriteStep step, std::ostream* os) { *os << StepName(step); }

}  // namespace vexora
