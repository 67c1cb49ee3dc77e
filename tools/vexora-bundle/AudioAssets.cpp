/*
 * Decodes a sound purely as a test, dropping the result and turning a failure into an exception
 * that says where and why.
 */
#include "AudioAssets.h"

#include <stdexcept>

#include "vexora/audio/AudioClip.h"

namespace vexora::bundletool {

void CheckAudioClip(std::span<const std::uint8_t> data, const std::string& where) {
  std::string reason;
  if (!AudioClip::Decode(data, "check", &reason)) throw std::runtime_error(where + ": " + reason);
}

}  // namespace vexora::bundletool
