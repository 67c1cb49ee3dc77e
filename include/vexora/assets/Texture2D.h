#pragma once
// A 2D texture held as RGBA8 pixels in memory. There is no GPU: the pixels
// are the texture, so a SetPixel is visible to GetPixel at once; Apply() only
// counts uploads (updateCount) for code that waits on it.
//
// Coordinates: (0, 0) is the bottom-left pixel, x to the right, y up; the
// pixel arrays run row by row from the bottom row. PNG files are stored top
// row first; DecodePng and EncodeToPNG turn them over.
//
// PNG reading goes through libpng and never throws or crashes on bad data:
// it fails with a reason (not a PNG, truncated, corrupt, larger than
// kMaxSide pixels on a side or kMaxPixels in all).

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vexora/core/Color.h"
#include "vexora/core/Color32.h"
#include "vexora/core/Object.h"

namespace vexora {

class Texture2D : public Object {
 public:
  static constexpr std::string_view kAssetTypeName = "Texture2D";
  static constexpr int kMaxSide = 16384;
  static constexpr std::int64_t kMaxPixels = 64ll << 20;

  // Transparent black pixels. Negative sizes count as 0; sizes beyond the
  // limits are a programming error.
  Texture2D(int width, int height, std::string name = {});

  // Absent on bad data, with the reason in *error when given.
  static std::unique_ptr<Texture2D> DecodePng(std::span<const std::uint8_t> png, std::string name = {},
                                              std::string* error = nullptr);
  // Replaces size and pixels with the PNG's. On bad data the texture is
  // left as it was, the reason is logged at error level and false returned.
  bool LoadImage(std::span<const std::uint8_t> png);
  // 8-bit RGBA PNG of the pixels; empty only if libpng fails to encode.
  std::vector<std::uint8_t> EncodeToPNG() const;

  int width() const { return width_; }
  int height() const { return height_; }

  // Reads clamp coordinates to the edges; a texture without pixels reads
  // transparent black. Writes outside the texture are ignored.
  Color GetPixel(int x, int y) const;
  Color32 GetPixel32(int x, int y) const;
  void SetPixel(int x, int y, const Color& color);
  void SetPixel32(int x, int y, const Color32& color);

  std::vector<Color32> GetPixels32() const { return pixels_; }
  std::span<const Color32> GetPixelData() const { return pixels_; }
  // Needs exactly width * height colours; otherwise logs an error, changes
  // nothing and returns false.
  bool SetPixels32(std::span<const Color32> colors);

  void Apply() { ++updateCount_; }
  std::uint32_t updateCount() const { return updateCount_; }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<Color32> pixels_;
  std::uint32_t updateCount_ = 0;
};

}  // namespace vexora
