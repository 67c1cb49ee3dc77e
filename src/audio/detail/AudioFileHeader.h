#pragma once
// The authored format of a sound file, read from its header before
// SDL2_mixer decodes it (the mixer converts to its own format and keeps no
// trace of the file's rate and channel count).

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace vexora::detail {

struct AudioFileHeader {
  int frequency = 0;
  int channels = 0;
};

// A RIFF/WAVE file's "fmt " chunk, or an Ogg stream's Vorbis
// identification header; absent with the reason otherwise.
std::optional<AudioFileHeader> ReadAudioFileHeader(std::span<const std::uint8_t> bytes, std::string* error);

}  // namespace vexora::detail
