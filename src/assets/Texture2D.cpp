#include "vexora/assets/Texture2D.h"

#include <png.h>

#include <algorithm>
#include <cassert>
#include <utility>

#include "vexora/core/Logger.h"

namespace vexora {
namespace {

struct PngImage {
  png_image image{};
  PngImage() { image.version = PNG_IMAGE_VERSION; }
  ~PngImage() { png_image_free(&image); }
  PngImage(const PngImage&) = delete;
  PngImage& operator=(const PngImage&) = delete;
};

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

}  // namespace

Texture2D::Texture2D(int width, int height, std::string name)
    : Object(std::move(name)), width_(std::max(width, 0)), height_(std::max(height, 0)) {
  assert(width_ <= kMaxSide && height_ <= kMaxSide && std::int64_t{width_} * height_ <= kMaxPixels);
  pixels_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
}

std::unique_ptr<Texture2D> Texture2D::DecodePng(std::span<const std::uint8_t> png, std::string name,
                                                std::string* error) {
  if (png.empty()) {
    SetError(error, "not a PNG image: no data");
    return nullptr;
  }
  PngImage reader;
  if (!png_image_begin_read_from_memory(&reader.image, png.data(), png.size())) {
    SetError(error, std::string("not a PNG image: ") + reader.image.message);
    return nullptr;
  }
  const png_uint_32 width = reader.image.width;
  const png_uint_32 height = reader.image.height;
  if (width > static_cast<png_uint_32>(kMaxSide) || height > static_cast<png_uint_32>(kMaxSide) ||
      std::int64_t{width} * std::int64_t{height} > kMaxPixels) {
    SetError(error, "PNG image too large: " + std::to_string(width) + "x" + std::to_string(height));
    return nullptr;
  }
  reader.image.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(reader.image));
  if (!png_image_finish_read(&reader.image, nullptr, rgba.data(), 0, nullptr)) {
    SetError(error, std::string("corrupt PNG image: ") + reader.image.message);
    return nullptr;
  }
  auto texture = std::make_unique<Texture2D>(static_cast<int>(width), static_cast<int>(height), std::move(name));
  // PNG rows run top to bottom; the texture's run bottom to top.
  for (png_uint_32 row = 0; row < height; ++row) {
    const std::uint8_t* src = rgba.data() + static_cast<std::size_t>(row) * width * 4;
    Color32* dst = texture->pixels_.data() + static_cast<std::size_t>(height - 1 - row) * width;
    for (png_uint_32 x = 0; x < width; ++x) dst[x] = {src[4 * x], src[4 * x + 1], src[4 * x + 2], src[4 * x + 3]};
  }
  return texture;
}

bool Texture2D::LoadImage(std::span<const std::uint8_t> png) {
  std::string error;
  auto decoded = DecodePng(png, {}, &error);
  if (!decoded) {
    Logger::Error("Texture2D '" + name() + "': " + error);
    return false;
  }
  width_ = decoded->width_;
  height_ = decoded->height_;
  pixels_ = std::move(decoded->pixels_);
  return true;
}

std::vector<std::uint8_t> Texture2D::EncodeToPNG() const {
  if (width_ == 0 || height_ == 0) return {};
  std::vector<std::uint8_t> rgba(pixels_.size() * 4);
  for (int row = 0; row < height_; ++row) {
    const Color32* src = pixels_.data() + static_cast<std::size_t>(height_ - 1 - row) * width_;
    std::uint8_t* dst = rgba.data() + static_cast<std::size_t>(row) * width_ * 4;
    for (int x = 0; x < width_; ++x) {
      dst[4 * x] = src[x].r;
      dst[4 * x + 1] = src[x].g;
      dst[4 * x + 2] = src[x].b;
      dst[4 * x + 3] = src[x].a;
    }
  }
  PngImage writer;
  writer.image.width = static_cast<png_uint_32>(width_);
  writer.image.height = static_cast<png_uint_32>(height_);
  writer.image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&writer.image, nullptr, &size, 0, rgba.data(), 0, nullptr)) {
    Logger::Error(std::string("Texture2D: cannot encode PNG: ") + writer.image.message);
    return {};
  }
  std::vector<std::uint8_t> out(size);
  if (!png_image_write_to_memory(&writer.image, out.data(), &size, 0, rgba.data(), 0, nullptr)) {
    Logger::Error(std::string("Texture2D: cannot encode PNG: ") + writer.image.message);
    return {};
  }
  out.resize(size);
  return out;
}

Color32 Texture2D::GetPixel32(int x, int y) const {
  if (pixels_.empty()) return {};
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

Color Texture2D::GetPixel(int x, int y) const { return GetPixel32(x, y); }

void Texture2D::SetPixel32(int x, int y, const Color32& color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<std::size_t>(y) * width_ + x] = color;
}

void Texture2D::SetPixel(int x, int y, const Color& color) { SetPixel32(x, y, Color32(color)); }

bool Texture2D::SetPixels32(std::span<const Color32> colors) {
  if (colors.size() != pixels_.size()) {
    Logger::Error("Texture2D '" + name() + "': SetPixels32 needs " + std::to_string(pixels_.size()) +
                  " colours, got " + std::to_string(colors.size()));
    return false;
  }
  std::copy(colors.begin(), colors.end(), pixels_.begin());
  return true;
}

}  // namespace vexora
