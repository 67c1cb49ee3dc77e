/*
 * Runs the process's single SDL2_mixer session, which is closed, open for decoding, or open as a
 * device. Opening and closing happen under a lock, and the mode is set last on opening. Channel
 * calls work only in device mode; those made for a source also check a table of owners, so a
 * channel number kept too long is ignored.
 */
#include "audio/detail/Mixer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <vector>

#include "vexora/audio/AudioOutput.h"

namespace vexora::detail {

namespace {

constexpr int kChannelCount = 32;
constexpr int kChunkSize = 1024;

enum class Mode { Closed, Decoding, Device };

struct Session {
  std::mutex mutex;
  // Written under the lock; read bare by the main thread's channel calls
  // (a decoding thread may open the mixer meanwhile).
  std::atomic<Mode> mode{Mode::Closed};
  // An entry outlives a sound that ends by itself and stays until the channel is halted, lent
  // again or the session closes. That is why Sounding also asks the mixer.
  std::vector<const void*> owners;  // by channel
  float master = 1.0f;
  int generation = 0;
};

Session& S() {
  static Session s;
  return s;
}

// Maps 0..1 to the mixer's 0..128, so 0.5 gives 64.
int MixVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

// Opens the audio subsystem (the given driver, or SDL's choice) and the
// mixer on it. Called under the session lock.
bool OpenLocked(const char* driver, std::string* error) {
  // The hint is needed only while the subsystem starts. Left in place, the dummy driver would also
  // be picked by a later OpenDevice.
  if (driver) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
  const int init = SDL_InitSubSystem(SDL_INIT_AUDIO);
  if (driver) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  if (init != 0) {
    if (error) *error = std::string("cannot start SDL audio: ") + SDL_GetError();
    return false;
  }
  // The final 0 allows no change of format, so SDL converts for the hardware if needed and the
  // chunks keep the layout that the length and offset sums in AudioClip and AudioSource count on.
  if (Mix_OpenAudioDevice(AudioOutput::kFrequency, AUDIO_S16SYS, AudioOutput::kChannels, kChunkSize, nullptr, 0) !=
      0) {
    if (error) *error = std::string("cannot open the audio device: ") + Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_Init(MIX_INIT_OGG);
  Mix_AllocateChannels(kChannelCount);
  // A new session starts with the mixer's own master volume, so the remembered one is applied
  // again.
  Mix_MasterVolume(MixVolume(S().master));
  S().owners.assign(kChannelCount, nullptr);
  return true;
}

// Called under the session lock. Clearing the owners makes channel numbers still held by sources
// fail the Owned test.
void CloseLocked() {
  Mix_HaltChannel(-1);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  S().owners.assign(S().owners.size(), nullptr);
  S().mode = Mode::Closed;
}

// The range test also covers the -1 that Play returns, so sources can pass their channel on
// without checking it.
bool Owned(int channel, const void* owner) {
  return S().mode == Mode::Device && channel >= 0 && channel < static_cast<int>(S().owners.size()) &&
         S().owners[channel] == owner;
}

}  // namespace

bool Mixer::EnsureOpenForDecoding(std::string* error) {
  std::lock_guard lock(S().mutex);
  // A device session decodes to the same format, so whichever mode is open will do.
  if (S().mode != Mode::Closed) return true;
  if (!OpenLocked("dummy", error)) return false;
  S().mode = Mode::Decoding;
  return true;
}

bool Mixer::OpenDevice(std::string* driver, std::string* error) {
  std::lock_guard lock(S().mutex);
  if (S().mode == Mode::Device) {
    if (error) *error = "an audio output is open already";
    return false;
  }
  // The dummy session has to make way first. If the device then fails to open, the mode stays
  // Closed and the next decode opens the dummy again.
  if (S().mode == Mode::Decoding) CloseLocked();
  if (!OpenLocked(nullptr, error)) return false;
  S().mode = Mode::Device;
  // Sources compare this number with the one they started under, to restart their sound on the new
  // device.
  ++S().generation;
  if (driver) *driver = SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "";
  return true;
}

void Mixer::CloseDevice() {
  std::lock_guard lock(S().mutex);
  if (S().mode == Mode::Device) CloseLocked();
}

bool Mixer::deviceOpen() { return S().mode == Mode::Device; }

int Mixer::deviceGeneration() { return S().generation; }

int Mixer::Play(Mix_Chunk* chunk, bool loop, float volume, const void* owner) {
  if (S().mode != Mode::Device || !chunk) return -1;
  // Channel -1 asks for a free one; a loop count of -1 repeats without end and 0 plays once.
  const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (channel < 0 || channel >= static_cast<int>(S().owners.size())) return -1;
  // A mixer channel keeps its volume from earlier use, so it is set on each start.
  Mix_Volume(channel, MixVolume(volume));
  S().owners[channel] = owner;
  return channel;
}

bool Mixer::Sounding(int channel, const void* owner) { return Owned(channel, owner) && Mix_Playing(channel); }

void Mixer::Halt(int channel, const void* owner) {
  if (!Owned(channel, owner)) return;
  Mix_HaltChannel(channel);
  S().owners[channel] = nullptr;
}

void Mixer::Pause(int channel, const void* owner) {
  if (Owned(channel, owner)) Mix_Pause(channel);
}

void Mixer::Resume(int channel, const void* owner) {
  if (Owned(channel, owner)) Mix_Resume(channel);
}

void Mixer::SetVolume(int channel, float volume, const void* owner) {
  if (Owned(channel, owner)) Mix_Volume(channel, MixVolume(volume));
}

void Mixer::HaltSamplesOf(const Mix_Chunk* chunk) {
  if (S().mode != Mode::Device || !chunk) return;
  const Uint8* begin = chunk->abuf;
  const Uint8* end = chunk->abuf + chunk->alen;
  for (int channel = 0; channel < static_cast<int>(S().owners.size()); ++channel) {
    const Mix_Chunk* playing = Mix_GetChunk(channel);
    // A view's buffer points inside the clip's samples, so a range test finds it where comparing
    // chunk pointers would not: a view from byte 1000 of a 4000-byte clip matches.
    if (playing && playing->abuf >= begin && playing->abuf < end) {
      Mix_HaltChannel(channel);
      S().owners[channel] = nullptr;
    }
  }
}

void Mixer::SetMasterVolume(float volume) {
  S().master = volume;
  if (S().mode == Mode::Device) Mix_MasterVolume(MixVolume(volume));
}

void Mixer::PauseAll(bool pause) {
  if (S().mode != Mode::Device) return;
  if (pause)
    Mix_Pause(-1);
  else
    Mix_Resume(-1);
}

// Paused channels count as playing too.
int Mixer::playingChannels() { return S().mode == Mode::Device ? Mix_Playing(-1) : 0; }

}  // namespace vexora::detail
