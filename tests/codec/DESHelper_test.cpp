#include "vexora/codec/DESHelper.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "vexora/core/Engine.h"
#include "vexora/core/LogCapture.h"
#include "vexora/core/SettingsError.h"
#include "vexora_test/TempDir.h"

namespace vexora {

struct DESHelperTestPeer {
  static void Forget() { DESHelper::Forget(); }
};

namespace {

constexpr DESHelper::Bytes8 kKey{0x8f, 0x3a, 0x1c, 0x07, 0xd2, 0x5e, 0x49, 0xb6};
constexpr DESHelper::Bytes8 kIv{0x1d, 0x6e, 0x0b, 0x94, 0xc7, 0xa2, 0x53, 0xf8};

// An engine whose build settings hold `settings_json`. The key and IV read
// by an earlier test are forgotten, and forgotten again afterwards.
class DESHelperTest : public ::testing::Test {
 protected:
  void SetUp() override { UseSettings(R"({"DesKey": "8f3a1c07d25e49b6", "DesIV": "1d6e0b94c7a253f8"})"); }
  void TearDown() override {
    DESHelperTestPeer::Forget();
    engine_.reset();
  }

  void UseSettings(const std::string& settings_json) {
    DESHelperTestPeer::Forget();
    engine_.reset();
    const auto file = dir_ / "BuildSettings.json";
    std::ofstream(file) << settings_json;
    EngineOptions options;
    options.settings_file = file;
    engine_ = std::make_unique<Engine>(options);
  }

  test::TempDir dir_;
  std::unique_ptr<Engine> engine_;
};

// Ciphertexts from an independent DES (pycryptodome, CBC, PKCS #7 by hand)
// with the key and IV above.
struct KnownAnswer {
  const char* plain;
  const char* base64;
};
constexpr KnownAnswer kKnownAnswers[] = {
    {"", "oy8jizzvhpQ="},
    {"hello", "UGkpGBUh5u0="},
    {"你好，世界", "BmYk1hKw2HT2K+KbvEENrw=="},
    {"0123456789abcdef", "uVIoJh4ajHfRbPpUcgy4WfkSJynTcAik"},
    {"a/b+c=d 测试 ✓", "9ttQ2lF2b3e7ySuXcB4hDJauDF0NmnW2"},
};

TEST_F(DESHelperTest, KeyAndIvComeFromTheBuildSettings) {
  EXPECT_EQ(DESHelper::_KEY(), kKey);
  EXPECT_EQ(DESHelper::_IV(), kIv);
}

TEST_F(DESHelperTest, MatchesAnIndependentImplementationBothWays) {
  LogCapture log;
  for (const KnownAnswer& v : kKnownAnswers) {
    SCOPED_TRACE(v.plain);
    EXPECT_EQ(DESHelper::DesEncrypt(v.plain), v.base64);
    EXPECT_EQ(DESHelper::DesDecrypt(v.base64), v.plain);
  }
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(DESHelperTest, DecryptReadsTheSubstitutesAndRefusesTextThatIsNotBase64) {
  struct Case {
    const char* text;
    std::optional<std::string> plain;
  };
  const Case cases[] = {
      {"U/Jtx9vPQbM=", "x5"},           {"U_%_Jtx9vPQbM=", "x5"},       // "_%_" stands for "/"
      {"XN0xA4SX/0I=", "hi"},                                           // the plaintext starts with a byte-order mark
      {"UGkpGBUh5u0=\n", "hello"},                                      // white space is skipped
      {"U-%-Jtx9vPQbM=", std::nullopt},                                 // "-%-" becomes "#", which is not Base64
      {"not base64!", std::nullopt},    {"UGkpGBUh5u0", std::nullopt},  // padding missing
  };
  LogCapture log;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(DESHelper::DesDecrypt(c.text), c.plain);
  }
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(DESHelperTest, DecryptRaisesForBase64ThatIsNoCiphertext) {
  // A block that decrypts to "abcdefg\0" (bad padding); 3 bytes; nothing.
  for (const char* text : {"LNaOq12dFUw=", "AAAA", ""}) {
    SCOPED_TRACE(text);
    LogCapture log;
    EXPECT_THROW(DESHelper::DesDecrypt(text), std::runtime_error);
    EXPECT_EQ(log.Lines(LogLevel::Error).size(), 1u);
  }
}

TEST_F(DESHelperTest, MissingKeyOrIvIsAClearErrorEveryTime) {
  for (const char* settings : {R"({"DesIV": "1d6e0b94c7a253f8"})", R"({"DesKey": "8f3a1c07d25e49b6"})"}) {
    SCOPED_TRACE(settings);
    UseSettings(settings);
    EXPECT_THROW(DESHelper::DesEncrypt("hello"), SettingsError);
    EXPECT_THROW(DESHelper::DesDecrypt("not base64!"), SettingsError);
    EXPECT_THROW(DESHelper::DesEncrypt("hello"), SettingsError) << "a failed read is not kept";
  }
}

TEST_F(DESHelperTest, KeyAndIvAreReadOnceAndKept) {
  EXPECT_EQ(DESHelper::DesEncrypt("hello"), "UGkpGBUh5u0=");
  // A later engine with other settings does not change them.
  engine_.reset();
  const auto file = dir_ / "Other.json";
  std::ofstream(file) << R"({"DesKey": "0000000000000000", "DesIV": "0000000000000000"})";
  EngineOptions options;
  options.settings_file = file;
  engine_ = std::make_unique<Engine>(options);
  EXPECT_EQ(DESHelper::DesEncrypt("hello"), "UGkpGBUh5u0=");
  EXPECT_EQ(DESHelper::_KEY(), kKey);
}

}  // namespace
}  // namespace vexora
