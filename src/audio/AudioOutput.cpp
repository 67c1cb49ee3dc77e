/*
 * Ties the mixer's sound device to the lifetime of one object: Open returns it only if the device
 * opened, and destroying it closes the device.
 */
#include "vexora/audio/AudioOutput.h"

#include "audio/detail/Mixer.h"

namespace vexora {

AudioOutput::~AudioOutput() { detail::Mixer::CloseDevice(); }

std::unique_ptr<AudioOutput> AudioOutput::Open(std::string* error) {
  std::string driver;
  if (!detail::Mixer::OpenDevice(&driver, error)) return nullptr;
  return std::unique_ptr<AudioOutput>(new AudioOutput(std::move(driver)));
}

bool AudioOutput::isOpen() { return detail::Mixer::deviceOpen(); }

int AudioOutput::playingChannels() { return detail::Mixer::playingChannels(); }

}  // namespace vexora
