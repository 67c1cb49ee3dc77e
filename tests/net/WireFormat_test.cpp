/*
 * Pins the bytes of the wire format against literal hex, so a change of byte order, field width or
 * id breaks a test. It also checks decryption with one known ciphertext and one damaged one.
 */
#include "vexora/net/WireFormat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vexora/codec/Hex.h"
#include "vexora/core/LogCapture.h"

namespace vexora {
namespace {

std::vector<std::uint8_t> FromHex(std::string_view hex) { return Hex::Decode(hex).value(); }

TEST(WireFormat, HeartbeatAndCloseFramesAreLengthFourWithTheirIds) {
  EXPECT_EQ(WireFormat::TCPDataLen, 4);
  EXPECT_EQ(WireFormat::TCPMsgIdLen, 4);
  EXPECT_EQ(WireFormat::heartBeatId, 10);
  EXPECT_EQ(Hex::Encode(WireFormat::heartBeatBytes), "040000000a000000");
  EXPECT_EQ(Hex::Encode(WireFormat::closeBytes), "0400000000000000");
}

TEST(WireFormat, FieldsAreLeastSignificantByteFirst) {
  EXPECT_EQ(Hex::Encode(WireFormat::IntoBytesBigEnd(10)), "0a000000");
  EXPECT_EQ(WireFormat::BytesToIntBigEnd(FromHex("04000000")), 4);
  // The last byte carries the highest weight: 1 << 24 is 16,777,216. Read the other way round, the
  // same bytes would give 1.
  EXPECT_EQ(WireFormat::BytesToIntBigEnd(FromHex("00000001")), 16'777'216);
}

TEST(WireFormat, DecryptFromBytesGivesThePlaintextOrAbsentWithOneError) {
  const std::vector<std::uint8_t> key{'1', '2', '3', '4', '5', '6', '7', '8'};
  LogCapture log;
  EXPECT_EQ(WireFormat::DecryptFromBytes(FromHex("b31a98651ab0abe4"), key, key),
            (std::vector<std::uint8_t>{'h', 'e', 'l', 'l', 'o'}));
  EXPECT_TRUE(log.Lines().empty());
  // The same ciphertext less its last byte: the result must be absent, and the failure logged as
  // exactly one error.
  EXPECT_FALSE(WireFormat::DecryptFromBytes(FromHex("b31a98651ab0ab"), key, key).has_value());
  EXPECT_EQ(log.Lines(LogLevel::Error).size(), 1u);
}

}  // namespace
}  // namespace vexora
