/*
 * Checks how build settings are read from JSON, overridden one by one and reported when they are
 * wrong. FromFile and FromJsonText check the values as they load them, and Set applies the same
 * checks to a single text. A missing key is different: it fails only when its accessor is called.
 * The tests catch SettingsError and compare its text, because the message has to name the source
 * and the key without repeating a refused value.
 */
#include "vexora/core/BuildSettings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include <cctype>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "vexora_test/SmallOrderKeys.h"
#include "vexora_test/TempDir.h"

namespace vexora {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

using Bytes = std::vector<std::uint8_t>;

// Test-only values; no real key is ever written in the source.
constexpr const char* kFullSettings = R"({
  "AppVersion": "1.4.2",
  "UpdateHost": "http://127.0.0.1:8080/update",
  "GameServerHost": "127.0.0.1",
  "GameServerPort": 9100,
  "NetKey": "k3y!Net8",
  "NetIV": "iv#Net08",
  "DesKey": "0123456789abcdef",
  "DesIV": "FEDCBA9876543210",
  "ScriptName": "HotUpdate.lua.bytes",
  "AOTMetaAssemblyNames": ["mscorlib.dll", "System.dll"],
  "ScriptSigningPublicKey": "D75A980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a",
  "EditorOnlyNote": "ignored",
  "Extra": {"nested": [1, 2]}
})";

// Binary mode keeps the bytes exactly as given, with no newline translation. The stream closes on
// return, so the text is complete on disk before a test reads it.
void WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// Copies the fixed-size array into a vector so that it can be compared with a Bytes literal.
Bytes AsVector(const BuildSettings::Bytes8& bytes) { return Bytes(bytes.begin(), bytes.end()); }

TEST(BuildSettings, ReadsEveryKeyOfAFile) {
  test::TempDir dir;
  const auto path = dir / "BuildSettings.json";
  WriteFile(path, kFullSettings);

  const BuildSettings s = BuildSettings::FromFile(path);
  EXPECT_TRUE(s.IsLoaded());
  // source() is the path as it was passed in; the same text later starts the error messages.
  EXPECT_EQ(s.source(), path.string());
  EXPECT_EQ(s.AppVersion(), "1.4.2");
  EXPECT_EQ(s.UpdateHost(), "http://127.0.0.1:8080/update");
  EXPECT_EQ(s.GameServerHost(), "127.0.0.1");
  EXPECT_EQ(s.GameServerPort(), 9100);
  // The two Net values are plain text, one byte per character, so 'k' is stored as its character
  // code.
  EXPECT_EQ(AsVector(s.NetKey()), (Bytes{'k', '3', 'y', '!', 'N', 'e', 't', '8'}));
  EXPECT_EQ(AsVector(s.NetIV()), (Bytes{'i', 'v', '#', 'N', 'e', 't', '0', '8'}));
  // The Des values are hex text, two digits to a byte: "01" gives 0x01, and 16 digits give 8
  // bytes. DesIV is written in capitals and the signing key in mixed case, so the digits must be
  // read regardless of case.
  EXPECT_EQ(AsVector(s.DesKey()), (Bytes{0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef}));
  EXPECT_EQ(AsVector(s.DesIV()), (Bytes{0xfe, 0xdc, 0xba, 0x98, 0x76, 0x54, 0x32, 0x10}));
  EXPECT_EQ(s.ScriptName(), "HotUpdate.lua.bytes");
  EXPECT_EQ(s.AOTMetaAssemblyNames(), (std::vector<std::string>{"mscorlib.dll", "System.dll"}));
  EXPECT_EQ(s.ScriptSigningPublicKey(),
            (Bytes{0xd7, 0x5a, 0x98, 0x01, 0x82, 0xb1, 0x0a, 0xb7, 0xd5, 0x4b, 0xfe, 0xd3, 0xc9, 0x64, 0x07, 0x3a,
                   0x0e, 0xe1, 0x72, 0xf3, 0xda, 0xa6, 0x23, 0x25, 0xaf, 0x02, 0x1a, 0x68, 0xf7, 0x07, 0x51, 0x1a}));
  // Unknown keys are no error; their texts stay readable.
  EXPECT_EQ(s.GetString("EditorOnlyNote"), "ignored");
  // A nested object under an unknown key is accepted too, but Has reports it as absent, unlike the
  // text above.
  EXPECT_FALSE(s.Has("Extra"));
}

// A missing file is no error by itself. The settings come back unloaded but still know their path,
// so a later failure can say where the value should have been.
TEST(BuildSettings, AMissingFileGivesEmptySettingsAndMissingKeysFailWhenAsked) {
  test::TempDir dir;
  const auto path = dir / "BuildSettings.json";
  const BuildSettings s = BuildSettings::FromFile(path);
  EXPECT_FALSE(s.IsLoaded());
  EXPECT_EQ(s.source(), path.string());
  // The port has a built-in default, so it can be asked for even without a file.
  EXPECT_EQ(s.GameServerPort(), 7601);
  EXPECT_FALSE(s.Has("NetKey"));
  // GetString is the lookup that does not throw: an absent key gives nullopt, where the named
  // accessor throws.
  EXPECT_EQ(s.GetString("UpdateHost"), std::nullopt);
  try {
    (void)s.NetKey();
    // Reached only if NetKey() returned normally; without this line a missing exception would let
    // the test pass.
    FAIL() << "no error for a missing key";
  } catch (const SettingsError& e) {
    EXPECT_THAT(e.what(), HasSubstr(path.string() + ": \"NetKey\" is missing"));
  }
}

TEST(BuildSettings, EveryRequiredKeyFailsWhenAbsent) {
  const BuildSettings s = BuildSettings::FromJsonText("{}", "BuildSettings.json");
  // An empty object still counts as loaded, unlike a missing file.
  EXPECT_TRUE(s.IsLoaded());
  EXPECT_EQ(s.GameServerPort(), BuildSettings::kDefaultGameServerPort);
  // Pairs each key with the accessor that needs it, so one loop can check them all. GameServerPort
  // is left out because it has a default. The lambdas refer to s and run while it is alive.
  const std::vector<std::pair<std::string, std::function<void()>>> accessors = {
      {"AppVersion", [&] { (void)s.AppVersion(); }},
      {"UpdateHost", [&] { (void)s.UpdateHost(); }},
      {"GameServerHost", [&] { (void)s.GameServerHost(); }},
      {"ScriptName", [&] { (void)s.ScriptName(); }},
      {"AOTMetaAssemblyNames", [&] { (void)s.AOTMetaAssemblyNames(); }},
      {"NetKey", [&] { (void)s.NetKey(); }},
      {"NetIV", [&] { (void)s.NetIV(); }},
      {"DesKey", [&] { (void)s.DesKey(); }},
      {"DesIV", [&] { (void)s.DesIV(); }},
      {"ScriptSigningPublicKey", [&] { (void)s.ScriptSigningPublicKey(); }},
  };
  for (const auto& [key, call] : accessors) {
    try {
      call();
      // ADD_FAILURE lets the loop go on, so one run reports every key that fails to throw; FAIL
      // would leave the test at the first.
      ADD_FAILURE() << key << " has a built-in default";
    } catch (const SettingsError& e) {
      // Compares the whole message, not a part of it, so the source, the quoted key and the
      // wording are all fixed here.
      EXPECT_EQ(std::string(e.what()), "BuildSettings.json: \"" + key + "\" is missing");
    }
  }
}

// One row of the malformed table: a JSON text that must be refused, what the error has to contain
// and what it must not leak.
struct MalformedCase {
  const char* name;
  const char* json;
  const char* message;  // what the error must say
  const char* secret;   // what it must not say ("" when nothing to hide)
};

// Test listings show the case's name, not its bytes.
void PrintTo(const MalformedCase& c, std::ostream* os) { *os << c.name; }

// The rows sit just outside what is accepted: 7 and 9 characters for an 8-character key, 15 and 18
// digits where 16 are due, ports 0 and 65536. Numbers fail at two stages. 1e400 does not fit a
// double, so the parse fails even under the unknown key Extra, while the 30-digit integer gets
// through the parser and is refused by the port check.
const MalformedCase kMalformed[] = {
    {"BadJson", R"({"NetKey": "s3cr3tKy", )", "BuildSettings.json: not valid JSON", "s3cr3tKy"},
    // The JSON library's own message would quote this unterminated text.
    {"BadJsonQuotesNothing", R"({"NetKey": "s3cr3tKy})", "not valid JSON (at line 1, column", "s3cr3tKy"},
    {"NotAnObject", R"(["s3cr3tKy"])", "BuildSettings.json: must hold one JSON object", "s3cr3tKy"},
    {"NetKeySevenChars", R"({"NetKey": "s3cr3tK"})", "\"NetKey\" must be 8 ASCII characters", "s3cr3tK"},
    {"NetKeyNineChars", R"({"NetKey": "s3cr3tKey"})", "\"NetKey\" must be 8 ASCII characters", "s3cr3tKey"},
    {"NetKeyNotAscii", R"({"NetKey": "密钥s3cr"})", "\"NetKey\" must be 8 ASCII characters", "s3cr"},
    {"NetIVNumber", R"({"NetIV": 12345678})", "\"NetIV\" must be 8 ASCII characters", "12345678"},
    {"DesKeyOdd", R"({"DesKey": "0123456789abcde"})", "\"DesKey\" must be 16 hex digits", "0123456789abcde"},
    {"DesKeyNotHex", R"({"DesKey": "0123456789abcdeg"})", "\"DesKey\" must be 16 hex digits", "0123456789abcdeg"},
    {"DesIVTooLong", R"({"DesIV": "0123456789abcdef00"})", "\"DesIV\" must be 16 hex digits", "0123456789abcdef"},
    {"SigningKeyOdd", R"({"ScriptSigningPublicKey": "abc"})", "\"ScriptSigningPublicKey\" must be 64 hex digits",
     "abc"},
    {"SigningKeyShort", R"({"ScriptSigningPublicKey": "d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f70751"})",
     "\"ScriptSigningPublicKey\" must be 64 hex digits", "d75a9801"},
    {"SigningKeyLong",
     R"({"ScriptSigningPublicKey": "d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a00"})",
     "\"ScriptSigningPublicKey\" must be 64 hex digits", "d75a9801"},
    {"SigningKeyNotHex",
     R"({"ScriptSigningPublicKey": "x75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a"})",
     "\"ScriptSigningPublicKey\" must be 64 hex digits", "x75a9801"},
    {"SigningKeyNumber", R"({"ScriptSigningPublicKey": 12})", "\"ScriptSigningPublicKey\" must be 64 hex digits", ""},
    {"NumberOutOfRange", R"({"Extra": 1e400})", "BuildSettings.json: not valid JSON (a number is out of range)", ""},
    {"PortOutOfRange", R"({"GameServerPort": -1e400})", "not valid JSON (a number is out of range)", ""},
    {"PortHugeInteger", R"({"GameServerPort": 123456789012345678901234567890})",
     "\"GameServerPort\" must be a whole number", "1234567890"},
    {"PortNegative", R"({"GameServerPort": -7601})", "\"GameServerPort\" must be a whole number", "7601"},
    {"PortAsText", R"({"GameServerPort": "7601"})", "\"GameServerPort\" must be a whole number", "7601"},
    {"PortZero", R"({"GameServerPort": 0})", "\"GameServerPort\" must be a whole number", ""},
    {"PortTooBig", R"({"GameServerPort": 65536})", "\"GameServerPort\" must be a whole number", "65536"},
    {"PortFraction", R"({"GameServerPort": 7601.5})", "\"GameServerPort\" must be a whole number", "7601.5"},
    {"HostNotText", R"({"UpdateHost": ["h"]})", "\"UpdateHost\" must be a text", ""},
    {"NamesNotArray", R"({"AOTMetaAssemblyNames": "mscorlib.dll"})", "\"AOTMetaAssemblyNames\" must be an array",
     "mscorlib"},
    {"NamesNotTexts", R"({"AOTMetaAssemblyNames": ["a.dll", 3]})", "\"AOTMetaAssemblyNames\" must be an array",
     "a.dll"},
};

// Carries one table row per test, so each case passes or fails under its own name.
class BuildSettingsMalformed : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(BuildSettingsMalformed, IsASettingsErrorThatHidesTheValue) {
  const MalformedCase& c = GetParam();
  try {
    (void)BuildSettings::FromJsonText(c.json, "BuildSettings.json");
    FAIL() << "accepted";
  } catch (const SettingsError& e) {
    EXPECT_THAT(e.what(), HasSubstr(c.message));
    // Each string contains the empty string, so the negative match below would fail for rows that
    // have nothing to hide.
    if (*c.secret != '\0') {
      EXPECT_THAT(e.what(), Not(HasSubstr(c.secret)));
    }
  }
}

// The row's name becomes part of the test's name. GoogleTest needs these to be unique and made of
// letters, digits and underscores, so a new row must follow that.
INSTANTIATE_TEST_SUITE_P(Table, BuildSettingsMalformed, ::testing::ValuesIn(kMalformed),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(BuildSettings, NestingBeyondTheBoundIsInvalidJson) {
  // 300 arrays inside one another, all closed again, so the text is well formed and only its depth
  // can be the reason for the refusal. The key is unknown to the settings, which shows that the
  // bound covers ignored values too.
  const std::string deep = "{\"Extra\":" + std::string(300, '[') + std::string(300, ']') + "}";
  try {
    (void)BuildSettings::FromJsonText(deep, "BuildSettings.json");
    FAIL() << "accepted";
  } catch (const SettingsError& e) {
    EXPECT_THAT(e.what(), HasSubstr("BuildSettings.json: not valid JSON"));
  }
}

// Takes every listed key through both ways in, the JSON text and Set, since each has to refuse it.
TEST(BuildSettings, SmallOrderSigningKeysAreRefusedWithoutShowingThem) {
  for (const char* key : test::kSmallOrderKeys) {
    // Adds the key to any failure printed inside the loop, which otherwise would not tell which
    // one was being tried.
    SCOPED_TRACE(key);
    const std::string json = std::string(R"({"ScriptSigningPublicKey": ")") + key + "\"}";
    try {
      (void)BuildSettings::FromJsonText(json, "BuildSettings.json");
      ADD_FAILURE() << "accepted";
    } catch (const SettingsError& e) {
      EXPECT_THAT(e.what(), HasSubstr("\"ScriptSigningPublicKey\" is a small-order Ed25519 point"));
      // Looks for the first 16 digits only, so a message that quotes just the start of the key is
      // caught as well.
      EXPECT_THAT(e.what(), Not(HasSubstr(std::string(key).substr(0, 16))));
    }
    // The same key in capitals must be refused too, so the check cannot rest on comparing the text
    // as written.
    std::string upper = key;
    // The inner cast matters because toupper is undefined for negative values other than EOF, and
    // plain char may be signed.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    BuildSettings s;
    EXPECT_THROW(s.Set("ScriptSigningPublicKey", upper), SettingsError);
    // The refused value must not be stored even though the object held no key before.
    EXPECT_FALSE(s.Has("ScriptSigningPublicKey"));
  }
}

// An empty text is treated as absent, not as a key of the wrong length: loading succeeds, and the
// accessor gives the "is missing" error instead of the one about 64 hex digits.
TEST(BuildSettings, AnEmptySigningKeyMeansNoKey) {
  const BuildSettings s = BuildSettings::FromJsonText(R"({"ScriptSigningPublicKey": ""})", "BuildSettings.json");
  EXPECT_FALSE(s.Has("ScriptSigningPublicKey"));
  try {
    (void)s.ScriptSigningPublicKey();
    FAIL() << "an empty key was taken as a key";
  } catch (const SettingsError& e) {
    EXPECT_EQ(std::string(e.what()), "BuildSettings.json: \"ScriptSigningPublicKey\" is missing");
  }
  BuildSettings set = BuildSettings::FromJsonText(kFullSettings, "BuildSettings.json");
  // Setting the empty text takes away the key that was loaded, so this is how an override switches
  // it off.
  set.Set("ScriptSigningPublicKey", "");
  EXPECT_FALSE(set.Has("ScriptSigningPublicKey"));
}

TEST(BuildSettings, AFileThatCannotBeReadIsAnError) {
  test::TempDir dir;
  // A directory with the file's name exists but cannot be read as a file. That must throw, whereas
  // a path where nothing exists gives empty settings.
  std::filesystem::create_directory(dir / "BuildSettings.json");
  EXPECT_THROW((void)BuildSettings::FromFile(dir / "BuildSettings.json"), SettingsError);

  WriteFile(dir / "broken.json", "{\"NetKey\": \"abc\"}");
  try {
    (void)BuildSettings::FromFile(dir / "broken.json");
    FAIL() << "accepted";
  } catch (const SettingsError& e) {
    // FromFile must pass its full path on as the source, so that an error about a value names the
    // file it came from.
    EXPECT_THAT(e.what(), HasSubstr((dir / "broken.json").string() + ": \"NetKey\""));
  }
}

TEST(BuildSettings, SetOverridesSingleValuesWithTheSameChecks) {
  BuildSettings s = BuildSettings::FromJsonText(kFullSettings, "BuildSettings.json");
  s.Set("GameServerPort", "7700");
  s.Set("GameServerHost", "localhost");
  // Set takes the list as one text split at commas, and the blank after the comma is dropped.
  // GetString joins the names again without a blank, so the text that comes back differs from the
  // one given.
  s.Set("AOTMetaAssemblyNames", "mscorlib.dll, System.Core.dll");
  s.Set("DesKey", "1111111111111111");
  EXPECT_EQ(s.GameServerPort(), 7700);
  EXPECT_EQ(s.GetString("GameServerPort"), "7700");
  EXPECT_EQ(s.GameServerHost(), "localhost");
  EXPECT_EQ(s.AOTMetaAssemblyNames(), (std::vector<std::string>{"mscorlib.dll", "System.Core.dll"}));
  EXPECT_EQ(s.GetString("AOTMetaAssemblyNames"), "mscorlib.dll,System.Core.dll");
  // Sixteen digits "1" make eight bytes of 0x11.
  EXPECT_EQ(AsVector(s.DesKey()), Bytes(8, 0x11));

  // Each pair breaks a different check: a letter in a number, a port above 65535, five characters
  // instead of eight, and text that is not hex.
  for (const auto& [key, value] : std::vector<std::pair<const char*, const char*>>{
           {"GameServerPort", "76o1"}, {"GameServerPort", "70000"}, {"NetKey", "short"}, {"DesIV", "xyz"}}) {
    EXPECT_THROW(s.Set(key, value), SettingsError) << key << " = " << value;
  }
  // A refused value leaves the old one.
  EXPECT_EQ(s.GameServerPort(), 7700);
  // Still the value from the JSON text, because "short" was refused before it could replace it.
  EXPECT_EQ(AsVector(s.NetKey()), (Bytes{'k', '3', 'y', '!', 'N', 'e', 't', '8'}));
}

TEST(BuildSettings, SetMakesKeysAvailableOnEmptySettings) {
  BuildSettings s;
  EXPECT_FALSE(s.IsLoaded());
  // Settings that came from no file still have a source name for their error messages.
  EXPECT_EQ(s.source(), "BuildSettings.json");
  s.Set("NetKey", "12345678");
  EXPECT_TRUE(s.Has("NetKey"));
  EXPECT_EQ(AsVector(s.NetKey()), (Bytes{'1', '2', '3', '4', '5', '6', '7', '8'}));
  // NetIV was not set and still fails: giving one value of the pair does not supply the other.
  EXPECT_THROW((void)s.NetIV(), SettingsError);
}

}  // namespace
}  // namespace vexora
