/*
 * Checks the conversion between a 32-bit signed integer and four bytes, least significant first.
 * Writing and reading are each compared with fixed bytes, so a matching mistake in both could not
 * cancel out. Reading returns an optional and logs an error when it has too few bytes.
 */
#include "vexora/codec/ByteOrder.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "vexora/core/LogCapture.h"

namespace vexora {
namespace {

using Four = std::array<std::uint8_t, 4>;

TEST(ByteOrder, WritesAndReadsLeastSignificantByteFirst) {
  const std::pair<std::int32_t, Four> cases[] = {
      {10, {0x0A, 0, 0, 0}},
      {4, {0x04, 0, 0, 0}},
      {1, {0x01, 0, 0, 0}},
      {0x12345678, {0x78, 0x56, 0x34, 0x12}},
      {-1, {0xFF, 0xFF, 0xFF, 0xFF}},
      {INT32_MIN, {0x00, 0x00, 0x00, 0x80}},
      {INT32_MAX, {0xFF, 0xFF, 0xFF, 0x7F}},
  };
  for (const auto& [num, bytes] : cases) {
    SCOPED_TRACE(num);
    EXPECT_EQ(ByteOrder::IntoBytesBigEnd(num), bytes);
    EXPECT_EQ(ByteOrder::BytesToIntBigEnd(bytes), num);
  }
}

TEST(ByteOrder, ReadsOnlyTheFirstFourBytes) {
  const std::vector<std::uint8_t> five{0x04, 0x00, 0x00, 0x00, 0xFF};
  // The fifth byte, 0xFF, must not affect the result, so longer buffers are accepted.
  EXPECT_EQ(ByteOrder::BytesToIntBigEnd(five), 4);
}

TEST(ByteOrder, ShortInputIsAbsentWithAnErrorAndReadsNothingBeyondIt) {
  // Each span ends exactly at a heap allocation's end, so an over-read is an
  // AddressSanitizer error.
  for (std::size_t n = 0; n < 4; ++n) {
    SCOPED_TRACE(n);
    // A fresh capture for each length lets the comparison below demand exactly one error line.
    LogCapture log;
    const std::vector<std::uint8_t> bytes(n, 0x01);
    EXPECT_FALSE(ByteOrder::BytesToIntBigEnd(bytes).has_value());
    EXPECT_EQ(log.Lines(LogLevel::Error), std::vector<std::string>{"BytesToIntBigEnd needs 4 bytes, got " + std::to_string(n)});
  }
}

}  // namespace
}  // namespace vexora
