/*
 * Checks how values become JSON text and come back. EncodeObject and ToJson pass texts through
 * untouched and serialise other values with members in written order; they part ways only on
 * absent values, where one gives "null" and the other an empty text. DecodeJson reads such text
 * into a requested type and, on failure, logs an error and returns that type's default. Role,
 * listed through the macro, serves both directions, while Reply has a hand-written to_json and is
 * only encoded.
 */
#include "vexora/codec/UtilsExtendJson.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vexora/core/LogCapture.h"

namespace vexora {
namespace {

using namespace UtilsExtend;

struct Role {
  std::string name;
  int level = 0;
  std::vector<int> items;
  bool operator==(const Role&) const = default;
};
// Only the fields named here can take part in the JSON, so a new member of Role must be added to
// this list and to kRoleJson.
VEXORA_JSON_FIELDS(Role, name, level, items)

const Role kRole{"张三", 3, {1, 2}};
// Members in declaration order, as written, not sorted.
constexpr const char* kRoleJson = R"({"name":"张三","level":3,"items":[1,2]})";

// A type whose to_json is written by hand, in an order of its own.
struct Reply {
  int code = 0;
  std::string msg;
};
// Found by argument-dependent lookup, so it has to live in Reply's namespace. The zone entry is a
// constant with no field behind it, which makes the written order differ from the declared one.
void to_json(nlohmann::ordered_json& j, const Reply& r) {
  j["zone"] = "s1";
  j["msg"] = r.msg;
  j["code"] = r.code;
}

TEST(UtilsExtendJson, EncodeObjectKeepsTextsAndSerialisesEverythingElse) {
  const std::string text = "not \"quoted\"";
  const char* null_text = nullptr;
  const std::shared_ptr<Role> no_role;
  const std::optional<int> no_number;
  // A text comes back without added quotes or escapes, so the result for a text is generally not a
  // JSON document, unlike the results for the other types.
  EXPECT_EQ(EncodeObject(text), text);
  EXPECT_EQ(EncodeObject(std::string_view("view")), "view");
  EXPECT_EQ(EncodeObject("literal"), "literal");
  // The pointer is followed first and the text rule is applied to what it points to.
  EXPECT_EQ(EncodeObject(std::make_shared<std::string>("shared text")), "shared text");
  EXPECT_EQ(EncodeObject(kRole), kRoleJson);
  EXPECT_EQ(EncodeObject(std::make_shared<Role>(kRole)), kRoleJson);
  EXPECT_EQ(EncodeObject(&kRole), kRoleJson);
  EXPECT_EQ(EncodeObject(42), "42");
  EXPECT_EQ(EncodeObject(1.5), "1.5");
  EXPECT_EQ(EncodeObject(std::map<std::string, bool>{{"b", false}, {"a", true}}), R"({"a":true,"b":false})");
  EXPECT_EQ(EncodeObject(std::vector<std::string>{"x", "y"}), R"(["x","y"])");
  // A null character pointer counts as absent here, not as an empty text.
  for (const std::string& absent :
       {EncodeObject(nullptr), EncodeObject(null_text), EncodeObject(no_role), EncodeObject(no_number)})
    EXPECT_EQ(absent, "null");
}

TEST(UtilsExtendJson, ObjectMembersKeepTheOrderTheyWereWrittenIn) {
  // With sorted keys, code would come first and zone last.
  EXPECT_EQ(EncodeObject(Reply{7, "好"}), R"({"zone":"s1","msg":"好","code":7})");
  EXPECT_EQ(ToJson(std::vector<Reply>{{1, "a"}}), R"([{"zone":"s1","msg":"a","code":1}])");
  EXPECT_EQ(ToJson(std::make_shared<Role>(kRole)), kRoleJson);
  EXPECT_EQ(EncodeObject(std::map<std::string, int>{{"b", 2}, {"a", 1}}), R"({"a":1,"b":2})") << "a map's own order";
}

// An absent value and an empty text both give "", so the caller cannot tell them apart from the
// result.
TEST(UtilsExtendJson, ToJsonGivesNothingForAbsentValues) {
  const char* null_text = nullptr;
  EXPECT_EQ(ToJson(nullptr), "");
  EXPECT_EQ(ToJson(null_text), "");
  EXPECT_EQ(ToJson(std::shared_ptr<Role>()), "");
  EXPECT_EQ(ToJson(std::optional<Role>()), "");
  EXPECT_EQ(ToJson(std::string()), "") << "an empty text is a text";
  EXPECT_EQ(ToJson("abc"), "abc");
  EXPECT_EQ(ToJson(std::optional<Role>(kRole)), kRoleJson);
  EXPECT_EQ(ToJson(kRole), kRoleJson);
}

TEST(UtilsExtendJson, TextThatIsNotUtf8IsWrittenWithReplacements) {
  // The byte ff can never occur in UTF-8. The library's default strict handling would throw on it;
  // here U+FFFD takes its place and the rest of the array is kept.
  const std::vector<std::string> texts{"ok", "bad\xff"};
  EXPECT_EQ(EncodeObject(texts), "[\"ok\",\"bad\xEF\xBF\xBD\"]");
}

TEST(UtilsExtendJson, DecodeJsonReadsWhatEncodeObjectWrote) {
  LogCapture log;
  EXPECT_EQ(DecodeJson<Role>(EncodeObject(kRole)), kRole);
  EXPECT_EQ(DecodeJson<Role>(" {\"name\":\"李四\",\"level\":9,\"items\":[]} "), (Role{"李四", 9, {}}));
  EXPECT_EQ(DecodeJson<std::vector<int>>("[3,2,1]"), (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(DecodeJson<std::string>("\"quoted\""), "quoted");
  EXPECT_EQ(DecodeJson<std::optional<Role>>(kRoleJson), kRole);
  EXPECT_EQ(DecodeJson<std::optional<Role>>("null"), std::nullopt);
  // A JSON null is a successful decode, yet it gives the same nullptr as a failure does. Only the
  // log tells the two apart, which is why it must be empty at the end.
  EXPECT_EQ(DecodeJson<std::shared_ptr<Role>>("null"), nullptr);
  const auto shared = DecodeJson<std::shared_ptr<Role>>(kRoleJson);
  ASSERT_TRUE(shared);
  EXPECT_EQ(*shared, kRole);
  EXPECT_TRUE(log.Lines().empty());
}

// The cases cover broken syntax, empty input, a wrong member type, a missing member and a number
// too large for a double. The exception's own message opens the log line, so its category can be
// recognised by prefix.
TEST(UtilsExtendJson, DecodeJsonFailureLogsOneLineAndGivesTheDefault) {
  struct Case {
    const char* json;
    const char* message_start;
  };
  const Case cases[] = {
      {"{\"name\":", "[json.exception.parse_error."},
      {"", "[json.exception.parse_error."},
      {R"({"name":"x","level":"high","items":[]})", "[json.exception.type_error."},
      {R"({"name":"x"})", "[json.exception.out_of_range."},  // a member missing
      {R"({"name":"x","level":1e400,"items":[]})", "[json.exception.out_of_range."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    LogCapture log;
    // Nothing of a partly read object leaks out: {"name":"x"} gives a Role with an empty name, not
    // one named x.
    EXPECT_EQ(DecodeJson<Role>(c.json), Role{});
    EXPECT_EQ(DecodeJson<std::shared_ptr<Role>>(c.json), nullptr);
    const auto lines = log.Lines(LogLevel::Error);
    // One line for each of the two decodes above.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[0].starts_with(c.message_start)) << lines[0];
    EXPECT_TRUE(lines[0].ends_with(c.json)) << "the text follows the message immediately";
    EXPECT_EQ(log.Lines().size(), 2u);
  }
  LogCapture log;
  EXPECT_EQ(DecodeJson<int>("\"seven\""), 0);
  EXPECT_EQ(log.Lines(LogLevel::Error).size(), 1u);
}

TEST(UtilsExtendJson, DecodeJsonRefusesNestingBeyondTheBound) {
  LogCapture log;
  // The brackets balance, so the text is well-formed JSON and only its depth can be the reason for
  // the parse error.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  EXPECT_EQ(DecodeJson<std::vector<int>>(deep), std::vector<int>{});
  const auto lines = log.Lines(LogLevel::Error);
  ASSERT_EQ(lines.size(), 1u);
  // Cut to 120 characters because the input alone has 200,000 and the log line carries the text it
  // failed on.
  EXPECT_TRUE(lines[0].starts_with("[json.exception.parse_error.")) << lines[0].substr(0, 120);
  // Within the bound is fine.
  EXPECT_EQ(DecodeJson<std::vector<std::vector<int>>>("[[1],[2,3]]"), (std::vector<std::vector<int>>{{1}, {2, 3}}));
}

}  // namespace
}  // namespace vexora
