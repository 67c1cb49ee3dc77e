/*
 * Plays skeletal animations on numbered tracks and blends them into a skeleton's pose.
 * SetAnimation and AddAnimation create entries owned by live_, while tracks_ and the next_ and
 * mixing_from_ links hold plain pointers to them. Update advances time, switches to queued entries
 * and ends finished fades, and the resulting notifications collect in pending_. Drain then calls
 * the listeners and retires disposed entries, whose memory stays until a later Update. Apply
 * changes no playback state: it writes the pose for the times Update left behind, so it belongs
 * after Update.
 */
#include "vexora/animation/AnimationState.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "vexora/animation/Skeleton.h"
#include "vexora/core/Logger.h"

namespace vexora {

namespace {

// Most loops one Update reports; a huge step after a stall would otherwise
// flood the listeners.
constexpr long kMaxLoopsPerUpdate = 64;

// Brings an angle into [-180, 180) so that a blend turns the short way. fmod keeps the sign of its
// input, hence the extra turn for negatives: 350 gives 170 - 180 = -10, and -190 gives -10 + 360 -
// 180 = 170.
float WrapDegrees(float d) {
  d = std::fmod(d + 180.0f, 360.0f);
  if (d < 0) d += 360.0f;
  return d - 180.0f;
}

}  // namespace

void AnimationStateData::SetMix(std::string_view from, std::string_view to, float seconds) {
  mixes_[{std::string(from), std::string(to)}] = seconds;
}

float AnimationStateData::GetMix(std::string_view from, std::string_view to) const {
  // The key is an ordered pair, so a mix set for one direction does not apply to the way back.
  auto it = mixes_.find(std::pair<std::string, std::string>(from, to));
  return it == mixes_.end() ? defaultMix : it->second;
}

float TrackEntry::animationTime() const {
  const float duration = animationEnd - animationStart;
  // Track time keeps growing while an entry plays, and fmod folds it back into the loop. With a
  // range of 0 to 2 and a track time of 5, a loop shows 1 and a one-shot holds 2.
  if (loop && duration > 0) return animationStart + std::fmod(track_time_, duration);
  return std::min(animationStart + track_time_, animationEnd);
}

AnimationState::AnimationState(std::shared_ptr<AnimationStateData> data) : data_(std::move(data)) {}

AnimationState::~AnimationState() = default;

const SkeletonAnimationData* AnimationState::Find(std::string_view name) {
  if (const SkeletonAnimationData* a = data_->skeletonData().FindAnimation(name)) return a;
  // insert tells whether the name is new, so a missing animation requested every frame is logged
  // once.
  if (logged_missing_.insert(std::string(name)).second)
    Logger::Error("skeleton '" + data_->skeletonData().name() + "' has no animation '" + std::string(name) + "'");
  return nullptr;
}

TrackEntry* AnimationState::NewEntry(int track, const SkeletonAnimationData& animation, bool loop,
                                     const TrackEntry* last) {
  auto entry = std::make_unique<TrackEntry>();
  entry->animation_ = &animation;
  entry->track_ = track;
  entry->loop = loop;
  entry->animationEnd = animation.duration;
  // The fade length depends on the entry this one follows; with none there is nothing to fade
  // from.
  entry->mixDuration = last ? data_->GetMix(last->animation().name, animation.name) : 0;
  live_.push_back(std::move(entry));
  return live_.back().get();
}

// Makes `entry` current on a track that must already have a slot. Listeners get Interrupt for the
// old entry, then End and Dispose for an older fade, then Start for the new one. With a mix time
// the old entry lives on as the fade source; without one it ends at once.
void AnimationState::SetCurrent(int track, TrackEntry* entry) {
  TrackEntry*& slot = tracks_[static_cast<std::size_t>(track)];
  TrackEntry* from = slot;
  slot = entry;
  if (from) {
    Queue(from, TrackEventType::Interrupt);
    // Only one level of crossfade: what `from` was still fading out ends now.
    if (from->mixing_from_) {
      EndAndDispose(from->mixing_from_);
      from->mixing_from_ = nullptr;
    }
  }
  Queue(entry, TrackEventType::Start);
  if (!from) return;
  DisposeQueued(from);
  if (entry->mixDuration > 0) {
    entry->mixing_from_ = from;
    entry->mix_time_ = 0;
  } else {
    EndAndDispose(from);
  }
}

void AnimationState::DisposeQueued(TrackEntry* entry) {
  TrackEntry* n = entry->next_;
  entry->next_ = nullptr;
  while (n) {
    TrackEntry* after = n->next_;
    n->next_ = nullptr;
    // Waiting entries were never started, so they get Dispose without End.
    Queue(n, TrackEventType::Dispose);
    n = after;
  }
}

// Queues notifications and frees nothing: the entry stays readable until well after Drain has
// handled its Dispose.
void AnimationState::EndAndDispose(TrackEntry* entry) {
  if (entry->mixing_from_) {
    EndAndDispose(entry->mixing_from_);
    entry->mixing_from_ = nullptr;
  }
  Queue(entry, TrackEventType::End);
  Queue(entry, TrackEventType::Dispose);
  DisposeQueued(entry);
}

TrackEntry* AnimationState::SetAnimation(int track, std::string_view name, bool loop) {
  if (track < 0) return nullptr;
  const SkeletonAnimationData* animation = Find(name);
  if (!animation) return nullptr;
  if (tracks_.size() <= static_cast<std::size_t>(track)) tracks_.resize(static_cast<std::size_t>(track) + 1);
  TrackEntry* entry = NewEntry(track, *animation, loop, tracks_[static_cast<std::size_t>(track)]);
  SetCurrent(track, entry);
  Drain();
  // A listener run by Drain may already have replaced this entry, but the pointer holds until a
  // later Update clears disposed_.
  return entry;
}

TrackEntry* AnimationState::AddAnimation(int track, std::string_view name, bool loop, float delay) {
  if (track < 0) return nullptr;
  const SkeletonAnimationData* animation = Find(name);
  if (!animation) return nullptr;
  if (tracks_.size() <= static_cast<std::size_t>(track)) tracks_.resize(static_cast<std::size_t>(track) + 1);
  TrackEntry* last = tracks_[static_cast<std::size_t>(track)];
  while (last && last->next_) last = last->next_;
  TrackEntry* entry = NewEntry(track, *animation, loop, last);
  if (!last) {
    // On an empty track the entry becomes current now and `delay` is a wait before it moves.
    // Behind another entry, `delay` is a point on that entry's track time.
    entry->delay = std::max(0.0f, delay);
    SetCurrent(track, entry);
    Drain();
    return entry;
  }
  last->next_ = entry;
  if (delay <= 0) {
    const float duration = last->animationEnd - last->animationStart;
    if (duration > 0) {
      // A delay of zero or less counts from the end of the previous entry's current loop, less the
      // fade. With a duration of 2, a track time of 5 and a mix of 0.5, a loop gives 2 * (1 + 2) -
      // 0.5 = 5.5, so the fade is done as that loop ends at 6.
      delay += last->loop ? duration * (1 + std::floor(last->track_time_ / duration))
                          : std::max(duration, last->track_time_);
      delay -= entry->mixDuration;
    } else {
      delay = last->track_time_;
    }
  }
  entry->delay = delay;
  return entry;
}

TrackEntry* AnimationState::GetCurrent(int track) const {
  if (track < 0 || static_cast<std::size_t>(track) >= tracks_.size()) return nullptr;
  return tracks_[static_cast<std::size_t>(track)];
}

void AnimationState::ClearTrack(int track) {
  if (track < 0 || static_cast<std::size_t>(track) >= tracks_.size()) return;
  TrackEntry* current = tracks_[static_cast<std::size_t>(track)];
  if (!current) return;
  // The slot is emptied before Drain, so a listener sees a free track and can start something on
  // it.
  tracks_[static_cast<std::size_t>(track)] = nullptr;
  EndAndDispose(current);
  Drain();
}

void AnimationState::ClearTracks() {
  for (std::size_t t = 0; t < tracks_.size(); ++t) ClearTrack(static_cast<int>(t));
}

// Queues the events and Completes passed while track time goes from `from` to `to`. Ranges leave
// out their lower end because the previous step already covered it; the first step has no
// predecessor and includes it.
void AnimationState::QueueEvents(TrackEntry& entry, float from, float to) {
  const bool first = entry.track_last_ < 0;
  entry.track_last_ = to;
  const auto& events = entry.animation().events;
  const float start = entry.animationStart;
  const float duration = entry.animationEnd - start;
  // Events in (lo, hi] of animation time ([lo, hi] on the first update).
  auto fire = [&](float lo, float hi, bool inclusive) {
    for (const SkeletonEvent& e : events) {
      if (e.time < start || e.time > entry.animationEnd) continue;
      const float t = e.time - start;
      if ((t > lo || (inclusive && t == lo)) && t <= hi) Queue(&entry, TrackEventType::Event, &e);
    }
  };
  // A range without length has no time to cross, so its events at the start and one Complete go
  // out on the first step.
  if (duration <= 0) {
    fire(0, 0, first);
    if (first) Queue(&entry, TrackEventType::Complete);
    return;
  }
  if (!entry.loop) {
    if (from < duration || first) fire(from, std::min(to, duration), first);
    // Fires on the step that crosses the end: with a duration of 2, a step from 1.9 to 2.1
    // completes, and the next one starts past the end and does not.
    if ((from < duration || (first && from == duration)) && to >= duration) Queue(&entry, TrackEventType::Complete);
    return;
  }
  long k = static_cast<long>(std::floor(from / duration));
  const long last = static_cast<long>(std::floor(to / duration));
  // After a huge step the earliest loops are dropped and the latest ones kept.
  k = std::max(k, last - kMaxLoopsPerUpdate);
  for (; k <= last; ++k) {
    const float base = static_cast<float>(k) * duration;
    const bool loop_start = base >= from;  // this loop begins inside the step
    // With a duration of 2, a step from 1.5 to 4.5 fires (1.5, 2], [0, 2] and [0, 0.5], with two
    // Completes. If a step ends exactly on a loop start, its events at 0 fire then; the next step
    // has base == from and leaves them out, so they do not fire twice.
    fire(std::max(from, base) - base, std::min(to, base + duration) - base, first || (loop_start && base > from));
    if (base + duration <= to && base + duration > from) Queue(&entry, TrackEventType::Complete);
  }
}

void AnimationState::Update(float delta) {
  // Frees entries retired by an earlier Drain, but not while listeners run or notifications still
  // point at entries.
  if (!draining_ && pending_.empty()) disposed_.clear();
  delta *= timeScale;
  for (std::size_t t = 0; t < tracks_.size(); ++t) {
    TrackEntry* current = tracks_[t];
    if (!current) continue;
    float d = delta * current->timeScale;
    if (current->delay > 0) {
      current->delay -= d;
      if (current->delay > 0) continue;
      // The part of the step beyond the wait is played: a delay of 0.1 and a step of 0.25 leave
      // 0.15.
      d = -current->delay;
      current->delay = 0;
    }
    if (TrackEntry* from = current->mixing_from_) {
      // The outgoing entry keeps moving at its own speed during the fade, but its events are no
      // longer queued.
      from->track_time_ += delta * from->timeScale;
      current->mix_time_ += d;
      if (current->mix_time_ >= current->mixDuration) {
        current->mixing_from_ = nullptr;
        EndAndDispose(from);
      }
    }
    const float before = current->track_time_;
    const float after = before + d;
    TrackEntry* next = current->next_;
    if (next && after >= next->delay) {
      // Splits the step at the switch. From 1.9 with a step of 0.3 and a delay of 2, the old entry
      // plays to 2 and 0.2 is left for the next one.
      const float at = std::max(before, next->delay);
      QueueEvents(*current, before, at);
      current->track_time_ = at;
      current->next_ = nullptr;
      const float over = after - at;
      next->delay = 0;
      // The remainder is in the old entry's scaled time, so it is divided by that speed before the
      // new speed applies. At an old speed of 2 and a new speed of 1, 0.2 becomes 0.1.
      next->track_time_ = current->timeScale != 0 ? over / current->timeScale * next->timeScale : 0;
      // The rest of the queue stays behind the new entry (SetCurrent
      // disposes only what is queued behind the old one, now nothing).
      SetCurrent(static_cast<int>(t), next);
      // The fade began at the switch, so it has already run as long as the new entry.
      next->mix_time_ = next->track_time_;
      QueueEvents(*next, 0, next->track_time_);
      continue;
    }
    QueueEvents(*current, before, after);
    current->track_time_ = after;
    if (!current->next_ && after >= current->trackEnd) {
      tracks_[t] = nullptr;
      EndAndDispose(current);
    }
  }
  // Listeners run after the loop over the tracks, so they can change tracks without disturbing it.
  Drain();
}

void AnimationState::Queue(TrackEntry* entry, TrackEventType type, const SkeletonEvent* event) {
  pending_.push_back({entry, type, event});
}

void AnimationState::Drain() {
  // A call made from inside a listener returns here; the outer loop reads pending_.size() on each
  // pass and picks up what was added.
  if (draining_) return;
  draining_ = true;
  auto call = [](const TrackEntry::Handler& h, TrackEntry& e) {
    if (!h) return;
    try {
      h(e);
    } catch (const std::exception& ex) {
      Logger::Error(std::string("animation listener threw: ") + ex.what());
    }
  };
  auto raise = [](Event<TrackEntry&>& listeners, TrackEntry& e) {
    listeners.InvokeEach(
        [](std::exception_ptr failure) {
          try {
            std::rethrow_exception(failure);
          } catch (const std::exception& ex) {
            Logger::Error(std::string("animation listener threw: ") + ex.what());
          } catch (...) {
            Logger::Error("animation listener threw");
          }
        },
        e);
  };
  for (std::size_t i = 0; i < pending_.size(); ++i) {
    const Pending p = pending_[i];
    TrackEntry& e = *p.entry;
    switch (p.type) {
      case TrackEventType::Start:
        // The entry's handler is called through a copy, so a listener may replace its own handler
        // while it runs. The entry's handler comes first, then its event, then the state-wide
        // handler.
        call(TrackEntry::Handler(e.onStart), e), raise(e.startEvent, e), call(onStart, e);
        break;
      case TrackEventType::Interrupt:
        call(TrackEntry::Handler(e.onInterrupt), e), raise(e.interruptEvent, e), call(onInterrupt, e);
        break;
      case TrackEventType::End:
        call(TrackEntry::Handler(e.onEnd), e), raise(e.endEvent, e), call(onEnd, e);
        break;
      case TrackEventType::Complete:
        call(TrackEntry::Handler(e.onComplete), e), raise(e.completeEvent, e), call(onComplete, e);
        break;
      case TrackEventType::Event:
        for (const TrackEntry::EventHandler& h : {TrackEntry::EventHandler(e.onEvent), onEvent}) {
          if (!h) continue;
          try {
            h(e, *p.event);
          } catch (const std::exception& ex) {
            Logger::Error(std::string("animation listener threw: ") + ex.what());
          }
        }
        break;
      case TrackEventType::Dispose: {
        call(TrackEntry::Handler(e.onDispose), e), raise(e.disposeEvent, e), call(onDispose, e);
        auto it = std::find_if(live_.begin(), live_.end(), [&](const auto& p2) { return p2.get() == &e; });
        if (it != live_.end()) {
          // Ownership moves instead of ending here, because listeners and callers further up may
          // still hold the pointer.
          disposed_.push_back(std::move(*it));
          live_.erase(it);
        }
        break;
      }
    }
  }
  pending_.clear();
  draining_ = false;
}

void AnimationState::Apply(Skeleton& skeleton) const {
  // Tracks apply in index order, so higher tracks blend over lower ones. The skeleton is not reset
  // first: what no timeline touches keeps its value.
  for (const TrackEntry* current : tracks_) {
    if (!current || current->delay > 0) continue;
    float alpha = current->alpha;
    if (const TrackEntry* from = current->mixing_from_) {
      ApplyEntry(*from, skeleton, from->alpha);
      // The old pose goes in at its own alpha and the new one is blended over it by the fade's
      // progress: 0.1 into a mix of 0.4 gives a quarter of the alpha.
      if (current->mixDuration > 0) alpha *= std::min(1.0f, current->mix_time_ / current->mixDuration);
    }
    ApplyEntry(*current, skeleton, alpha);
  }
}

void AnimationState::ApplyEntry(const TrackEntry& entry, Skeleton& skeleton, float alpha) const {
  if (alpha <= 0) return;
  const float time = entry.animationTime();
  const auto& bone_data = skeleton.data().bones();
  std::array<float, 4> v{};
  for (const Timeline& tl : entry.animation().timelines) {
    if (!tl.Evaluate(time, v)) continue;
    const auto i = static_cast<std::size_t>(tl.target);
    switch (tl.type) {
      case TimelineType::Rotate: {
        Bone& b = skeleton.bones()[i];
        const float target = bone_data[i].rotation + v[0];
        // Halfway from 170 to -170, the difference of -340 wraps to 20 and the result is 180, not
        // 0. At full alpha the target is taken unwrapped.
        b.rotation = alpha >= 1 ? target : b.rotation + WrapDegrees(target - b.rotation) * alpha;
        break;
      }
      case TimelineType::Translate: {
        Bone& b = skeleton.bones()[i];
        b.x += (bone_data[i].x + v[0] - b.x) * alpha;
        b.y += (bone_data[i].y + v[1] - b.y) * alpha;
        break;
      }
      case TimelineType::Scale: {
        Bone& b = skeleton.bones()[i];
        b.scaleX += (bone_data[i].scaleX * v[0] - b.scaleX) * alpha;
        b.scaleY += (bone_data[i].scaleY * v[1] - b.scaleY) * alpha;
        break;
      }
      case TimelineType::Color: {
        Color& c = skeleton.slots()[i].color;
        c.r += (v[0] - c.r) * alpha;
        c.g += (v[1] - c.g) * alpha;
        c.b += (v[2] - c.b) * alpha;
        c.a += (v[3] - c.a) * alpha;
        break;
      }
      case TimelineType::Attachment:
        // An index cannot be blended, so it switches at once for an alpha above zero; -1 means no
        // attachment.
        skeleton.slots()[i].attachment = static_cast<int>(v[0]);
        break;
    }
  }
}

}  // namespace vexora
