#pragma once
// Compares a frame with a hand-checked PNG under tests/render/golden/.
// With VEXORA_UPDATE_GOLDENS=1 in the environment the PNG is (re)written
// from the frame instead, and the comparison passes: look at the new image
// before committing it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "vexora/assets/Texture2D.h"
#include "vexora/render/FrameRenderer.h"

namespace vexora::test {

inline std::filesystem::path GoldenPath(const std::string& name) {
  const char* root = std::getenv("VEXORA_SOURCE_DIR");
  std::filesystem::path base = root ? root : VEXORA_TEST_SOURCE_DIR;
  return base / "tests" / "render" / "golden" / (name + ".png");
}

// Per channel, a pixel may differ by `tolerance`; at most `outliers`
// pixels may differ by more (anti-aliased edges move by a pixel between
// rasterisers).
inline ::testing::AssertionResult MatchesGolden(const FrameRenderer& frame, const std::string& name,
                                                int tolerance = 6, int outliers = 8) {
  auto shot = frame.Snapshot();
  const auto path = GoldenPath(name);
  const char* update = std::getenv("VEXORA_UPDATE_GOLDENS");
  if (update && std::string(update) == "1") {
    const auto png = shot->EncodeToPNG();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                 static_cast<std::streamsize>(png.size()));
    return ::testing::AssertionSuccess() << "written " << path;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return ::testing::AssertionFailure() << "no golden image " << path;
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string error;
  auto golden = Texture2D::DecodePng(bytes, name, &error);
  if (!golden) return ::testing::AssertionFailure() << error;
  if (golden->width() != shot->width() || golden->height() != shot->height())
    return ::testing::AssertionFailure() << "size " << shot->width() << "x" << shot->height() << ", golden "
                                         << golden->width() << "x" << golden->height();
  int bad = 0;
  std::string first;
  for (int y = 0; y < shot->height(); ++y)
    for (int x = 0; x < shot->width(); ++x) {
      const Color32 a = shot->GetPixel32(x, y), b = golden->GetPixel32(x, y);
      const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
      if (d > tolerance && bad++ == 0)
        first = "(" + std::to_string(x) + ", " + std::to_string(y) + ") differs by " + std::to_string(d);
    }
  if (bad > outliers) {
    const auto failed = std::filesystem::temp_directory_path() / ("vexora-" + name + ".actual.png");
    const auto png = shot->EncodeToPNG();
    std::ofstream(failed, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                   static_cast<std::streamsize>(png.size()));
    return ::testing::AssertionFailure() << bad << " pixels differ, first " << first << "; frame written to "
                                         << failed;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace vexora::test
