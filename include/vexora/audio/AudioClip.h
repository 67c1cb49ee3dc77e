#pragma once
// A sound asset: a WAV or Ogg Vorbis file decoded by SDL2_mixer into the
// mixer's format (44,100 Hz, 16-bit, stereo), ready to play on any channel.
// frequency and channels describe the file as authored; samples counts
// sample frames at that frequency; length is the decoded sound in seconds.
//
// Decoding needs an open mixer: when no AudioOutput is open, the dummy
// driver is opened for it (no sound card is touched), so clips load the
// same with or without a device.
//
//   auto clip = AudioClip::Decode(bytes, "click", &reason);

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "vexora/core/Object.h"

struct Mix_Chunk;

namespace vexora {

class AudioClip : public Object {
 public:
  static constexpr std::string_view kAssetTypeName = "AudioClip";

  ~AudioClip() override;

  // Absent, with the reason in `error`, when the bytes are not a WAV or
  // Ogg Vorbis sound SDL2_mixer can decode.
  static std::unique_ptr<AudioClip> Decode(std::span<const std::uint8_t> bytes, std::string name,
                                           std::string* error = nullptr);

  float length() const { return length_; }
  int frequency() const { return frequency_; }
  int channels() const { return channels_; }
  std::int64_t samples() const { return samples_; }

  // The decoded sound, for the mixer (owned by the clip).
  Mix_Chunk* chunk() const { return chunk_; }

 private:
  AudioClip() = default;

  Mix_Chunk* chunk_ = nullptr;
  float length_ = 0;
  int frequency_ = 0;
  int channels_ = 0;
  std::int64_t samples_ = 0;
};

}  // namespace vexora
