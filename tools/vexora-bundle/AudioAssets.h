#pragma once
// The content build's sounds: WAV and Ogg Vorbis files ship as AudioClip
// assets, stored as authored, once the client's decoder has read them.

#include <cstdint>
#include <span>
#include <string>

namespace vexora::bundletool {

// Throws std::runtime_error with the reason when the sound does not decode.
void CheckAudioClip(std::span<const std::uint8_t> data, const std::string& where);

}  // namespace vexora::bundletool
