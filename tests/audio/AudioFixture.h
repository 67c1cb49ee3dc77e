#pragma once
// Sounds for the audio tests: WAV files written here from the format's
// definition, and the sample clips of examples/content.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace vexora::test {

// A 16-bit PCM WAV of `frames` sample frames (a quiet square wave).
inline std::vector<std::uint8_t> WaveBytes(int frequency, int channels, int frames) {
  std::vector<std::uint8_t> out;
  out.reserve(44 + static_cast<std::size_t>(frames * channels * 2));
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&](std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(t[i]));
  };
  const std::uint32_t data = static_cast<std::uint32_t>(frames * channels * 2);
  tag("RIFF");
  u32(36 + data);
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(1);  // PCM
  u16(static_cast<std::uint16_t>(channels));
  u32(static_cast<std::uint32_t>(frequency));
  u32(static_cast<std::uint32_t>(frequency * channels * 2));
  u16(static_cast<std::uint16_t>(channels * 2));
  u16(16);
  tag("data");
  u32(data);
  for (int f = 0; f < frames; ++f)
    for (int c = 0; c < channels; ++c) u16((f / 50) % 2 ? 0x0800 : 0xF800);
  return out;
}

// A file of examples/content/ui_p/sounds.
inline std::vector<std::uint8_t> SampleSound(const std::string& file) {
  const char* root = std::getenv("VEXORA_SOURCE_DIR");
  if (!root) ADD_FAILURE() << "VEXORA_SOURCE_DIR is not set";
  std::ifstream in(std::filesystem::path(root ? root : ".") / "examples/content/ui_p/sounds" / file, std::ios::binary);
  if (!in) ADD_FAILURE() << "cannot read sample sound " << file;
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace vexora::test
