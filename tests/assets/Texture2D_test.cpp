/*
 * Tests PNG decoding and encoding, pixel access on the texture class, and the checks made when a
 * sprite is cut from a texture. Pixel rows count from the bottom while PNG stores the top row
 * first, so the orientation tests rest on kTwoByTwo, an image that does not come from the encoder
 * under test. OnePixelPng assembles further inputs from PutChunk and PutBigEndian, one per colour
 * type. Damaged inputs are expected to fail with a reason, returned through the error pointer by
 * DecodePng or logged by LoadImage.
 */
#include "vexora/assets/Texture2D.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <zlib.h>

#include <cstdint>

#include <string>
#include <vector>

#include "vexora/assets/Sprite.h"
#include "vexora/core/LogCapture.h"

namespace vexora {
namespace {

// A 2x2 RGBA PNG written by hand (not by this code base): the top row is
// red, green; the bottom row blue, half-transparent white.
const std::vector<std::uint8_t> kTwoByTwo = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00,
    0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x72, 0xb6, 0x0d, 0x24, 0x00, 0x00, 0x00, 0x13, 0x49,
    0x44, 0x41, 0x54, 0x78, 0xda, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x0c, 0x81, 0x34, 0x08, 0x34, 0x00, 0x00, 0x49,
    0x49, 0x09, 0x78, 0x9c, 0x51, 0x17, 0x92, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

const Color32 kRed{255, 0, 0, 255};
const Color32 kGreen{0, 255, 0, 255};
const Color32 kBlue{0, 0, 255, 255};
const Color32 kHalfWhite{255, 255, 255, 128};

TEST(Texture2D, DecodesPngWithTheBottomRowFirst) {
  std::string error;
  auto texture = Texture2D::DecodePng(kTwoByTwo, "tiles", &error);
  ASSERT_TRUE(texture) << error;
  EXPECT_EQ(texture->name(), "tiles");
  ASSERT_EQ(texture->width(), 2);
  ASSERT_EQ(texture->height(), 2);
  EXPECT_EQ(texture->GetPixel32(0, 0), kBlue);
  EXPECT_EQ(texture->GetPixel32(1, 0), kHalfWhite);
  EXPECT_EQ(texture->GetPixel32(0, 1), kRed);
  EXPECT_EQ(texture->GetPixel32(1, 1), kGreen);
  EXPECT_EQ(texture->GetPixels32(), (std::vector<Color32>{kBlue, kHalfWhite, kRed, kGreen}));
  EXPECT_NEAR(texture->GetPixel(1, 0).a, 128 / 255.0f, 1e-6);
}

TEST(Texture2D, EncodeThenDecodeKeepsEveryPixel) {
  // Width and height differ and red follows x, green y, so swapped axes would show. Pixel (2, 1),
  // for example, holds 160, 200, 7, 253.
  Texture2D texture(3, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x)
      texture.SetPixel32(x, y, {static_cast<std::uint8_t>(x * 80), static_cast<std::uint8_t>(y * 200), 7,
                                static_cast<std::uint8_t>(255 - x)});
  auto png = texture.EncodeToPNG();
  ASSERT_FALSE(png.empty());
  auto back = Texture2D::DecodePng(png);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width(), 3);
  EXPECT_EQ(back->height(), 2);
  EXPECT_EQ(back->GetPixels32(), texture.GetPixels32());
  // Written top row first, like any PNG.
  auto handMade = Texture2D::DecodePng(kTwoByTwo);
  // Decoding is already tied to the hand-written image, so an encoder that wrote the bottom row
  // first would bring red back at (0, 0).
  auto again = Texture2D::DecodePng(handMade->EncodeToPNG());
  EXPECT_EQ(again->GetPixel32(0, 1), kRed);
}

std::vector<std::uint8_t> WithByte(std::vector<std::uint8_t> png, std::size_t at, std::uint8_t value) {
  png[at] = value;
  return png;
}

TEST(Texture2D, BadPngDataFailsWithAReason) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> data;
    const char* reasonPart;
  };
  // The signature takes 8 bytes and the IHDR chunk 25, so a cut at 40 ends 7 bytes into the next
  // chunk, inside its length and type. Byte 17 belongs to the width; changing it also leaves the
  // chunk's checksum wrong.
  const std::vector<Case> cases = {
      {"empty", {}, "no data"},
      {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, "not a PNG"},
      {"truncated after the header", std::vector<std::uint8_t>(kTwoByTwo.begin(), kTwoByTwo.begin() + 40), "PNG"},
      {"truncated image data", std::vector<std::uint8_t>(kTwoByTwo.begin(), kTwoByTwo.begin() + 55), "PNG"},
      {"damaged header chunk", WithByte(kTwoByTwo, 17, 0x7f), "PNG"},
      {"damaged image data", WithByte(kTwoByTwo, 45, 0x00), "PNG"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    EXPECT_FALSE(Texture2D::DecodePng(c.data, "bad", &error));
    EXPECT_NE(error.find(c.reasonPart), std::string::npos) << error;
  }
}

// Appends the highest byte first, as PNG wants its integers: 13 becomes 00 00 00 0d.
void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// The process's highest resident memory so far, in kilobytes on Linux. It never falls, so the
// difference between two readings is how far the peak rose between them.
long PeakResidentKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Appends length, type, data and checksum. The length counts the data alone, while the checksum
// covers type and data, so those two are joined in body first. type must have at least four
// characters.
void PutChunk(std::vector<std::uint8_t>& png, const char* type, const std::vector<std::uint8_t>& data) {
  PutBigEndian(png, static_cast<std::uint32_t>(data.size()));
  std::vector<std::uint8_t> body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  png.insert(png.end(), body.begin(), body.end());
  PutBigEndian(png, static_cast<std::uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

// A 1x1 PNG of the colour type and depth, one scanline of `sample` bytes,
// with extra chunks (PLTE, tRNS, text) before the image data.
std::vector<std::uint8_t> OnePixelPng(std::uint8_t depth, std::uint8_t colorType, std::vector<std::uint8_t> sample,
                                      const std::vector<std::pair<const char*, std::vector<std::uint8_t>>>& extra) {
  std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<std::uint8_t> header;
  PutBigEndian(header, 1);
  PutBigEndian(header, 1);
  header.insert(header.end(), {depth, colorType, 0, 0, 0});
  PutChunk(png, "IHDR", header);
  // Kept in the caller's order: PLTE has to come before tRNS, and both before IDAT.
  for (const auto& [type, data] : extra) PutChunk(png, type, data);
  sample.insert(sample.begin(), 0);  // filter type None
  // compress needs room for the worst case and then sets size to the bytes it used; the rest is
  // cut off before the chunk is written.
  std::vector<std::uint8_t> packed(compressBound(static_cast<uLong>(sample.size())));
  uLongf size = static_cast<uLongf>(packed.size());
  compress(packed.data(), &size, sample.data(), static_cast<uLong>(sample.size()));
  packed.resize(size);
  PutChunk(png, "IDAT", packed);
  PutChunk(png, "IEND", {});
  return png;
}

TEST(Texture2D, EveryColourTypeDecodesToRgba) {
  const std::vector<std::uint8_t> text = {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 'h', 'i'};
  struct Case {
    const char* what;
    std::vector<std::uint8_t> png;
    Color32 pixel;
  };
  // The palette pixel is index 1: the second PLTE triple gives 10, 20, 30 and the second tRNS byte
  // the alpha 0x33. 16-bit samples keep their high byte, so 0x12 0x34 becomes 0x12. Types without
  // alpha come out opaque.
  const std::vector<Case> cases = {
      {"grey", OnePixelPng(8, 0, {0x40}, {}), {0x40, 0x40, 0x40, 0xff}},
      {"grey and alpha", OnePixelPng(8, 4, {0x40, 0x80}, {}), {0x40, 0x40, 0x40, 0x80}},
      {"rgb with a text chunk", OnePixelPng(8, 2, {1, 2, 3}, {{"tEXt", text}}), {1, 2, 3, 0xff}},
      {"palette with transparency", OnePixelPng(8, 3, {1}, {{"PLTE", {9, 9, 9, 10, 20, 30}}, {"tRNS", {0xff, 0x33}}}),
       {10, 20, 30, 0x33}},
      {"16-bit rgba", OnePixelPng(16, 6, {0x12, 0x34, 0x56, 0x78, 0x9a, 0xbc, 0xde, 0xf0}, {}), {0x12, 0x56, 0x9a, 0xde}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    auto texture = Texture2D::DecodePng(c.png, "one", &error);
    ASSERT_TRUE(texture) << error;
    ASSERT_EQ(texture->width(), 1);
    const Color32 got = texture->GetPixel32(0, 0);
    EXPECT_EQ(got.r, c.pixel.r);
    EXPECT_EQ(got.g, c.pixel.g);
    EXPECT_EQ(got.b, c.pixel.b);
    EXPECT_EQ(got.a, c.pixel.a);
  }
}

// The signature, a 1x1 RGBA header and the start of a text chunk that claims
// 0x49130000 bytes: 41 bytes in all. Decoding them must not cost the
// memory that the chunk claims.
TEST(Texture2D, AChunkThatClaimsAGigabyteIsRefusedWithoutAllocatingIt) {
  std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<std::uint8_t> header = {'I', 'H', 'D', 'R'};
  PutBigEndian(header, 1);
  PutBigEndian(header, 1);
  header.insert(header.end(), {8, 6, 0, 0, 0});
  PutBigEndian(png, 13);
  png.insert(png.end(), header.begin(), header.end());
  PutBigEndian(png, static_cast<std::uint32_t>(crc32(0, header.data(), static_cast<uInt>(header.size()))));
  PutBigEndian(png, 0x49130000);
  png.insert(png.end(), {'i', 'T', 'X', 't'});
  // 8 for the signature, 25 for the header chunk, 4 for the claimed length and 4 for the type.
  ASSERT_EQ(png.size(), 41u);

  const long before = PeakResidentKb();
  std::string error;
  EXPECT_FALSE(Texture2D::DecodePng(png, "bomb", &error));
  EXPECT_NE(error.find("PNG"), std::string::npos) << error;
  EXPECT_LT(PeakResidentKb() - before, 64 * 1024);
}

TEST(Texture2D, LoadImageKeepsTheOldPixelsOnBadData) {
  LogCapture log;
  Texture2D texture(1, 1, "icon");
  texture.SetPixel32(0, 0, kGreen);
  std::vector<std::uint8_t> garbage(100, 0x42);
  EXPECT_FALSE(texture.LoadImage(garbage));
  EXPECT_EQ(texture.width(), 1);
  EXPECT_EQ(texture.GetPixel32(0, 0), kGreen);
  ASSERT_EQ(log.Lines(LogLevel::Error).size(), 1u);
  EXPECT_NE(log.Lines(LogLevel::Error)[0].find("icon"), std::string::npos);

  EXPECT_TRUE(texture.LoadImage(kTwoByTwo));
  EXPECT_EQ(texture.width(), 2);
  EXPECT_EQ(texture.GetPixel32(0, 1), kRed);
}

TEST(Texture2D, ReadsClampAndWritesOutsideAreIgnored) {
  LogCapture log;
  auto texture = Texture2D::DecodePng(kTwoByTwo);
  // Coordinates clamp per axis: (-5, -5) reads (0, 0) and (9, 9) reads (1, 1).
  EXPECT_EQ(texture->GetPixel32(-5, -5), kBlue);
  EXPECT_EQ(texture->GetPixel32(9, 9), kGreen);
  texture->SetPixel32(2, 0, kRed);
  // Unchecked, this would land at index 1 * 2 - 1 = 1 and turn the half-white pixel red.
  texture->SetPixel32(-1, 1, kRed);
  EXPECT_EQ(texture->GetPixels32(), (std::vector<Color32>{kBlue, kHalfWhite, kRed, kGreen}));

  // Three colours for four pixels are refused as a whole, so even the first pixel keeps its blue.
  std::vector<Color32> three(3, kRed);
  EXPECT_FALSE(texture->SetPixels32(three));
  EXPECT_EQ(texture->GetPixel32(0, 0), kBlue);
  std::vector<Color32> four(4, kRed);
  EXPECT_TRUE(texture->SetPixels32(four));
  EXPECT_EQ(texture->GetPixel32(1, 1), kRed);
  texture->Apply();
  // One Apply counts once; the writes before it added nothing.
  EXPECT_EQ(texture->updateCount(), 1u);
  EXPECT_EQ(Texture2D(0, 0).GetPixel32(0, 0), Color32());
}

TEST(Sprite, CreateChecksTheRectangleAgainstItsTexture) {
  Texture2D texture(32, 16);
  struct Case {
    Rect rect;
    float ppu;
    bool ok;
  };
  // The second rectangle ends exactly at 32 and 16 and fits; the third ends at 17 + 16 = 33, one
  // past the edge. Negative origins, negative sizes and a ppu of zero are refused.
  const Case cases[] = {
      {{0, 0, 32, 16}, 100, true},  {{16, 8, 16, 8}, 100, true},  {{17, 0, 16, 16}, 100, false},
      {{0, -1, 4, 4}, 100, false},  {{4, 4, -2, 2}, 100, false},  {{0, 0, 4, 4}, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToString(c.rect));
    std::string error;
    auto sprite = Sprite::Create(&texture, c.rect, {0.5f, 0.5f}, c.ppu, "s", &error);
    EXPECT_EQ(sprite != nullptr, c.ok) << error;
    if (!c.ok) {
      EXPECT_NE(error.find("'s'"), std::string::npos);
    }
  }
  // The pivot is a fraction of the rectangle, 0.25 * 32 = 8 and 1 * 16 = 16, and the world size is
  // pixels divided by ppu: 32 / 16 = 2 and 16 / 16 = 1.
  auto sprite = Sprite::Create(&texture, {0, 0, 32, 16}, {0.25f, 1.0f}, 16, "hero");
  EXPECT_EQ(sprite->texture().get(), &texture);
  EXPECT_EQ(sprite->pivotPixels(), Vector2(8, 16));
  EXPECT_EQ(sprite->worldSize(), Vector2(2, 1));
  EXPECT_FALSE(Sprite::Create(nullptr, {0, 0, 1, 1}));
}

}  // namespace
}  // namespace vexora
