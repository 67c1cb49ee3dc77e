#pragma once
// Small bundles for tests, written with AssetBundleBuilder.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "vexora/assets/AssetBundleBuilder.h"
#include "vexora/assets/Texture2D.h"

namespace vexora::test {

// A PNG whose pixel (x, y) has red x and green y, so that every pixel of a
// sprite tells where it came from.
inline std::vector<std::uint8_t> GradientPng(int width, int height) {
  Texture2D texture(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      texture.SetPixel32(x, y, {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 0, 255});
  return texture.EncodeToPNG();
}

inline std::vector<std::uint8_t> Build(const AssetBundleBuilder& builder) {
  std::string error;
  auto bytes = builder.Build(&error);
  EXPECT_TRUE(bytes) << error;
  return bytes.value_or(std::vector<std::uint8_t>{});
}

// A bundle named `name` with one text asset "<name>/note" holding `text`.
inline std::vector<std::uint8_t> TextBundle(const std::string& name, std::string_view text) {
  AssetBundleBuilder builder(name);
  builder.AddTextAsset(name + "/note", "note", text);
  return Build(builder);
}

inline void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace vexora::test
