/*
 * Compares the codec functions as Lua sees them with their C++ counterparts or with fixed values:
 * DES, Base64, hex, MD5 and integer byte conversions. Expressions go through Eval, which returns
 * the result as text; calls meant to fail run under pcall and leave their message in a global. The
 * last test starts an engine, since DESHelper takes its key from the engine's settings.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "ScriptTestSupport.h"
#include "vexora/codec/DESHelper.h"
#include "vexora/codec/Des.h"
#include "vexora/codec/Hex.h"
#include "vexora/codec/UtilsExtendData.h"
#include "vexora/core/Engine.h"
#include "vexora/core/LogCapture.h"
#include "vexora_test/TempDir.h"

namespace vexora {
namespace {

class CodecBindings : public ::testing::Test {
 protected:
  std::string Eval(const std::string& expression) { return scripts.Eval(expression); }
  LogCapture log;
  test::SignedScripts scripts;
};

TEST_F(CodecBindings, DesFromScriptsEqualsTheCppCipher) {
  const std::vector<std::uint8_t> key = test::Bytes("12345678");
  // Eleven bytes with a zero and 0xFF inside: a binding that took the text as a C string would
  // stop after h, and the length is no multiple of the 8-byte DES block, so padding is exercised
  // too.
  const std::vector<std::uint8_t> plain = {'h', 0, 'l', 0xFF, 'o', 1, 2, 3, 4, 5, 6};
  const std::string native = Hex::Encode(Des::Encrypt(plain, key, key).value());
  scripts.MustRun(R"lua(
    local key = "12345678"
    local plain = "h\0l\255o\1\2\3\4\5\6"
    local sealed = Des.Encrypt(plain, key, key)
    sealed_hex = Hex.Encode(sealed)
    hello = Hex.Encode(Des.Encrypt("hello", key, key))
    same = tostring(Des.Decrypt(sealed, key, key) == plain)
    via_utils = tostring(UtilsExtend.DecryptFromBytes(UtilsExtend.EncryptFromBytes(plain, key, key), key, key) == plain)
    broken = tostring(Des.Decrypt("short", key, key))
  )lua");
  EXPECT_EQ(scripts.Global("sealed_hex"), native);
  EXPECT_EQ(scripts.Global("hello"), "b31a98651ab0abe4");
  EXPECT_EQ(scripts.Global("same"), "true");
  EXPECT_EQ(scripts.Global("via_utils"), "true");
  // Five bytes are not a whole number of blocks, so Decrypt yields nil rather than a script error.
  EXPECT_EQ(scripts.Global("broken"), "nil");
  EXPECT_EQ(log.Lines(LogLevel::Error).size(), 1u);  // the cipher says why
}

TEST_F(CodecBindings, BytesTextsAndIntegers) {
  struct Case {
    const char* expression;
    std::string expected;
  };
  // The doubled backslashes leave escapes for Lua to read. The integer rows fix the byte order by
  // value: IntoBytesBigEnd(10) puts the lowest byte first, and the bytes 1, 0, 0, 128 read as
  // 0x80000001, which is -2147483647.
  const Case cases[] = {
      {"Base64.Encode('hello')", "aGVsbG8="},
      {"Base64.Decode('aGVsbG8=')", "hello"},
      {"Base64.Decode('@@@@')", "nil"},
      {"Hex.Encode('\\0\\255')", "00ff"},
      {"Hex.Decode('4A4b')", "JK"},
      {"Hex.Decode('abc')", "nil"},
      {"Hex.Encode(Md5.Hash(''))", "d41d8cd98f00b204e9800998ecf8427e"},
      {"Hex.Encode(ByteOrder.IntoBytesBigEnd(10))", "0a000000"},
      {"ByteOrder.BytesToIntBigEnd('\\1\\0\\0\\128')", "-2147483647"},
      {"ByteOrder.BytesToIntBigEnd('\\1')", "nil"},
      {"UtilsExtend.ByesToHex(UtilsExtend.IntToBytesLittEnd(1))", "00000001"},
      {"UtilsExtend.BytesToIntLittEnd('\\0\\0\\1\\0')", "256"},
      {"UtilsExtend.BytesToInt('\\0\\0')", "0"},
      {"UtilsExtend.SingleToInt32Bits(1.0)", "1065353216"},
      {"UtilsExtend.Int32BitsToSingle(1069547520)", "1.5"},
      {"UtilsExtend.ToBase64(UtilsExtend.Base64ToBytes('AAEC'))", "AAEC"},
      {"UtilsExtend.ByesToHex(nil)", ""},
      {"UtilsExtend.MD5Encrypt('a')", UtilsExtend::MD5Encrypt("a")},
  };
  for (const Case& c : cases) EXPECT_EQ(Eval(c.expression), c.expected) << c.expression;
}

TEST_F(CodecBindings, WhatThrowsInCppIsAScriptError) {
  struct Case {
    const char* call;
    const char* message;
  };
  // The two integer readers differ on short input: UtilsExtend.BytesToIntBigEnd raises an error
  // where ByteOrder.BytesToIntBigEnd gives nil. This fixture starts no engine, hence the DESHelper
  // message.
  const Case cases[] = {
      {"UtilsExtend.BytesToIntBigEnd('\\1')", "BytesToIntBigEnd needs 4 bytes, got 1"},
      {"UtilsExtend.Base64ToBytes('%%')", "Base64ToBytes: the text is not valid Base64"},
      {"ByteOrder.IntoBytesBigEnd(2^40)", "out of the 32-bit integer range"},
      {"ByteOrder.IntoBytesBigEnd(1.5)", "number has no integer representation"},
      {"Des.Encrypt({}, 'k', 'i')", "string expected, got table"},
      {"DESHelper.DesEncrypt('x')", "no engine is running"},
  };
  for (const Case& c : cases) {
    scripts.MustRun(std::string("ok, why = pcall(function() return ") + c.call + " end)");
    EXPECT_EQ(scripts.Global("ok"), "false") << c.call;
    EXPECT_NE(scripts.Global("why").find(c.message), std::string::npos) << c.call << ": " << scripts.Global("why");
  }
}

TEST(CodecBindingsDESHelper, UsesTheBuildSettingsKeyAsCppDoes) {
  test::TempDir dir;
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // the engine is built.
  std::ofstream(dir / "BuildSettings.json") << R"({"DesKey": "3132333435363738", "DesIV": "3132333435363738"})";
  EngineOptions options;
  options.settings_file = dir / "BuildSettings.json";
  Engine engine(options);
  test::SignedScripts scripts;
  scripts.MustRun(R"lua(
    sealed = DESHelper.DesEncrypt("你好")
    opened = DESHelper.DesDecrypt(sealed)
  )lua");
  // The C++ call runs under the same engine, so equal ciphertext shows that both sides took the
  // same key and IV.
  EXPECT_EQ(scripts.Global("sealed"), DESHelper::DesEncrypt("你好"));
  EXPECT_EQ(scripts.Global("opened"), "你好");
}

}  // namespace
}  // namespace vexora
