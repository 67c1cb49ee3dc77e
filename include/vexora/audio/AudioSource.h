#pragma once
// Plays one clip at a time. The play state is plain state that follows the
// engine's unscaled time (sound does not slow down with Time.timeScale):
// `time` advances by each frame's unscaled deltaTime from the frame after
// Play; a non-looping clip stops playing at its end (time back to 0); a
// looping one wraps. The sound itself goes out through a mixer channel
// when an AudioOutput is open (a source already playing when one opens
// sounds from its current time on); the state never waits for the device.
//
// playOnAwake plays the clip whenever the source becomes active and
// enabled with a clip; disabling it or deactivating its object stops it.
// Play without a clip logs once (until a clip is set) and does nothing; so
// does Play on a disabled source or an inactive object (a line each time).
// While AudioListener.pause is set, time stands still.

#include <memory>
#include <string>

#include "vexora/audio/AudioClip.h"
#include "vexora/core/Behaviour.h"
#include "vexora/core/Ref.h"

namespace vexora {

class AudioSource : public Behaviour {
 public:
  ~AudioSource() override;

  AudioClip* clip() const { return clip_.get(); }
  // Stops what plays (as setting a clip does in engines of this kind).
  void SetClip(AudioClip* clip);
  // The clip by resource path (see Resources); "" clears it. A path with
  // no clip behind it logs an error and leaves the source without one.
  void SetClipPath(std::string path);
  const std::string& clipPath() const { return clip_path_; }

  float volume() const { return volume_; }
  void SetVolume(float volume);  // clamped to [0, 1]
  bool loop() const { return loop_; }
  void SetLoop(bool loop);
  bool playOnAwake() const { return play_on_awake_; }
  void SetPlayOnAwake(bool play) { play_on_awake_ = play; }

  // From the start of the clip; a source that plays restarts.
  void Play();
  void Stop();
  // Holds the position; UnPause goes on from it.
  void Pause();
  void UnPause();
  bool isPlaying() const { return state_ == State::Playing; }
  bool isPaused() const { return state_ == State::Paused; }
  // Seconds into the clip.
  float time() const { return time_; }
  // Moves the position (clamped into the clip); the sound restarts there.
  void SetTime(float seconds);

  // Advances the play state by `seconds` (Update does it each frame).
  void Advance(float seconds);

  // The mixer channel sounding this source, or -1 (no device, no free
  // channel, or the device finished it).
  int channel() const;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  enum class State { Stopped, Playing, Paused };

  struct ChunkView {
    void operator()(Mix_Chunk* chunk) const;
  };

  void StartSound();
  void StopSound();
  void ApplyVolume();

  Ref<AudioClip> clip_;
  std::string clip_path_;
  float volume_ = 1.0f;
  bool loop_ = false;
  bool play_on_awake_ = true;
  State state_ = State::Stopped;
  float time_ = 0;
  long long played_frame_ = -1;  // the frame of Play: time starts the frame after
  int channel_ = -1;
  int sound_generation_ = 0;  // the device the sound was started on
  std::unique_ptr<Mix_Chunk, ChunkView> tail_;  // the clip from a set time on
  bool warned_no_clip_ = false;
};

}  // namespace vexora
