/*
 * Checks how a manifest of bundles moves between memory, JSON text and a settings store. The JSON
 * tests read with FromJson, write with ToJson and often do both in turn, because item order and
 * member values have to survive the round trip. A smaller group turns hash texts into comparable
 * values. The last group shares a fixture with a store in a temporary directory and a log capture,
 * and follows StoreCached, LoadCached and ClearCached through the one entry "Version".
 */
#include "vexora/launcher/UpdateManifest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vexora/assets/SettingsStore.h"
#include "vexora/core/LogCapture.h"
#include "vexora_test/TempDir.h"

namespace vexora {
namespace {

// Both hashes have 32 hex digits. The expected JSON below repeats them literally, so a change here
// must be made there too.
const std::string kPrefabHash = "0123456789abcdef0123456789abcdef";
const std::string kScriptsHash = "fedcba9876543210fedcba9876543210";

// The numbers sit where narrowing would show: 4294967295 is the largest unsigned 32-bit value, and
// 5000000000 does not fit in 32 bits at all.
UpdateManifest TwoBundles() {
  UpdateManifest m;
  m.Version = 7;
  // Items is an optional without a value at first, so the map has to be created before anything is
  // inserted through it.
  m.Items.emplace();
  m.Items->insert_or_assign("prefab_p", UpdateItem{"prefab_p", kPrefabHash, 4294967295u, 5000000000});
  m.Items->insert_or_assign("scripts_p", UpdateItem{"scripts_p", kScriptsHash, 0, 12});
  return m;
}

// Lists the names in iteration order. Items is dereferenced unchecked, so the manifest must have a
// map.
std::vector<std::string> Keys(const UpdateManifest& m) {
  std::vector<std::string> keys;
  for (const auto& [name, item] : *m.Items) keys.push_back(name);
  return keys;
}

// Comparing the whole text pins the member order Name, Hash, CRC, Size, the absence of blanks and
// the unquoted numbers.
TEST(UpdateManifestTest, WritesCompactJsonWithKeysInTableOrder) {
  EXPECT_EQ(TwoBundles().ToJson(),
            "{\"Version\":7,\"Items\":{"
            "\"prefab_p\":{\"Name\":\"prefab_p\",\"Hash\":\"0123456789abcdef0123456789abcdef\","
            "\"CRC\":4294967295,\"Size\":5000000000},"
            "\"scripts_p\":{\"Name\":\"scripts_p\",\"Hash\":\"fedcba9876543210fedcba9876543210\","
            "\"CRC\":0,\"Size\":12}}}");
}

// A missing map is written as {} and not as null, so the difference between no map and an empty
// one is lost in the text.
TEST(UpdateManifestTest, AFreshManifestHasNoMapAndIsWrittenWithAnEmptyOne) {
  UpdateManifest fresh;
  EXPECT_EQ(fresh.Version, 0);
  EXPECT_FALSE(fresh.Items.has_value());
  EXPECT_EQ(fresh.ToJson(), "{\"Version\":0,\"Items\":{}}");
}

// The order c, a, b is sorted in neither direction, so a sorting container on the reading or the
// writing side would show.
TEST(UpdateManifestTest, ReadingKeepsTheOrderOfTheTextNotTheOrderOfNames) {
  auto m = UpdateManifest::FromJson(
      R"({"Version":3,"Items":{"c":{"Name":"c"},"a":{"Name":"a"},"b":{"Name":"b"}}})");
  ASSERT_TRUE(m);
  EXPECT_EQ(Keys(*m), (std::vector<std::string>{"c", "a", "b"}));
  auto again = UpdateManifest::FromJson(m->ToJson());
  ASSERT_TRUE(again);
  EXPECT_EQ(Keys(*again), (std::vector<std::string>{"c", "a", "b"}));
}

TEST(UpdateManifestTest, ReadAndWrittenAgainKeepsEverythingButUnknownMembers) {
  // Blanks, line breaks, members the records do not have (of any type), a
  // differently cased name that is not the property, and an item key that
  // differs from its Name: only the known members survive, exactly.
  const std::string text = R"({
    "Extra": [1, {"x": null}],
    "Version": -5,
    "version": 99,
    "Items": {
      "zeta_p": {"Size": 1, "Unknown": "u", "CRC": 2, "Hash": "H", "Name": "zeta_p"},
      "key_p":  {"Name": "other_name", "Hash": "", "CRC": 0, "Size": 0, "Nested": {"a": [1]}}
    }
  })";
  // The later "version": 99 must not replace -5, because member names are matched by exact case.
  auto m = UpdateManifest::FromJson(text);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->Version, -5);
  const std::string written = m->ToJson();
  EXPECT_EQ(written,
            "{\"Version\":-5,\"Items\":{"
            "\"zeta_p\":{\"Name\":\"zeta_p\",\"Hash\":\"H\",\"CRC\":2,\"Size\":1},"
            "\"key_p\":{\"Name\":\"other_name\",\"Hash\":\"\",\"CRC\":0,\"Size\":0}}}");
  // The first pass has dropped the unknown members and fixed the member order, so a second pass
  // must change neither the records nor the text.
  auto again = UpdateManifest::FromJson(written);
  ASSERT_TRUE(again);
  EXPECT_EQ(*again, *m);
  EXPECT_EQ(again->ToJson(), written);
}

TEST(UpdateManifestTest, MissingAndNullMembersKeepTheirDefaults) {
  auto m = UpdateManifest::FromJson(R"({"Items":{"a":{},"b":{"Name":null,"Hash":"h","CRC":null,"Size":null}}})");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->Version, 0);
  ASSERT_EQ(m->Items->size(), 2u);
  // An empty object still makes an entry. Its Name stays empty and is not filled in from the key
  // "a".
  EXPECT_EQ(*m->Items->find("a"), UpdateItem{});
  EXPECT_EQ(*m->Items->find("b"), (UpdateItem{"", "h", 0, 0}));

  // Read from text, the map exists even without "Items".
  for (const char* text : {"{}", R"({"Version":1,"Items":null})"}) {
    // This differs from a default-constructed manifest, whose Items has no value. Code that reads
    // a manifest from text can use the map without testing for it.
    auto empty = UpdateManifest::FromJson(text);
    ASSERT_TRUE(empty) << text;
    ASSERT_TRUE(empty->Items.has_value()) << text;
    EXPECT_TRUE(empty->Items->empty()) << text;
  }
}

TEST(UpdateManifestTest, TheRangesOfTheNumbersAreTheirPropertiesRanges) {
  // These are the end points of the signed 32-bit, unsigned 32-bit and signed 64-bit ranges.
  // Reading the Size through a double would turn 9223372036854775807 into 9223372036854775808, so
  // integers must be parsed as integers.
  auto m = UpdateManifest::FromJson(
      R"({"Version":-2147483648,"Items":{"a":{"CRC":4294967295,"Size":9223372036854775807},)"
      R"("b":{"CRC":0,"Size":0}}})");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->Version, INT32_MIN);
  EXPECT_EQ(m->Items->find("a")->CRC, UINT32_MAX);
  EXPECT_EQ(m->Items->find("a")->Size, INT64_MAX);
  EXPECT_EQ(m->Items->find("b")->Size, 0);
  EXPECT_EQ(UpdateManifest::FromJson(R"({"Version":2147483647})")->Version, INT32_MAX);
}

TEST(UpdateManifestTest, TextsThatDoNotMapOntoTheRecordsAreNotManifests) {
  // One bad part refuses the whole text. In the last case "good" is well formed, yet no manifest
  // holding just that item comes back.
  const char* const cases[] = {
      "",
      "   ",
      "not json",
      "[]",
      "7",
      "null",
      "\"Version\"",
      R"({"Version":7,"Items":{)",                   // cut short
      R"({"Version":7} {"Version":8})",              // trailing text
      R"({"Version":"7"})",                          // a text where a number belongs
      R"({"Version":7.5})",
      R"({"Version":7.0})",
      R"({"Version":2147483648})",
      R"({"Version":-2147483649})",
      R"({"Version":true})",
      R"({"Items":[]})",
      R"({"Items":"a"})",
      R"({"Items":{"a":3}})",
      R"({"Items":{"a":null}})",
      R"({"Items":{"a":[]}})",
      R"({"Items":{"a":{"Name":5}}})",
      R"({"Items":{"a":{"Hash":["x"]}}})",
      R"({"Items":{"a":{"CRC":-1}}})",
      R"({"Items":{"a":{"CRC":4294967296}}})",
      R"({"Items":{"a":{"Size":1e3}}})",
      R"({"Items":{"a":{"Size":9223372036854775808}}})",
      R"({"Items":{"a":{"Size":-1}}})",                 // a size is never negative
      R"({"Items":{"a":{"Size":-9223372036854775808}}})",
      R"({"Version":1e400})",                            // beyond any number type
      "{\"Items\":{\"a\":{\"Name\":\"\xff\xfe\"}}}",  // not UTF-8
      R"({"Items":{"good":{"Name":"good"},"bad":{"CRC":"1"}}})",
  };
  // Nesting beyond the bound is refused before it is walked.
  const std::string deep = R"({"Items":{"a":{"Name":)" + std::string(100000, '[') + std::string(100000, ']') + "}}}";
  for (const char* text : cases) {
    // A new string for each text, so that a message left by an earlier case cannot satisfy the
    // check below.
    std::string error;
    EXPECT_FALSE(UpdateManifest::FromJson(text, &error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
  std::string error;
  EXPECT_FALSE(UpdateManifest::FromJson(deep, &error));
  // An array as Name would be refused for its type as well, so the message is checked to prove
  // that the depth bound was the reason.
  EXPECT_NE(error.find("nesting deeper"), std::string::npos) << error;
}

// Sizes 1, 2 and 3 arrive for a, b and a again. The result is a with 3, then b with 2, the same
// replacement in place that insert_or_assign does.
TEST(UpdateManifestTest, ARepeatedNameKeepsItsFirstPlaceAndItsLastValue) {
  auto m = UpdateManifest::FromJson(R"({"Items":{"a":{"Size":1},"b":{"Size":2},"a":{"Size":3}}})");
  ASSERT_TRUE(m);
  EXPECT_EQ(Keys(*m), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(m->Items->find("a")->Size, 3);
}

TEST(UpdateManifestTest, TextsAreEscapedAndKeptAsUtf8) {
  UpdateManifest m;
  m.Items.emplace();
  m.Items->insert_or_assign("q\"\\\n_p", UpdateItem{"名字", "", 0, 0});
  const std::string written = m.ToJson();
  EXPECT_EQ(written, "{\"Version\":0,\"Items\":{\"q\\\"\\\\\\n_p\":{\"Name\":\"名字\",\"Hash\":\"\",\"CRC\":0,\"Size\":0}}}");
  auto again = UpdateManifest::FromJson(written);
  ASSERT_TRUE(again);
  EXPECT_EQ(*again, m);
}

// Failure shows as an empty text plus one error line, so a caller has to test the result before
// storing or sending it.
TEST(UpdateManifestTest, AManifestWithTextThatIsNotUtf8CannotBeWritten) {
  LogCapture log;
  UpdateManifest m;
  m.Items.emplace();
  m.Items->insert_or_assign("a", UpdateItem{"bad\xff", "", 0, 0});
  EXPECT_EQ(m.ToJson(), "");
  ASSERT_EQ(log.Lines(LogLevel::Error).size(), 1u);
  EXPECT_TRUE(log.Lines(LogLevel::Error)[0].starts_with("UpdateManifest cannot be written: "));
}

TEST(UpdateManifestTest, ItemMapReplacesInPlaceAndAppendsNewNames) {
  UpdateManifest::ItemMap map{{"b", UpdateItem{"b", "", 0, 1}}, {"a", UpdateItem{"a", "", 0, 2}}};
  // The return value tells the cases apart: false when an existing name was replaced, true when a
  // new one was appended. The replaced "b" keeps its first place and takes the size 3.
  EXPECT_FALSE(map.insert_or_assign("b", UpdateItem{"b", "", 0, 3}));
  EXPECT_TRUE(map.insert_or_assign("c", UpdateItem{"c", "", 0, 4}));
  std::vector<std::pair<std::string, std::int64_t>> seen;
  for (const auto& [name, item] : map) seen.emplace_back(name, item.Size);
  EXPECT_EQ(seen, (std::vector<std::pair<std::string, std::int64_t>>{{"b", 3}, {"a", 2}, {"c", 4}}));
  EXPECT_TRUE(map.contains("a"));
  // A miss gives a null pointer rather than an end iterator, so a result must be tested before it
  // is dereferenced.
  EXPECT_EQ(map.find("A"), nullptr);  // names are exact
}

// CRC and Size differ between the two items as well, which shows that GetHash depends on the hash
// text alone.
TEST(UpdateItemTest, HashesAreTheSameBundleWhenTheyParseToTheSameValue) {
  const UpdateItem lower{"a", "0123456789abcdef0123456789abcdef", 1, 1};
  const UpdateItem upper{"a", "0123456789ABCDEF0123456789ABCDEF", 2, 2};
  EXPECT_TRUE(lower.GetHash().isValid());
  EXPECT_EQ(lower.GetHash(), upper.GetHash());
  EXPECT_EQ(lower.GetHash().ToString(), "0123456789abcdef0123456789abcdef");
  // Just the first digit differs, 1 in place of 0.
  EXPECT_NE(lower.GetHash(), (UpdateItem{"a", "1123456789abcdef0123456789abcdef", 1, 1}.GetHash()));
}

// The texts are empty, one digit short, one digit long, and twice of the right length with a
// character that is no hex digit: a final g and a leading blank.
TEST(UpdateItemTest, AHashThatIsNot32HexDigitsParsesToTheZeroHash) {
  for (const char* text : {"", "0123456789abcdef0123456789abcde", "0123456789abcdef0123456789abcdef0",
                           "0123456789abcdef0123456789abcdeg", " 123456789abcdef0123456789abcdef"}) {
    EXPECT_FALSE((UpdateItem{"a", text, 0, 0}.GetHash().isValid())) << text;
  }
}

class CachedManifestTest : public ::testing::Test {
 protected:
  // Declared before store_, whose initializer uses the path. Members are destroyed in reverse
  // order, so the store is gone before its directory object.
  test::TempDir dir_;
  SettingsStore store_{dir_ / "settings.db"};
  LogCapture log_;
};

TEST_F(CachedManifestTest, StoredUnderVersionAsTheWrittenText) {
  ASSERT_TRUE(UpdateManifest::StoreCached(store_, TwoBundles()));
  // The entry holds the complete JSON, not the number, although it shares its name with the
  // Version member.
  EXPECT_EQ(store_.GetString("Version"), TwoBundles().ToJson());
  auto cached = UpdateManifest::LoadCached(store_);
  ASSERT_TRUE(cached);
  EXPECT_EQ(*cached, TwoBundles());
  EXPECT_TRUE(log_.Entries().empty());
}

TEST_F(CachedManifestTest, TheEmptyTextOrNoEntryIsNoCachedManifest) {
  EXPECT_FALSE(UpdateManifest::LoadCached(store_));  // never stored
  ASSERT_TRUE(UpdateManifest::StoreCached(store_, TwoBundles()));
  ASSERT_TRUE(UpdateManifest::ClearCached(store_));
  // Clearing keeps the key and gives it an empty text. The fallback "absent" would come back if
  // the entry had been removed.
  EXPECT_TRUE(store_.HasKey("Version"));
  EXPECT_EQ(store_.GetString("Version", "absent"), "");
  EXPECT_FALSE(UpdateManifest::LoadCached(store_));
  // Having no cached manifest is a normal state, so neither way of reaching it may log an error.
  EXPECT_TRUE(log_.Entries().empty());
}

TEST_F(CachedManifestTest, ADamagedCachedManifestIsNoneAndItsTextIsLogged) {
  for (const std::string text : {"{\"Version\":7,\"Items\":{\"a\":{\"Na", "{\"Version\":\"7\"}", "[]"}) {
    // Without this the comparison below would also see the entries of the texts before.
    log_.Clear();
    ASSERT_TRUE(store_.SetString("Version", text));
    EXPECT_FALSE(UpdateManifest::LoadCached(store_)) << text;
    EXPECT_EQ(log_.Entries(), (std::vector<LogEntry>{{LogLevel::Error, text}}));
  }
}

TEST_F(CachedManifestTest, AManifestThatCannotBeWrittenLeavesTheCacheAsItWas) {
  ASSERT_TRUE(UpdateManifest::StoreCached(store_, TwoBundles()));
  UpdateManifest bad = TwoBundles();
  // This byte opens a two-byte UTF-8 sequence that is not finished, so ToJson yields the empty
  // text. Storing that would look like a cleared cache, hence StoreCached must give up before it
  // writes.
  bad.Items->find("prefab_p")->Name = "\xc3";
  EXPECT_FALSE(UpdateManifest::StoreCached(store_, bad));
  EXPECT_EQ(store_.GetString("Version"), TwoBundles().ToJson());
}

}  // namespace
}  // namespace vexora
