/*
 * Fills one buffer in steps, first to one byte short of its end and then to the brim, checking the
 * fill level and the views after the steps. An append that does not fit is refused whole. The
 * storage address taken at the start is compared again at the end.
 */
#include "vexora/net/ReassemblyBuffer.h"

#include <gtest/gtest.h>

#include <vector>

namespace vexora {
namespace {

TEST(ReassemblyBuffer, AppendsBehindTheFillLevelUpToTheLastByteAndNoFurther) {
  ReassemblyBuffer buffer;
  const std::uint8_t* const storage = buffer.data().data();
  EXPECT_EQ(buffer.data().size(), 3'145'728u);
  EXPECT_EQ(buffer.fill(), 0u);

  ASSERT_TRUE(buffer.Append(std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_EQ(buffer.fill(), 3u);
  EXPECT_EQ(buffer.FreeSpace().data(), storage + 3);
  EXPECT_EQ(buffer.FreeSpace().size(), ReassemblyBuffer::kSize - 3);

  // 3 + (kSize - 4) leaves kSize - 1 bytes filled, so the two-byte append below is one byte too
  // long.
  ASSERT_TRUE(buffer.Append(std::vector<std::uint8_t>(ReassemblyBuffer::kSize - 4, 9)));
  EXPECT_FALSE(buffer.Append(std::vector<std::uint8_t>{7, 7}));  // one byte of room
  EXPECT_EQ(buffer.fill(), ReassemblyBuffer::kSize - 1);
  ASSERT_TRUE(buffer.Append(std::vector<std::uint8_t>{8}));
  EXPECT_EQ(buffer.fill(), ReassemblyBuffer::kSize);
  EXPECT_FALSE(buffer.Append(std::vector<std::uint8_t>{8}));
  EXPECT_TRUE(buffer.FreeSpace().empty());

  EXPECT_EQ(buffer.filled()[2], 3);
  EXPECT_EQ(buffer.filled().back(), 8);
  buffer.SetFill(1);
  EXPECT_EQ(buffer.filled().size(), 1u);
  EXPECT_EQ(buffer.data().data(), storage);  // never reallocated
}

}  // namespace
}  // namespace vexora
