#include "vexora/audio/AudioSource.h"

#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "audio/detail/Mixer.h"
#include "vexora/audio/AudioListener.h"
#include "vexora/audio/AudioOutput.h"
#include "vexora/core/GameObject.h"
#include "vexora/core/Logger.h"
#include "vexora/core/Time.h"
#include "vexora/render/Resources.h"

namespace vexora {

using detail::Mixer;

void AudioSource::ChunkView::operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }

AudioSource::~AudioSource() { StopSound(); }

void AudioSource::SetClip(AudioClip* clip) {
  Stop();
  clip_ = clip;
  clip_path_.clear();
  warned_no_clip_ = false;
}

void AudioSource::SetClipPath(std::string path) {
  AudioClip* clip = path.empty() ? nullptr : Resources::Load<AudioClip>(path);
  if (!clip && !path.empty())
    Logger::Error("audio clip '" + path + "' of '" + gameObject()->name() + "' not found; the source has no clip");
  SetClip(clip);
  clip_path_ = std::move(path);
}

void AudioSource::SetVolume(float volume) {
  volume_ = std::clamp(std::isfinite(volume) ? volume : 0.0f, 0.0f, 1.0f);
  Mixer::SetVolume(channel_, volume_, this);
}

void AudioSource::SetLoop(bool loop) {
  if (loop == loop_) return;
  loop_ = loop;
  // The mixer's loop count is fixed when a channel starts.
  if (isPlaying()) StartSound();
}

void AudioSource::Play() {
  AudioClip* clip = clip_.get();
  if (!clip) {
    if (!warned_no_clip_)
      Logger::Warning("AudioSource on '" + gameObject()->name() + "' has no clip to play");
    warned_no_clip_ = true;
    return;
  }
  if (!isActiveAndEnabled()) {
    // Nothing would advance it: it would read as playing for ever.
    Logger::Warning("AudioSource on '" + gameObject()->name() + "' is disabled and cannot play");
    return;
  }
  state_ = State::Playing;
  time_ = 0;
  played_frame_ = Time::frameCount();
  StartSound();
}

void AudioSource::Stop() {
  StopSound();
  state_ = State::Stopped;
  time_ = 0;
}

void AudioSource::Pause() {
  if (state_ != State::Playing) return;
  state_ = State::Paused;
  Mixer::Pause(channel_, this);
}

void AudioSource::UnPause() {
  if (state_ != State::Paused) return;
  state_ = State::Playing;
  played_frame_ = Time::frameCount();
  Mixer::Resume(channel_, this);
}

void AudioSource::SetTime(float seconds) {
  AudioClip* clip = clip_.get();
  if (!clip) return;
  time_ = std::clamp(std::isfinite(seconds) ? seconds : 0.0f, 0.0f, clip->length());
  if (isPlaying()) StartSound();
}

int AudioSource::channel() const { return Mixer::Sounding(channel_, this) ? channel_ : -1; }

void AudioSource::Advance(float seconds) {
  if (state_ != State::Playing || !(seconds > 0) || !std::isfinite(seconds)) return;
  AudioClip* clip = clip_.get();
  if (!clip) {  // its bundle was unloaded
    Stop();
    return;
  }
  const float length = clip->length();
  time_ += seconds;
  if (time_ < length) return;
  if (loop_ && length > 0) {
    time_ = std::fmod(time_, length);
  } else {
    Stop();
  }
}

void AudioSource::OnEnable() {
  // A source added at run time wakes before its clip is set: no warning.
  if (play_on_awake_ && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { StopSound(); }

void AudioSource::Update() {
  if (AudioListener::pause() || played_frame_ == Time::frameCount()) return;
  Advance(Time::unscaledDeltaTime());
  // A device opened since the sound started (or since the source began
  // playing silently): sound the rest of the clip on it.
  if (isPlaying() && sound_generation_ != Mixer::deviceGeneration() && Mixer::deviceOpen()) StartSound();
}

void AudioSource::StartSound() {
  StopSound();
  AudioClip* clip = clip_.get();
  if (!clip || !Mixer::deviceOpen()) return;
  sound_generation_ = Mixer::deviceGeneration();
  Mix_Chunk* chunk = clip->chunk();
  // From the current position: a chunk that views the clip's samples from
  // there on (it does not own them), whole frames only. A loop restarts the
  // whole clip on the mixer, so it sounds from the start.
  Mix_Chunk* from = chunk;
  const Uint32 frame = 2 * AudioOutput::kChannels;
  const auto at = static_cast<Uint32>(std::lround(time_ * AudioOutput::kFrequency));
  const Uint32 offset = std::min(chunk->alen / frame, at) * frame;
  if (offset > 0 && !loop_) {
    tail_.reset(Mix_QuickLoad_RAW(chunk->abuf + offset, chunk->alen - offset));
    from = tail_.get();
  }
  channel_ = Mixer::Play(from, loop_, volume_, this);
  if (state_ == State::Paused) Mixer::Pause(channel_, this);
}

void AudioSource::StopSound() {
  Mixer::Halt(channel_, this);
  channel_ = -1;
}

}  // namespace vexora
