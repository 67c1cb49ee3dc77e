#pragma once
// Plays a skeleton's animations on numbered tracks. Each frame:
//   state.Update(deltaTime);  skeleton.SetToSetupPose();
//   state.Apply(skeleton);    skeleton.UpdateWorldTransform();
// Lower tracks apply first; a higher track overrides the properties it keys.
//
// Event order (the listeners of the entry first, then the state's):
//  - SetAnimation(t, B) while A plays: A interrupt, B start. Entries queued
//    behind A get dispose (they never started). With no crossfade
//    (mixDuration 0) A end and A dispose follow in the same call; with one,
//    A keeps playing underneath and gets end, dispose in the Update that
//    finishes the crossfade.
//  - AddAnimation(t, B, loop, delay) behind A: nothing until A's track time
//    passes B's delay; then, in that Update, A's user events and complete up
//    to that time, then A interrupt, B start, and A end, dispose as above.
//    A delay <= 0 counts from the end of A (of A's current loop when A
//    loops), minus the crossfade, plus the delay.
//  - Update: each current entry fires its user events whose time passed, in
//    time order, and complete each time it reaches the end of the animation
//    (after every loop; once for a non-looping one), events of one loop
//    before that loop's complete. An entry being faded out fires none.
//  - trackEnd reached with nothing queued: end, dispose; the track empties.
//  - ClearTrack(t): the current entry's end, then dispose; queued entries'
//    dispose; an entry being faded out gets end, dispose first.
// Listeners may call back into the state (set, add, clear); events raised
// by such calls are delivered after the ones already pending, in order.
//
// An animation name the data lacks is logged once per name and gives no
// entry (null), leaving the track as it was.

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vexora/animation/SkeletonData.h"
#include "vexora/animation/TrackEntry.h"

namespace vexora {

class Skeleton;

// Crossfade durations: one default and per (from, to) pair.
class AnimationStateData {
 public:
  explicit AnimationStateData(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}
  const SkeletonData& skeletonData() const { return *data_; }
  float defaultMix = 0;
  void SetMix(std::string_view from, std::string_view to, float seconds);
  float GetMix(std::string_view from, std::string_view to) const;

 private:
  std::shared_ptr<const SkeletonData> data_;
  std::map<std::pair<std::string, std::string>, float, std::less<>> mixes_;
};

enum class TrackEventType { Start, Interrupt, End, Dispose, Complete, Event };

class AnimationState {
 public:
  explicit AnimationState(std::shared_ptr<AnimationStateData> data);
  ~AnimationState();
  AnimationState(const AnimationState&) = delete;
  AnimationState& operator=(const AnimationState&) = delete;

  AnimationStateData& data() { return *data_; }
  float timeScale = 1;

  TrackEntry* SetAnimation(int track, std::string_view animation, bool loop);
  TrackEntry* AddAnimation(int track, std::string_view animation, bool loop, float delay);
  TrackEntry* GetCurrent(int track) const;
  void ClearTrack(int track);
  void ClearTracks();
  int trackCount() const { return static_cast<int>(tracks_.size()); }

  void Update(float delta);
  // Poses the skeleton from the current entries (and their crossfades).
  void Apply(Skeleton& skeleton) const;

  // State-wide listeners, called after the entry's own.
  TrackEntry::Handler onStart, onInterrupt, onEnd, onDispose, onComplete;
  TrackEntry::EventHandler onEvent;

 private:
  struct Pending {
    TrackEntry* entry;
    TrackEventType type;
    const SkeletonEvent* event;
  };
  const SkeletonAnimationData* Find(std::string_view name);
  TrackEntry* NewEntry(int track, const SkeletonAnimationData& animation, bool loop, const TrackEntry* last);
  void SetCurrent(int track, TrackEntry* entry);
  void DisposeQueued(TrackEntry* entry);
  void EndAndDispose(TrackEntry* entry);
  void QueueEvents(TrackEntry& entry, float from, float to);
  void Queue(TrackEntry* entry, TrackEventType type, const SkeletonEvent* event = nullptr);
  void Drain();
  void ApplyEntry(const TrackEntry& entry, Skeleton& skeleton, float alpha) const;

  std::shared_ptr<AnimationStateData> data_;
  std::vector<TrackEntry*> tracks_;
  std::vector<std::unique_ptr<TrackEntry>> live_;
  std::vector<std::unique_ptr<TrackEntry>> disposed_;
  std::vector<Pending> pending_;
  bool draining_ = false;
  std::set<std::string, std::less<>> logged_missing_;
};

}  // namespace vexora
