#include "vexora/codec/Utf8.h"

#include <gtest/gtest.h>

#include <string>

#include "vexora/codec/Hex.h"

namespace vexora {
namespace {

std::string FromHex(std::string_view hex) {
  const auto bytes = Hex::Decode(hex).value();
  return {bytes.begin(), bytes.end()};
}

// Expected texts from an independent decoder (Python's bytes.decode with
// errors="replace"), which replaces each maximal ill-formed subpart once.
struct Case {
  const char* input;
  const char* decoded;
};
constexpr Case kCases[] = {
    {"", ""},
    {"41", "41"},
    {"e4bda0", "e4bda0"},      // 你
    {"f09f9880", "f09f9880"},  // four bytes
    {"80", "efbfbd"},          // lone continuation byte
    {"c0af", "efbfbdefbfbd"},  // overlong "/"
    {"c1bf", "efbfbdefbfbd"},
    {"c2", "efbfbd"},                          // cut at the end
    {"e08080", "efbfbdefbfbdefbfbd"},          // overlong three-byte form
    {"e0a0", "efbfbd"},                        // cut: one replacement for both
    {"e0a080", "e0a080"},                      // smallest three-byte form
    {"eda080", "efbfbdefbfbdefbfbd"},          // a surrogate
    {"ed9fbf", "ed9fbf"},                      // just below the surrogates
    {"f4908080", "efbfbdefbfbdefbfbdefbfbd"},  // beyond U+10FFFF
    {"f48fbfbf", "f48fbfbf"},                  // U+10FFFF
    {"f5", "efbfbd"},
    {"ff", "efbfbd"},
    {"e4bd41", "efbfbd41"},  // cut by an ASCII byte, which is kept
    {"f09f98", "efbfbd"},
    {"f09f9841", "efbfbd41"},
    {"efbbbf41", "efbbbf41"},  // a byte-order mark is a character
    {"e4bda080e4bda0", "e4bda0efbfbde4bda0"},
};

TEST(Utf8, ReplacesEachMaximalIllFormedSubpartOnce) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.input);
    const std::string input = FromHex(c.input);
    const std::string decoded = Utf8::Decode(input);
    EXPECT_EQ(Hex::Encode({reinterpret_cast<const std::uint8_t*>(decoded.data()), decoded.size()}), c.decoded);
    EXPECT_TRUE(Utf8::IsValid(decoded));
    EXPECT_EQ(Utf8::IsValid(input), input == decoded);
  }
}

TEST(Utf8, SkipsOneLeadingByteOrderMarkOnlyWhenAsked) {
  EXPECT_EQ(Utf8::DecodeSkippingBom(FromHex("efbbbf41")), "A");
  EXPECT_EQ(Utf8::DecodeSkippingBom(FromHex("efbbbfefbbbf41")), FromHex("efbbbf41"));
  EXPECT_EQ(Utf8::DecodeSkippingBom(FromHex("41efbbbf")), FromHex("41efbbbf"));
  EXPECT_EQ(Utf8::DecodeSkippingBom(FromHex("efbb")), FromHex("efbfbd"));
}

}  // namespace
}  // namespace vexora
