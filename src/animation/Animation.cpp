/*
 * Plays one clip at a time on a game object by advancing a time and sending the clip's events to
 * the object as messages. Update feeds scaled frame time to Step, which cuts a looping advance
 * into laps and hands each stretch to FireBetween. Begin and Stop raise generation_, and Step
 * compares it after messages go out, so a handler that starts or stops a clip ends the running
 * step before its stale time is written back.
 */
#include "vexora/animation/Animation.h"

#include <algorithm>
#include <cmath>

#include "vexora/animation/AnimationComponents.h"
#include "vexora/core/GameObject.h"
#include "vexora/render/Resources.h"
#include "vexora/core/Logger.h"
#include "vexora/core/Time.h"

namespace vexora {

namespace {
// Most laps one step reports; a huge step after a stall would flood messages.
constexpr int kMaxLapsPerStep = 64;
}  // namespace

// The clip is listed under its own name only when that name is free; an entry already there is
// kept.
void Animation::SetClip(AnimationClip* clip) {
  clip_ = clip;
  clip_path_.clear();
  if (clip && !GetClip(clip->name())) AddClip(clip);
}

bool Animation::SetClipPath(std::string path) {
  if (path.empty()) {
    SetClip(nullptr);
    return true;
  }
  RegisterAnimationAssetTypes();
  AnimationClip* clip = Resources::Load<AnimationClip>(path);
  if (!clip) {
    Logger::Error("animation clip '" + path + "' not found");
    SetClip(nullptr);
    return false;
  }
  SetClip(clip);
  // Has to follow SetClip, which clears the path.
  clip_path_ = std::move(path);
  return true;
}

void Animation::AddClip(AnimationClip* clip, std::string name) {
  if (!clip) return;
  if (name.empty()) name = clip->name();
  for (auto& [n, c] : clips_)
    if (n == name) {
      c = clip;
      return;
    }
  clips_.emplace_back(std::move(name), clip);
}

AnimationClip* Animation::GetClip(std::string_view name) const {
  for (const auto& [n, c] : clips_)
    if (n == name) return c.get();
  return nullptr;
}

bool Animation::Play(std::string_view name) {
  AnimationClip* c = GetClip(name);
  if (!c) {
    Logger::Error("animation of '" + (gameObject() ? gameObject()->name() : std::string()) + "' has no clip '" +
                  std::string(name) + "'");
    return false;
  }
  Begin(c);
  return true;
}

bool Animation::Play() {
  if (!clip_) return false;
  Begin(clip_.get());
  return true;
}

void Animation::Begin(AnimationClip* clip) {
  playing_ = clip;
  time_ = 0;
  fresh_ = true;
  ++generation_;
}

void Animation::Stop() {
  playing_ = nullptr;
  time_ = 0;
  ++generation_;
}

bool Animation::IsPlaying(std::string_view name) const {
  AnimationClip* c = playing_.get();
  return c && GetClip(name) == c;
}

void Animation::Start() {
  if (playAutomatically && clip_ && !playing_) Play();
}

void Animation::Update() { Step(Time::deltaTime() * speed); }

// Sends the events with from < time <= to, plus those at `from` when inclusive. For a stretch from
// 0.2 to 0.5, an event at 0.5 fires now and not again in the next stretch, which starts there
// exclusively.
void Animation::FireBetween(const AnimationClip& clip, float from, float to, bool inclusive, unsigned generation) {
  // Copied: a handler may replace the clip's events.
  const std::vector<AnimationEvent> events = clip.events();
  for (const AnimationEvent& e : events) {
    // Relies on the clip keeping its events sorted by time.
    if (e.time > to) break;
    if (e.time < from || (e.time == from && !inclusive)) continue;
    gameObject()->SendMessage(e.functionName, e.stringParameter);
    if (generation != generation_ || !gameObject()) return;
  }
}

// Example for a loop of length 1 at time 0.75, advanced by 1.5: it fires (0.75, 1], then [0, 1],
// then [0, 0.25], and leaves time_ at 0.25. A negative advance, as from a negative speed, does
// nothing.
void Animation::Step(float seconds) {
  AnimationClip* clip = playing_.get();
  if (!clip || seconds < 0) return;
  const unsigned generation = generation_;
  // The first step after Begin includes its start, otherwise an event at time 0 would be missed.
  bool inclusive = fresh_;
  fresh_ = false;
  const float length = clip->length;
  float from = time_;
  float to = time_ + seconds;
  // A looping clip of length 0 takes the path below and ends after one step, since fmod by 0 would
  // give NaN.
  if (clip->wrapMode == ClipWrapMode::Loop && length > 0) {
    int laps = 0;
    while (to >= length) {
      FireBetween(*clip, from, length, inclusive, generation);
      if (generation != generation_) return;
      to -= length;
      from = 0;
      inclusive = true;  // the next lap starts at its time 0
      if (++laps == kMaxLapsPerStep) break;
    }
    // Changes `to` only when the lap cap ended the loop early; the laps beyond the cap are dropped
    // without messages.
    to = std::fmod(to, length);
    FireBetween(*clip, from, to, inclusive, generation);
    if (generation == generation_) time_ = to;
    return;
  }
  FireBetween(*clip, from, std::min(to, length), inclusive, generation);
  if (generation != generation_) return;
  time_ = std::min(to, length);
  if (to >= length) Stop();
}

}  // namespace vexora
