/*
 * Checks gzip packing and unpacking on raw bytes, with fixed members from another implementation
 * as the reference. Decompression reads concatenated members as one content, applies its size
 * bound to their sum and accepts only a stream that is complete to its last byte. A failure gives
 * an absent result and, through an optional pointer, a message with a fixed prefix.
 */
#include "vexora/codec/GZip.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "vexora/codec/Hex.h"

namespace vexora {
namespace {

std::vector<std::uint8_t> FromHex(std::string_view hex) { return Hex::Decode(hex).value(); }
std::vector<std::uint8_t> Ascii(std::string_view text) { return {text.begin(), text.end()}; }

// Members written by an independent gzip (Python's gzip module, mtime 0).
const char kHelloMember[] = "1f8b0800000000000203cb48cdc9c95748afca2ce00200397c63560b000000";  // "hello gzip\n"
const char kChineseMember[] = "1f8b08000000000002037bbe66cd935d3dcfd66d050081897a9309000000";  // "第二段"

TEST(GZip, RoundTripsSmallLargeAndEmptyData) {
  // The fixed seed gives the same noise on each run. Noise hardly compresses and the two million
  // zeros compress greatly, so the buffers are tried at both extremes.
  std::mt19937 rng(7);
  std::vector<std::uint8_t> noise(300'000);
  for (auto& b : noise) b = static_cast<std::uint8_t>(rng());
  const std::vector<std::vector<std::uint8_t>> inputs{
      {}, Ascii("hello gzip\n"), Ascii("压缩的中文文本"), noise, std::vector<std::uint8_t>(2'000'000, 0)};
  for (const auto& input : inputs) {
    SCOPED_TRACE(input.size());
    const auto packed = GZip::Compress(input);
    // Both assertions must come first: the next lines dereference the optional and index its
    // bytes.
    ASSERT_TRUE(packed.has_value());
    ASSERT_GE(packed->size(), 18u);
    EXPECT_EQ((*packed)[0], 0x1f);  // RFC 1952 magic and deflate method
    EXPECT_EQ((*packed)[1], 0x8b);
    EXPECT_EQ((*packed)[2], 0x08);
    EXPECT_EQ(GZip::Decompress(*packed), input);
  }
}

TEST(GZip, ReadsAnIndependentStreamAndConcatenatedMembers) {
  EXPECT_EQ(GZip::Decompress(FromHex(kHelloMember)), Ascii("hello gzip\n"));
  const auto two = FromHex(std::string(kHelloMember) + kChineseMember);
  EXPECT_EQ(GZip::Decompress(two), Ascii("hello gzip\n第二段"));
  auto three = *GZip::Compress(Ascii("a"));
  const auto empty_member = *GZip::Compress({});
  // The empty member between "a" and "b" adds no content, but must not be taken for the end of the
  // stream.
  three.insert(three.end(), empty_member.begin(), empty_member.end());
  const auto b = *GZip::Compress(Ascii("b"));
  three.insert(three.end(), b.begin(), b.end());
  EXPECT_EQ(GZip::Decompress(three), Ascii("ab"));
}

TEST(GZip, ContentBeyondTheBoundIsRefused) {
  // "hello gzip\n" is 11 bytes, the two members 20 (11 + 9 bytes of "第二段").
  const auto two = FromHex(std::string(kHelloMember) + kChineseMember);
  EXPECT_EQ(GZip::Decompress(two, nullptr, 20), Ascii("hello gzip\n第二段"));
  std::string error;
  // The first member's 11 bytes fit within 19; the second brings the total to 20, so the bound has
  // to be carried from member to member.
  EXPECT_FALSE(GZip::Decompress(two, &error, 19));
  EXPECT_EQ(error, "gzip decompression failed: the content exceeds 19 bytes");
  EXPECT_FALSE(GZip::Decompress(FromHex(kHelloMember), &error, 10));
  EXPECT_EQ(GZip::Decompress(FromHex(kHelloMember), nullptr, 11), Ascii("hello gzip\n"));

  // A bomb of many small members: 1 MiB of zeros each, about 1 KiB packed.
  const std::size_t mib = 1024 * 1024;
  const auto member = *GZip::Compress(std::vector<std::uint8_t>(mib, 0));
  std::vector<std::uint8_t> bomb;
  // Rounding the quotient down and adding one makes the total exceed the bound whether or not the
  // bound is a whole number of MiB.
  for (std::size_t i = 0; i < GZip::kDefaultMaxOutput / mib + 1; ++i)
    bomb.insert(bomb.end(), member.begin(), member.end());
  ASSERT_LT(bomb.size(), 100u * 1024);
  EXPECT_FALSE(GZip::Decompress(bomb, &error));
  EXPECT_EQ(error,
            "gzip decompression failed: the content exceeds " + std::to_string(GZip::kDefaultMaxOutput) + " bytes");
}

TEST(GZip, EveryTruncationIsAnError) {
  const auto whole = FromHex(std::string(kHelloMember) + kChineseMember);
  // The array holds 62 hex digits and a terminating null, so 63 / 2 rounds down to 31, the size of
  // the first member. This works only while the constant is an array, not a pointer.
  const std::size_t first = sizeof kHelloMember / 2;
  for (std::size_t n = 0; n < whole.size(); ++n) {
    if (n == first) continue;  // exactly the first member: a complete stream
    SCOPED_TRACE(n);
    std::string error;
    // Above 31 bytes the first member is whole and the second is cut. The call must fail then too,
    // instead of returning the content of the first.
    EXPECT_FALSE(GZip::Decompress(std::span(whole.data(), n), &error).has_value());
    EXPECT_FALSE(error.empty());
  }
}

TEST(GZip, RejectsCorruptOrForeignStreams) {
  auto bad_crc = FromHex(kHelloMember);
  // The last 8 bytes are the CRC-32 and then the content length, 4 bytes each, low byte first.
  // This flips a bit of the checksum; the change at size - 4 turns the length 11 into 10.
  bad_crc[bad_crc.size() - 8] ^= 1;
  auto bad_size = FromHex(kHelloMember);
  bad_size[bad_size.size() - 4] ^= 1;
  auto trailing = FromHex(kHelloMember);
  trailing.push_back(0x00);
  const std::pair<const char*, std::vector<std::uint8_t>> cases[] = {
      {"bad checksum", bad_crc},
      {"bad length", bad_size},
      {"trailing byte", trailing},
      {"zlib stream, not gzip", FromHex("789ccb48cdc9c95748afca2ce00200197a03f9")},
      {"plain text", Ascii("hello gzip\n")},
  };
  for (const auto& [name, input] : cases) {
    SCOPED_TRACE(name);
    std::string error;
    EXPECT_FALSE(GZip::Decompress(input, &error).has_value());
    // Searching backwards from position 0 can match only at the start, so this tests for the
    // prefix.
    EXPECT_EQ(error.rfind("gzip decompression failed: ", 0), 0u) << error;
  }
}

}  // namespace
}  // namespace vexora
