/*
 * Checks the typed helpers that decode cached bytes, read JSON files and write them in the data
 * folder. The tests fill the shared cache or the folder by hand, call a helper, then compare the
 * value, the raw bytes, the log lines and the files left behind. Malformed JSON gives a default
 * value and one error line, whereas file trouble and paths that leave the folder throw. The
 * fixture empties the cache around each test, so entries do not carry over.
 */
#include "vexora/services/UtilsExtendServicesJson.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "ServicesFixture.h"

namespace vexora {
namespace {

using namespace UtilsExtend;
namespace fs = std::filesystem;

// The member defaults matter: a failed or missing read is expected to equal a fresh Save.
struct Save {
  std::string name;
  int level = 0;
  bool operator==(const Save&) const = default;
};
// The order here is the order of the fields in the written JSON.
VEXORA_JSON_FIELDS(Save, name, level)

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

class ServicesJsonTest : public test::ServicesFixture {
 protected:
  // Names in the data folder other than the files a test made itself.
  std::vector<std::string> Leftovers(const std::vector<std::string>& expected) const {
    std::vector<std::string> extra;
    for (const auto& entry : fs::recursive_directory_iterator(dir_ / "data")) {
      // Folders are listed too, so a test must expect both notes and notes/note.txt.
      const std::string name = fs::relative(entry.path(), dir_ / "data").generic_string();
      if (std::find(expected.begin(), expected.end(), name) == expected.end()) extra.push_back(name);
    }
    return extra;
  }
};

TEST_F(ServicesJsonTest, GetFileDataReadsCachedBytesAsTextOrJson) {
  fileDataCache["cfg.json"] = Bytes(R"({"name":"张三","level":3})");
  fileDataCache["bad.json"] = Bytes("{\"name\":");
  // A lone E9 byte is é in Latin-1 but incomplete in UTF-8, so it is read as the replacement
  // character U+FFFD, the bytes EF BF BD.
  fileDataCache["latin.txt"] = Bytes("caf\xE9");

  EXPECT_EQ(GetFileData<Save>("cfg.json"), (Save{"张三", 3}));
  // A string request returns the cached text itself, without parsing it; FileDecoder, by contrast,
  // parses a string as JSON.
  EXPECT_EQ(GetFileData<std::string>("cfg.json"), R"({"name":"张三","level":3})");
  EXPECT_EQ(GetFileData<std::string>("latin.txt"), "caf\xEF\xBF\xBD") << "read as UTF-8";
  EXPECT_EQ(GetFileData<std::optional<Save>>("cfg.json"), (Save{"张三", 3}));
  EXPECT_TRUE(log_.Lines().empty());

  // Nothing cached: the default value, quietly.
  EXPECT_EQ(GetFileData<Save>("never.json"), Save{});
  EXPECT_EQ(GetFileData<std::string>("never.json"), "");
  EXPECT_TRUE(log_.Lines().empty());

  // Cached but not JSON of the type: DecodeJson's one error line.
  EXPECT_EQ(GetFileData<Save>("bad.json"), Save{});
  // Guards the index on the next line, which would be out of range if no error had been logged.
  ASSERT_EQ(log_.Lines(LogLevel::Error).size(), 1u);
  EXPECT_TRUE(log_.Lines(LogLevel::Error)[0].ends_with("{\"name\":"));
}

TEST_F(ServicesJsonTest, WriterDecoderWritesWhatFileDecoderReads) {
  // Made beforehand because WriterDecoder does not create folders.
  fs::create_directories(DataFile("notes"));
  WriterDecoder("save.json", Save{"李四", 9});
  EXPECT_EQ(ReadDataFile("save.json"), R"({"name":"李四","level":9})") << "UTF-8, no BOM, fields in order";
  EXPECT_EQ(FileDecoder<Save>("save.json"), (Save{"李四", 9}));
  EXPECT_EQ(log_.Lines(), std::vector<std::string>{"save.json写入成功!!"});
  EXPECT_EQ(log_.Entries()[0].level, LogLevel::Info);

  // Written without JSON quotes, so the check reads the raw file and does not go through
  // FileDecoder.
  WriterDecoder("notes/note.txt", "纯文本, not JSON");
  EXPECT_EQ(ReadDataFile("notes/note.txt"), "纯文本, not JSON") << "a text is written as it is";
  EXPECT_TRUE(Leftovers({"save.json", "notes", "notes/note.txt"}).empty());
}

TEST_F(ServicesJsonTest, AShorterTextReplacesALongerFileWhole) {
  WriteDataFile("save.json", R"({"level":1,"name":"a much longer name than the next one"})");
  ::chmod(DataFile("save.json").c_str(), 0640);
  WriterDecoder("save.json", Save{"短", 2});
  EXPECT_EQ(ReadDataFile("save.json"), R"({"name":"短","level":2})") << "no old tail behind the new text";
  EXPECT_EQ(FileDecoder<Save>("save.json"), (Save{"短", 2}));
  // The mode 0640 set above must carry over to the new content: read and write for the owner, read
  // for the group.
  EXPECT_EQ(fs::status(DataFile("save.json")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_TRUE(Leftovers({"save.json"}).empty()) << "no temporary file stays behind";
}

TEST_F(ServicesJsonTest, WriterDecoderRaisesAndLeavesEverythingAsItWas) {
  WriteDataFile("keep/old.json", "old");
  struct Case {
    const char* path;
    bool outside;
  };
  // A path that leaves the data folder raises invalid_argument; one that stays inside but cannot
  // be written raises filesystem_error. The path keep/../../escape.json begins inside and still
  // climbs out, so looking at its start is not enough.
  const Case cases[] = {
      {"missing/save.json", false},  // the folder must exist
      {"keep", false},               // a folder is in the way
      {"../escape.json", true},
      {"keep/../../escape.json", true},
      {"/tmp/vexora-absolute.json", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    if (c.outside) {
      EXPECT_THROW(WriterDecoder(c.path, Save{}), std::invalid_argument);
    } else {
      EXPECT_THROW(WriterDecoder(c.path, Save{}), fs::filesystem_error);
    }
  }
  // This is where both relative escapes would land, one level above the data folder.
  EXPECT_FALSE(fs::exists(dir_ / "escape.json"));
  EXPECT_FALSE(fs::exists("/tmp/vexora-absolute.json"));
  EXPECT_EQ(ReadDataFile("keep/old.json"), "old");
  EXPECT_TRUE(Leftovers({"keep", "keep/old.json"}).empty());
  EXPECT_TRUE(log_.Lines().empty()) << "nothing reported as written";
}

TEST_F(ServicesJsonTest, FileDecoderReadsUtf8AndRaisesFileErrors) {
  // The three bytes EF BB BF are a UTF-8 byte order mark, which has to be skipped before parsing.
  WriteDataFile("bom.json", "\xEF\xBB\xBF{\"name\":\"带BOM\",\"level\":1}");
  EXPECT_EQ(FileDecoder<Save>("bom.json"), (Save{"带BOM", 1}));
  WriteDataFile("quoted.json", "\"文本\"");
  EXPECT_EQ(FileDecoder<std::string>("quoted.json"), "文本") << "a text, too, is read as JSON";
  EXPECT_TRUE(log_.Lines().empty());

  WriteDataFile("bad.json", "{\"name\":");
  EXPECT_EQ(FileDecoder<Save>("bad.json"), Save{});
  EXPECT_EQ(log_.Lines(LogLevel::Error).size(), 1u);

  EXPECT_THROW(FileDecoder<Save>("missing.json"), fs::filesystem_error);
  fs::create_directories(DataFile("folder"));
  EXPECT_THROW(FileDecoder<Save>("folder"), fs::filesystem_error);
  // Names a place in the writable folder next door, and is refused for its path with
  // invalid_argument, not as a file error.
  EXPECT_THROW(FileDecoder<Save>("../writable/settings.db"), std::invalid_argument);
}

// Uses its own engine, not the fixture, because the data path must be a package file. Paths
// beneath it are not ordinary files, so reading and writing both raise a file error.
TEST(ServicesJsonAndroid, DataFolderFilesCannotBeOpenedInsideThePackage) {
  EngineOptions options;
  options.platform = RuntimePlatform::Android;
  options.streaming_assets_path = "/data/app/x/base.apk";
  Engine engine(options);
  EXPECT_THROW(FileDecoder<Save>("cfg.json"), fs::filesystem_error);
  EXPECT_THROW(WriterDecoder("cfg.json", Save{}), fs::filesystem_error);
}

}  // namespace
}  // namespace vexora
