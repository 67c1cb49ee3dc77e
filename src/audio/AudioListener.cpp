/*
 * Holds the program-wide volume and pause state and forwards changes to the mixer.
 */
#include "vexora/audio/AudioListener.h"

#include <algorithm>

#include "audio/detail/Mixer.h"

namespace vexora {

namespace {
float g_volume = 1.0f;
bool g_pause = false;
}  // namespace

float AudioListener::volume() { return g_volume; }

void AudioListener::SetVolume(float volume) {
  g_volume = std::clamp(volume, 0.0f, 1.0f);
  detail::Mixer::SetMasterVolume(g_volume);
}

bool AudioListener::pause() { return g_pause; }

void AudioListener::SetPause(bool pause) {
  // The flag is kept even without a device, since AudioSource::Update reads it to hold back its
  // clock.
  if (pause == g_pause) return;
  g_pause = pause;
  detail::Mixer::PauseAll(pause);
}

}  // namespace vexora
