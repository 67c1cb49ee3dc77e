#pragma once
// One animation playing (or queued) on a track of an AnimationState.
// Entries belong to the state: a pointer stays valid until the Update
// after the entry's dispose event, so a dispose handler may still read it.

#include <functional>
#include <limits>

#include "vexora/animation/SkeletonData.h"
#include "vexora/core/Event.h"

namespace vexora {

class AnimationState;

class TrackEntry {
 public:
  using Handler = std::function<void(TrackEntry&)>;
  using EventHandler = std::function<void(TrackEntry&, const SkeletonEvent&)>;

  const SkeletonAnimationData& animation() const { return *animation_; }
  int trackIndex() const { return track_; }

  bool loop = false;
  // Seconds to wait, in the previous entry's track time (or from now on an
  // empty track), before this entry starts. AddAnimation sets it.
  float delay = 0;
  // Track time at which the entry is cleared from its track when nothing is
  // queued behind it; infinity keeps a finished animation on its last pose.
  float trackEnd = std::numeric_limits<float>::infinity();
  // Seconds of crossfade from the entry this one replaces; set from the
  // state's mix durations when the entry is made, and may be changed
  // before it starts.
  float mixDuration = 0;
  float animationStart = 0;
  float animationEnd = 0;  // the animation's duration unless changed
  float timeScale = 1;
  float alpha = 1;

  // Seconds this entry has played (scaled by its timeScale).
  float trackTime() const { return track_time_; }
  // Where in the animation the entry is (wrapped when looping).
  float animationTime() const;
  float mixTime() const { return mix_time_; }
  // The entry this one is crossfading from, or null.
  TrackEntry* mixingFrom() const { return mixing_from_; }
  TrackEntry* next() const { return next_; }
  bool isComplete() const { return track_time_ >= animationEnd - animationStart; }

  Handler onStart, onInterrupt, onEnd, onDispose, onComplete;
  EventHandler onEvent;
  // Listener lists for code that must not take the single handler above
  // (one-shot hooks that remove themselves): each event calls its handler
  // first, then these in the order added, then the state's listener.
  Event<TrackEntry&> startEvent, interruptEvent, endEvent, disposeEvent, completeEvent;

 private:
  friend class AnimationState;
  const SkeletonAnimationData* animation_ = nullptr;
  int track_ = 0;
  float track_time_ = 0;
  float track_last_ = -1;  // track time at the last Apply's events; -1 before the first
  float mix_time_ = 0;
  TrackEntry* mixing_from_ = nullptr;
  TrackEntry* next_ = nullptr;
};

}  // namespace vexora
