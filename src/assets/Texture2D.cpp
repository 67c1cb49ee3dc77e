/*
 * Holds an image as Color32 pixels in rows from the bottom up, and converts it from and to PNG.
 * DecodePng checks the signature, lets ReadRgba unpack the file into RGBA bytes through libpng's
 * callbacks, then flips the rows into a new texture, whose pixels LoadImage can take over.
 * EncodeToPNG flips them back and uses libpng's simplified API. Throughout, pixels_ holds width_ *
 * height_ entries, with pixel (x, y) at y * width_ + x.
 */
#include "vexora/assets/Texture2D.h"

#include <png.h>

#include <algorithm>
#include <cassert>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "vexora/core/Logger.h"

namespace vexora {
namespace {

// Bounds for what one ancillary chunk may make libpng allocate, and for how
// many it keeps: a few bytes of PNG can declare a chunk of a gigabyte (or a
// compressed text that inflates to one), and libpng allocates the declared
// size before it reads. Image data (IDAT) is not held to this limit.
constexpr png_alloc_size_t kChunkMallocMax = 4u << 20;
constexpr png_uint_32 kChunkCacheMax = 128;

// Text and colour-profile chunks carry nothing a texture uses: they are
// skipped unread (libpng then neither allocates nor inflates them).
constexpr png_byte kSkippedChunks[] = {'t', 'E', 'X', 't', '\0', 'z', 'T', 'X', 't', '\0', 'i', 'T', 'X', 't', '\0',
                                       'i', 'C', 'C', 'P', '\0', 's', 'P', 'L', 'T', '\0'};

// Owns what libpng attaches to a png_image, so that every return path frees it. The version must
// be set before libpng is called, and a copy would free the same data twice.
struct PngImage {
  png_image image{};
  PngImage() { image.version = PNG_IMAGE_VERSION; }
  ~PngImage() { png_image_free(&image); }
  PngImage(const PngImage&) = delete;
  PngImage& operator=(const PngImage&) = delete;
};

struct MemoryInput {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t offset;
};

struct ReadFailure {
  char message[160];
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
  auto* in = static_cast<MemoryInput*>(png_get_io_ptr(png));
  // The offset never passes the size, so the subtraction cannot wrap. With 100 bytes and offset
  // 96, a read of 4 passes and one of 8 fails; png_error does not return, so nothing is copied
  // then.
  if (length > in->size - in->offset) png_error(png, "read beyond end of data");
  std::memcpy(out, in->data + in->offset, length);
  in->offset += length;
}

// libpng forbids an error handler to return. The message is copied first, cut to 159 characters if
// need be, because DecodePng reads it after the read struct is gone.
void OnPngError(png_structp png, png_const_charp message) {
  auto* failure = static_cast<ReadFailure*>(png_get_error_ptr(png));
  std::snprintf(failure->message, sizeof failure->message, "%s", message);
  png_longjmp(png, 1);
}

// Replaces libpng's default handler, which would print warnings to stderr.
void OnPngWarning(png_structp, png_const_charp) {}

struct PngHeader {
  png_uint_32 width = 0;
  png_uint_32 height = 0;
};

// Tells DecodePng how to word the error: NotPng for a failure before the header is known, Corrupt
// for one after it.
enum class ReadStep { Ok, NotPng, TooLarge, Corrupt };

// The libpng part: only trivially destructible locals live here, since an
// error leaves through longjmp. `rgba` belongs to the caller; it is sized
// once the header is known.
ReadStep ReadRgba(const MemoryInput& source, std::vector<std::uint8_t>* rgba, PngHeader* header, ReadFailure* failure) {
  MemoryInput input = source;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, failure, OnPngError, OnPngWarning);
  if (png == nullptr) {
    std::snprintf(failure->message, sizeof failure->message, "out of memory");
    return ReadStep::NotPng;
  }
  png_infop info = png_create_info_struct(png);
  // Both variables change between setjmp and a possible longjmp; without volatile their values
  // would be indeterminate in the error branch. For `rows` it is the pointer that is volatile, not
  // the vector.
  volatile ReadStep step = ReadStep::NotPng;
  std::vector<png_bytep>* volatile rows = nullptr;
  // setjmp first returns 0; a later png_error comes back here with 1. `rows` may still be null
  // then, which delete accepts.
  if (setjmp(png_jmpbuf(png))) {
    delete rows;
    png_destroy_read_struct(&png, &info, nullptr);
    return step;
  }
  // Tested only now because png_error needs the jump target set above.
  if (info == nullptr) png_error(png, "out of memory");
  png_set_read_fn(png, &input, ReadFromMemory);
  // The limits and the skip list must be in place before png_read_info, which already reads the
  // chunks ahead of the image data.
  png_set_chunk_malloc_max(png, kChunkMallocMax);
  png_set_chunk_cache_max(png, kChunkCacheMax);
  // Each name in the list takes five bytes with its closing zero, so 25 / 5 = 5 names are passed.
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kSkippedChunks,
                              static_cast<int>(sizeof kSkippedChunks / 5));
  png_read_info(png, info);
  header->width = png_get_image_width(png, info);
  header->height = png_get_image_height(png, info);
  // Checked before anything is allocated for the pixels, since a tiny file can declare a huge
  // image. The product is taken in 64 bits: in 32 bits 65536 x 65536 would come out as 0. The
  // header stays filled in for the error message.
  if (header->width > static_cast<png_uint_32>(Texture2D::kMaxSide) ||
      header->height > static_cast<png_uint_32>(Texture2D::kMaxSide) ||
      std::int64_t{header->width} * std::int64_t{header->height} > Texture2D::kMaxPixels) {
    png_destroy_read_struct(&png, &info, nullptr);
    return ReadStep::TooLarge;
  }
  step = ReadStep::Corrupt;
  // Every colour type and depth to 8-bit RGBA.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  // Adds opaque alpha only where the image has none; transparency that png_set_expand turned into
  // alpha is kept.
  png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  // The row pointers below assume four bytes a pixel, 12 for a row of 3 pixels. Any other length
  // would make libpng write past a row. The value is right only after png_read_update_info has
  // applied the transformations.
  if (png_get_rowbytes(png, info) != std::size_t{header->width} * 4) png_error(png, "unexpected row format");
  rgba->resize(std::size_t{header->width} * header->height * 4);
  // On the heap, behind a plain pointer, because longjmp would skip a local vector's destructor.
  // png_read_image wants every row at once, as interlaced images visit them several times.
  rows = new std::vector<png_bytep>(header->height);
  for (png_uint_32 row = 0; row < header->height; ++row)
    (*rows)[row] = rgba->data() + std::size_t{row} * header->width * 4;
  png_read_image(png, rows->data());
  // Reads on to the end of the file, so damage after the pixels also counts as corrupt.
  png_read_end(png, nullptr);
  delete rows;
  png_destroy_read_struct(&png, &info, nullptr);
  return ReadStep::Ok;
}

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

}  // namespace

// Negative sides become 0, giving an empty texture. Callers must keep within the size limits;
// DecodePng has them checked by ReadRgba.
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
  // The length is tested first because png_sig_cmp reads eight bytes.
  if (png.size() < 8 || png_sig_cmp(png.data(), 0, 8) != 0) {
    SetError(error, "not a PNG image: not a PNG file");
    return nullptr;
  }
  std::vector<std::uint8_t> rgba;
  PngHeader header;
  ReadFailure failure{};
  switch (ReadRgba(MemoryInput{png.data(), png.size(), 0}, &rgba, &header, &failure)) {
    case ReadStep::Ok:
      break;
    case ReadStep::NotPng:
      SetError(error, std::string("not a PNG image: ") + failure.message);
      return nullptr;
    case ReadStep::TooLarge:
      SetError(error, "PNG image too large: " + std::to_string(header.width) + "x" + std::to_string(header.height));
      return nullptr;
    case ReadStep::Corrupt:
      SetError(error, std::string("corrupt PNG image: ") + failure.message);
      return nullptr;
  }
  const png_uint_32 width = header.width;
  const png_uint_32 height = header.height;
  auto texture = std::make_unique<Texture2D>(static_cast<int>(width), static_cast<int>(height), std::move(name));
  // PNG rows run top to bottom; the texture's run bottom to top.
  for (png_uint_32 row = 0; row < height; ++row) {
    const std::uint8_t* src = rgba.data() + static_cast<std::size_t>(row) * width * 4;
    // With a height of 4, PNG row 0 goes to texture row 3 and row 3 to row 0.
    Color32* dst = texture->pixels_.data() + static_cast<std::size_t>(height - 1 - row) * width;
    for (png_uint_32 x = 0; x < width; ++x) dst[x] = {src[4 * x], src[4 * x + 1], src[4 * x + 2], src[4 * x + 3]};
  }
  return texture;
}

bool Texture2D::LoadImage(std::span<const std::uint8_t> png) {
  std::string error;
  // Decoding into a separate texture leaves this one untouched on failure. On success only size
  // and pixels are taken; the name stays.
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
  // PNG has no images without width or height, so an empty texture gives no bytes.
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
  // With a null buffer libpng only works out the size needed. The stride of 0 means that the rows
  // are packed without gaps.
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
  // Must come before the clamps, whose upper bound would be -1 for an empty texture. Otherwise
  // coordinates outside read the nearest edge pixel, whereas SetPixel32 ignores them.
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
  // Anything but one colour per pixel is refused whole, so pixels_ never changes size here.
  if (colors.size() != pixels_.size()) {
    Logger::Error("Texture2D '" + name() + "': SetPixels32 needs " + std::to_string(pixels_.size()) +
                  " colours, got " + std::to_string(colors.size()));
    return false;
  }
  std::copy(colors.begin(), colors.end(), pixels_.begin());
  return true;
}

}  // namespace vexora
