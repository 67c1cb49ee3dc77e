/*
 * Checks the two layers of the compression API: raw gzip bytes, and text packed as gzip inside
 * Base64. Output is read back both by the library and by a Python child process, so an error
 * shared by the packing and unpacking code would still show. The remaining tests fix the exception
 * types, the exact messages and the limit on output size.
 */
#include "vexora/codec/Compress.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "vexora/codec/GZip.h"
#include "vexora/codec/Hex.h"

namespace vexora {
namespace {

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// What Python's base64 and gzip modules read from each text: one line of
// hex per text, or "error" for one they refuse.
std::vector<std::string> PythonGunzipBase64(const std::vector<std::string>& texts) {
  // Each text arrives as its own argument, and validate=True makes Python refuse characters
  // outside the alphabet, line breaks included, instead of skipping them.
  std::string command =
      "/usr/bin/python3 -c 'import sys, gzip, base64\n"
      "for a in sys.argv[1:]:\n"
      "    try: print(gzip.decompress(base64.b64decode(a, validate=True)).hex())\n"
      "    except Exception: print(\"error\")'";
  for (const std::string& t : texts) command += " '" + t + "'";  // Base64 needs no quoting inside '...'
  // The deleter closes the pipe and waits for the child on every return path; unique_ptr does not
  // call it for a null pipe.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
  if (!pipe) return {};
  std::string out;
  char chunk[4096];
  for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe.get())) > 0;) out.append(chunk, n);
  std::vector<std::string> lines;
  std::istringstream in(out);
  // An empty text prints an empty line, which getline still returns, so line i stays paired with
  // text i.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string HexOf(std::string_view text) { return Hex::Encode(Bytes(text)); }

TEST(Compress, CompressStringWritesBase64GzipThatAnIndependentReaderReads) {
  const std::string long_text(5000, 'x');
  const std::vector<std::string> texts = {"", "a", "压缩 text 压缩 text", "第一行\n第二行\t✓", long_text};
  std::vector<std::string> packed;
  for (const std::string& text : texts) packed.push_back(Compress::CompressString(text));
  const std::vector<std::string> read = PythonGunzipBase64(packed);
  // This must stop the test, because the loop indexes read by position; a child that printed
  // nothing would leave it empty.
  ASSERT_EQ(read.size(), texts.size()) << "python3 did not run";
  for (std::size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(texts[i].substr(0, 20));
    EXPECT_EQ(read[i], HexOf(texts[i]));
    EXPECT_EQ(Compress::DecompressString(packed[i]), texts[i]);
  }
  // Padded Base64 comes in fours, so fewer than 100 characters means at most 96, or 72 bytes of
  // gzip.
  EXPECT_LT(packed.back().size(), 100u) << "5000 equal bytes compress";
}

TEST(Compress, ReadsAndWritesPlainGzipStreams) {
  // Made by Python's gzip.compress("压缩 text 压缩 text".encode(), mtime=0).
  const auto independent =
      Hex::Decode("1f8b08000000000002037bdad7fd7ccf4a8592d48a1285a70836006056c1c217000000").value();
  EXPECT_EQ(Compress::Decompress(independent), Bytes("压缩 text 压缩 text"));

  const std::vector<std::uint8_t> data = Bytes("payload payload payload");
  const std::vector<std::uint8_t> packed = Compress::CompressData(data);
  // A gzip member has at least a 10-byte header and an 8-byte trailer. The assertion also guards
  // the indexing below.
  ASSERT_GE(packed.size(), 18u);
  EXPECT_EQ(packed[0], 0x1f);
  EXPECT_EQ(packed[1], 0x8b);
  EXPECT_EQ(Compress::Decompress(packed), data);
}

TEST(Compress, FailuresRaiseOnlyTheReason) {
  // "hello gzip\n" by Python's gzip module, less its last 3 bytes.
  const auto truncated = Hex::Decode("1f8b0800000000000203cb48cdc9c95748afca2ce00200397c63560b").value();
  struct Case {
    std::vector<std::uint8_t> input;
    std::size_t maxOutput;
    std::string reason;
  };
  const Case cases[] = {
      {{}, GZip::kDefaultMaxOutput, "gzip decompression failed: the input is empty"},
      {Bytes("not gzip at all"), GZip::kDefaultMaxOutput, "gzip decompression failed: incorrect header check"},
      {truncated, GZip::kDefaultMaxOutput, "gzip decompression failed: the stream is truncated"},
      {Hex::Decode("1f8b0800000000000203cb48cdc9c95748afca2ce00200397c63560b000000").value(), 10,
       "gzip decompression failed: the content exceeds 10 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    try {
      Compress::Decompress(c.input, c.maxOutput);
      // ADD_FAILURE records the failure without throwing, so the handler below cannot swallow it.
      // An exception of another type leaves the loop and fails the test.
      ADD_FAILURE() << "no error raised";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), c.reason);
    }
  }
  // "hello gzip\n" packed, as Base64: 11 bytes are over a bound of 10.
  const std::string packed = Compress::CompressString("hello gzip\n");
  EXPECT_THROW(Compress::DecompressString(packed, 10), std::runtime_error);
  // The bound is inclusive: 11 bytes pass with a limit of 11.
  EXPECT_EQ(Compress::DecompressString(packed, 11), "hello gzip\n");
}

TEST(Compress, DecompressStringRaisesForTextThatIsNotBase64OrNotGzip) {
  // The exception type tells which layer failed. std::invalid_argument is not a
  // std::runtime_error, so a handler for the gzip failures alone does not catch bad Base64.
  EXPECT_THROW(Compress::DecompressString("not base64!"), std::invalid_argument);
  EXPECT_THROW(Compress::DecompressString("aGVsbG8="), std::runtime_error);  // "hello"
}

}  // namespace
}  // namespace vexora
