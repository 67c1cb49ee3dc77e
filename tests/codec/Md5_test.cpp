/*
 * Compares MD5 digests, written as hex, with published values and one UTF-8 text. The inputs run
 * from empty to 80 digits, which is more than one 64-byte block.
 */
#include "vexora/codec/Md5.h"

#include <gtest/gtest.h>

#include "vexora/codec/Hex.h"

namespace vexora {
namespace {

TEST(Md5, MatchesTheReferenceDigests) {
  struct Case {
    std::string_view text;
    const char* digest;
  };
  // The test suite of RFC 1321, plus UTF-8 text.
  const Case cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
      {"服务器连接成功", "1856382c98a7ba5e09090927fef4d0f2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto digest = Md5::Hash(c.text);
    // Hash returns an optional, so its presence must be asserted before the digest is dereferenced
    // below.
    ASSERT_TRUE(digest.has_value());
    EXPECT_EQ(Hex::Encode(*digest), c.digest);
  }
}

}  // namespace
}  // namespace vexora
