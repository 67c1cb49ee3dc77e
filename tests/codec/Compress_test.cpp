#include "vexora/codec/Compress.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "vexora/codec/GZip.h"
#include "vexora/codec/Hex.h"

namespace vexora {
namespace {

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

TEST(Compress, StringsSurviveTheRoundTrip) {
  const std::string long_text(5000, 'x');
  const std::string texts[] = {"", "a", "压缩 text 压缩 text", "第一行\n第二行\t✓", long_text};
  for (const std::string& text : texts) {
    SCOPED_TRACE(text.substr(0, 20));
    const std::string packed = Compress::CompressString(text);
    EXPECT_EQ(packed.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    EXPECT_EQ(Compress::DecompressString(packed), text);
  }
  EXPECT_LT(Compress::CompressString(long_text).size(), 100u);
}

TEST(Compress, ReadsAndWritesPlainGzipStreams) {
  // Made by Python's gzip.compress("压缩 text 压缩 text".encode(), mtime=0).
  const auto independent =
      Hex::Decode("1f8b08000000000002037bdad7fd7ccf4a8592d48a1285a70836006056c1c217000000").value();
  EXPECT_EQ(Compress::Decompress(independent), Bytes("压缩 text 压缩 text"));

  const std::vector<std::uint8_t> data = Bytes("payload payload payload");
  const std::vector<std::uint8_t> packed = Compress::CompressData(data);
  ASSERT_GE(packed.size(), 18u);
  EXPECT_EQ(packed[0], 0x1f);
  EXPECT_EQ(packed[1], 0x8b);
  EXPECT_EQ(Compress::Decompress(packed), data);
}

TEST(Compress, FailuresRaiseOnlyTheReason) {
  std::vector<std::uint8_t> truncated = Compress::CompressData(Bytes("some bytes to lose"));
  truncated.resize(truncated.size() - 3);
  const std::vector<std::uint8_t> inputs[] = {{}, Bytes("not gzip at all"), truncated};
  for (const auto& input : inputs) {
    SCOPED_TRACE(input.size());
    std::string reason;
    ASSERT_FALSE(GZip::Decompress(input, &reason));
    try {
      Compress::Decompress(input);
      ADD_FAILURE() << "no error raised";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), reason);
    }
  }
}

TEST(Compress, DecompressStringRaisesForTextThatIsNotBase64OrNotGzip) {
  EXPECT_THROW(Compress::DecompressString("not base64!"), std::invalid_argument);
  EXPECT_THROW(Compress::DecompressString("aGVsbG8="), std::runtime_error);  // "hello"
}

}  // namespace
}  // namespace vexora
