/*
 * Tests the key-value settings store against real database files in a temporary folder. A typical
 * test writes through one store, lets it go out of scope or die with its process, then opens a
 * second store on the same path and reads back, so what is checked is what reached the disk. The
 * remaining tests give the store a path it cannot open or a file that is no database, and compare
 * both its answers and the error lines caught by LogCapture.
 */
#include "vexora/assets/SettingsStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "vexora/core/LogCapture.h"
#include "vexora_test/TempDir.h"

namespace vexora {
namespace {

// Reads the raw bytes, for looking at a database file behind the store's back; a file that cannot
// be opened gives an empty string.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class SettingsStoreTest : public ::testing::Test {
 protected:
  test::TempDir dir_;
  // Built from dir_, so it must stay declared after it; members initialise in declaration order,
  // and each test gets a fresh fixture and so a new folder.
  std::filesystem::path db_ = dir_ / "settings.db";
};

TEST_F(SettingsStoreTest, ValuesPersistAcrossReopen) {
  {
    SettingsStore store(db_);
    ASSERT_TRUE(store.isOpen());
    EXPECT_EQ(store.GetString("Version", "none"), "none");
    EXPECT_FALSE(store.HasKey("Version"));
    EXPECT_TRUE(store.SetString("Version", "1"));
    EXPECT_TRUE(store.SetString("Version", "2"));
    EXPECT_TRUE(store.SetString("gone", "x"));
    EXPECT_TRUE(store.DeleteKey("gone"));
    EXPECT_TRUE(store.DeleteKey("never there"));
    EXPECT_TRUE(store.SetString("empty", ""));
  }
  // Byte 18 of the header is 2 in a write-ahead-log database.
  ASSERT_GE(ReadFile(db_).size(), 20u);
  EXPECT_EQ(ReadFile(db_)[18], 2);

  SettingsStore store(db_);
  EXPECT_EQ(store.GetString("Version"), "2");
  EXPECT_FALSE(store.HasKey("gone"));
  EXPECT_EQ(store.GetString("gone", "default"), "default");
  EXPECT_TRUE(store.HasKey("empty")) << "an empty value is still a value";
  EXPECT_EQ(store.GetString("empty", "default"), "");

  EXPECT_TRUE(store.DeleteAll());
  EXPECT_FALSE(store.HasKey("Version"));
  EXPECT_TRUE(store.SetString("after", "ok")) << "the store stays usable after DeleteAll";
  // A second store opens the file while the first is still open and must already see the new key.
  EXPECT_EQ(SettingsStore(db_).GetString("after"), "ok");
}

TEST_F(SettingsStoreTest, KeysAndValuesAreKeptVerbatim) {
  const std::vector<std::pair<std::string, std::string>> entries = {
      {"it's", "don't"},
      {"'; DROP TABLE settings; --", "\"); DELETE FROM settings; --"},
      {"%", "_"},
      {"%_*?", "LIKE"},
      {"a\\b", "c\\d"},
      {"", "empty key"},
      {"line\nbreak", "tab\there"},
      {"玩家名称", "张三（测试）"},
      {"Version", R"({"Version":3,"Items":[{"Name":"scripts_p","Hash":"00ff","CRC":1,"Size":2}]})"},
  };
  {
    SettingsStore store(db_);
    for (const auto& [key, value] : entries) ASSERT_TRUE(store.SetString(key, value)) << key;
    // As a LIKE pattern, % would match every key; the loop below shows that the others, such as
    // %_*?, survive.
    ASSERT_TRUE(store.DeleteKey("%")) << "deleting one key touches no look-alike";
  }
  SettingsStore store(db_);
  for (const auto& [key, value] : entries) {
    SCOPED_TRACE(key);
    if (key == "%") {
      EXPECT_FALSE(store.HasKey(key));
      continue;
    }
    EXPECT_TRUE(store.HasKey(key));
    EXPECT_EQ(store.GetString(key), value);
  }
  EXPECT_FALSE(store.HasKey("IT'S")) << "keys are case-sensitive";
}

// A writer that dies right after its last call returned has lost nothing.
TEST_F(SettingsStoreTest, KilledWriterLosesNothing) {
  constexpr int kKeys = 50;
  for (bool kill : {false, true}) {
    SCOPED_TRACE(kill ? "SIGKILL" : "_exit");
    // Clears the first pass's database, so the keys read below were written by this pass's child.
    std::filesystem::remove(db_);
    // The parent holds no open store here: a database connection must not be carried across a
    // fork.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      SettingsStore store(db_);
      for (int i = 0; i < kKeys; ++i)
        if (!store.SetString("key" + std::to_string(i), "值" + std::to_string(i))) ::_exit(2);
      // Neither ending runs the store's destructor, so nothing gets a chance to flush or close the
      // database; exit code 2 above marks a failed write and fails the parent's status check.
      if (kill) ::raise(SIGKILL);
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    if (kill) {
      ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
      // Must be looked at before the parent opens the store, because closing the last connection
      // merges the log and removes it.
      EXPECT_TRUE(std::filesystem::exists(dir_ / "settings.db-wal")) << "the writes sit in the log, not yet merged";
    } else {
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    SettingsStore store(db_);
    for (int i = 0; i < kKeys; ++i) EXPECT_EQ(store.GetString("key" + std::to_string(i)), "值" + std::to_string(i));
  }
}

TEST_F(SettingsStoreTest, UnopenableDatabaseIsLoggedAndHarmless) {
  std::ofstream(dir_ / "plain.txt") << "not a folder";
  struct Case {
    std::filesystem::path path;
    std::string reason;
  };
  // In turn: the parent is a regular file, the parent does not exist, and the path is itself a
  // folder.
  const Case cases[] = {
      {dir_ / "plain.txt" / "settings.db", "unable to open database file"},
      {dir_ / "no such folder" / "settings.db", "unable to open database file"},
      {dir_.path(), "unable to open database file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.string());
    // Capture starts before the store is constructed, since opening is what logs the one error;
    // the refused calls after it add none.
    LogCapture log;
    SettingsStore store(c.path);
    EXPECT_FALSE(store.isOpen());
    EXPECT_EQ(store.GetString("Version", "fallback"), "fallback");
    EXPECT_FALSE(store.HasKey("Version"));
    EXPECT_FALSE(store.SetString("Version", "1"));
    EXPECT_FALSE(store.DeleteKey("Version"));
    EXPECT_FALSE(store.DeleteAll());

    const auto errors = log.Lines(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u) << "logged once, when opened";
    const std::string prefix = "Settings store: cannot open '" + c.path.string() + "': " + c.reason;
    EXPECT_EQ(errors[0].substr(0, prefix.size()), prefix) << errors[0];
  }
}

TEST_F(SettingsStoreTest, AFileThatIsNotADatabaseIsKeptAsideAndTheStoreStartsAnew) {
  const std::string garbage(4096, 'x');
  std::ofstream(db_, std::ios::binary) << garbage;
  std::ofstream(db_.string() + "-wal", std::ios::binary) << "stale journal";
  {
    LogCapture log;
    SettingsStore store(db_);
    ASSERT_TRUE(store.isOpen());
    EXPECT_EQ(store.GetString("Version", "fallback"), "fallback");
    EXPECT_TRUE(store.SetString("Version", "1"));

    // Exactly the damaged file and its journal, moved under one new name.
    std::vector<std::filesystem::path> kept;
    for (const auto& e : std::filesystem::directory_iterator(dir_.path()))
      if (e.path().filename().string().starts_with("settings.db.damaged-")) kept.push_back(e.path());
    // Directory order is unspecified; sorting puts the database ahead of its journal, because a
    // name sorts before the same name with -wal added.
    std::sort(kept.begin(), kept.end());
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(ReadFile(kept[0]), garbage);
    EXPECT_EQ(kept[1].string(), kept[0].string() + "-wal");
    EXPECT_EQ(ReadFile(kept[1]), "stale journal");

    const auto errors = log.Lines(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("'" + db_.string() + "' is damaged (file is not a database)"), std::string::npos)
        << errors[0];
    EXPECT_NE(errors[0].find("kept as '" + kept[0].string() + "'"), std::string::npos) << errors[0];
  }
  // The new store is a database like any other: nothing more is logged.
  LogCapture log;
  SettingsStore reopened(db_);
  EXPECT_EQ(reopened.GetString("Version"), "1");
  EXPECT_TRUE(log.Lines(LogLevel::Error).empty());
}

}  // namespace
}  // namespace vexora
