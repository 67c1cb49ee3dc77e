/*
 * Turns the bytes of a sound file into a clip that owns a decoded mixer chunk. The file's header
 * is read first, because the chunk holds only converted samples: length comes from the chunk, rate
 * and channel count from the header.
 */
#include "vexora/audio/AudioClip.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <cmath>

#include "audio/detail/AudioFileHeader.h"
#include "audio/detail/Mixer.h"
#include "vexora/audio/AudioOutput.h"

namespace vexora {

AudioClip::~AudioClip() {
  if (!chunk_) return;
  // Sources may sound it from a set time on, through views into its
  // samples that Mix_FreeChunk does not know of.
  detail::Mixer::HaltSamplesOf(chunk_);
  Mix_FreeChunk(chunk_);
}

std::unique_ptr<AudioClip> AudioClip::Decode(std::span<const std::uint8_t> bytes, std::string name,
                                             std::string* error) {
  auto fail = [&](std::string reason) {
    if (error) *error = std::move(reason);
    return nullptr;
  };
  std::string reason;
  const auto header = detail::ReadAudioFileHeader(bytes, &reason);
  if (!header) return fail(std::move(reason));
  // Mix_LoadWAV_RW converts to the format of the open mixer, so a session must exist before the
  // load.
  if (!detail::Mixer::EnsureOpenForDecoding(&reason)) return fail(std::move(reason));
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return fail(std::string("cannot read the sound: ") + SDL_GetError());
  // The 1 hands rw to the loader, which closes it on failure too.
  Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 1);
  if (!chunk) return fail(std::string("cannot decode the sound: ") + Mix_GetError());

  std::unique_ptr<AudioClip> clip(new AudioClip());
  clip->SetName(std::move(name));
  clip->chunk_ = chunk;
  // 16-bit samples, AudioOutput::kChannels to a frame.
  const double frames = static_cast<double>(chunk->alen) / (2.0 * AudioOutput::kChannels);
  clip->length_ = static_cast<float>(frames / AudioOutput::kFrequency);
  clip->frequency_ = header->frequency;
  clip->channels_ = header->channels;
  // Scales the converted frame count back to the file's own rate: at an output rate of 48000,
  // 96000 frames of a 24000 Hz file give 48000 samples.
  clip->samples_ = std::llround(frames * header->frequency / AudioOutput::kFrequency);
  return clip;
}

}  // namespace vexora
