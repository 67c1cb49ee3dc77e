/*
 * Starts skeleton animations, attaches one-time callbacks to them, fades skeletons, and handles
 * clip events and particle times. Each play helper passes a PlayMode constant to PlayOn, which
 * works for both skeleton component types and returns the track entry, or null on failure. That
 * entry can go straight into the On... functions, which accept null and share Once. The fades
 * share FadeAlpha in the same way and differ only in how they read and write the colour.
 */
#include "vexora/utils/UtilsExtendSkeleton.h"

#include <cmath>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "vexora/animation/AnimationState.h"
#include "vexora/animation/SkeletonAnimation.h"
#include "vexora/animation/SkeletonGraphic.h"
#include "vexora/core/GameObject.h"
#include "vexora/core/Logger.h"
#include "vexora/core/Ref.h"
#include "vexora/core/Transform.h"
#include "vexora/render/ParticleSystem.h"
#include "vexora/tween/TweenManager.h"

namespace vexora::UtilsExtend {
namespace {

// Serves as the trackEnd of looping entries, a limit that playback does not reach in practice.
constexpr float kNeverEnds = std::numeric_limits<float>::max();

// How one play helper drives the runtime (the table of play modes).
struct PlayMode {
  bool queue;      // AddAnimation with delay 0, else SetAnimation
  bool loop;
  bool immediate;  // mix duration 0 and delay 0: no crossfade
};

// A null result means that the skeleton has no animation state, which is logged, or that the state
// gave no entry. In both cases endCall is dropped without being called.
template <class G>
TrackEntry* PlayOn(G& g, std::string_view name, int playIndex, PlayMode mode, EndCall endCall) {
  AnimationState* state = g.state();
  if (!state) {
    Logger::Error("skeleton '" + g.gameObject()->name() + "' has no data to play '" + std::string(name) + "'");
    return nullptr;
  }
  TrackEntry* entry = mode.queue ? state->AddAnimation(playIndex, name, mode.loop, 0)
                                 : state->SetAnimation(playIndex, name, mode.loop);
  if (!entry) return nullptr;
  // A one-shot entry ends on its track where its animation ends; a looping one must not, or it
  // would stop after the first pass.
  entry->trackEnd = mode.loop ? kNeverEnds : entry->animationEnd;
  // These can only be set on the finished entry, as neither call above takes a mix duration.
  if (mode.immediate) {
    entry->mixDuration = 0;
    entry->delay = 0;
  }
  // Unlike the listeners added by Once, this one is not removed after its first call.
  if (endCall) entry->endEvent.Add(std::move(endCall));
  return entry;
}

constexpr PlayMode kPlay{false, false, false};
constexpr PlayMode kPlayImmediate{false, false, true};
constexpr PlayMode kPlayImmediateLoop{false, true, true};
constexpr PlayMode kPlayLoop{false, true, false};
constexpr PlayMode kPlayDelay{true, false, false};
constexpr PlayMode kPlayLoopDelay{true, true, false};

void Once(TrackEntry* entry, Event<TrackEntry&> TrackEntry::*event, std::function<void()> action) {
  // Lets the result of a play helper be passed on unchecked; with a null entry the action is
  // dropped.
  if (!entry) return;
  Event<TrackEntry&>& listeners = entry->*event;
  // The listener needs its own token to remove itself, but Add returns the token only after the
  // listener has been built. Both sides therefore share this object, which is filled in once Add
  // returns.
  auto token = std::make_shared<EventToken>(0);
  *token = listeners.Add([event, token, action = std::move(action)](TrackEntry& e) {
    (e.*event).Remove(*token);
    if (action) action();
  });
}

// The tween may outlive the component, so both callbacks go through a Ref: once the target is
// gone, the getter gives 0 and the setter does nothing.
template <class G, class Get, class Set>
Tween FadeAlpha(G& g, float endVal, float duration, Get get, Set set) {
  Ref<G> target(&g);
  return TweenManager::To<float>(
             [target, get] {
               G* c = target.get();
               return c ? get(*c).a : 0.0f;
             },
             [target, get, set](float a) {
               if (G* c = target.get()) {
                 // The colour is read again at each step and only its alpha replaced, so changes
                 // made to red, green or blue during the fade are kept.
                 Color color = get(*c);
                 color.a = a;
                 set(*c, color);
               }
             },
             endVal, duration)
      .SetTarget(&g);
}

}  // namespace

TrackEntry* Play(SkeletonAnimation& g, std::string_view name, EndCall endCall, int playIndex) {
  return PlayOn(g, name, playIndex, kPlay, std::move(endCall));
}
TrackEntry* Play(SkeletonGraphic& g, std::string_view name, EndCall endCall, int playIndex) {
  return PlayOn(g, name, playIndex, kPlay, std::move(endCall));
}
TrackEntry* PlayImmediate(SkeletonAnimation& g, std::string_view name, int playIndex) {
  return PlayOn(g, name, playIndex, kPlayImmediate, {});
}
TrackEntry* PlayImmediate(SkeletonGraphic& g, std::string_view name, int playIndex) {
  return PlayOn(g, name, playIndex, kPlayImmediate, {});
}
TrackEntry* PlayImmediateLoop(SkeletonAnimation& g, std::string_view name, int playIndex) {
  return PlayOn(g, name, playIndex, kPlayImmediateLoop, {});
}
TrackEntry* PlayImmediateLoop(SkeletonGraphic& g, std::string_view name, int playIndex) {
  return PlayOn(g, name, playIndex, kPlayImmediateLoop, {});
}
TrackEntry* PlayLoop(SkeletonAnimation& g, std::string_view name, int playIndex) {
  return PlayOn(g, name, playIndex, kPlayLoop, {});
}
TrackEntry* PlayLoop(SkeletonGraphic& g, std::string_view name, int playIndex) {
  return PlayOn(g, name, playIndex, kPlayLoop, {});
}
// Queues the animation behind what the track already holds, where Play replaces it.
TrackEntry* PlayDelay(SkeletonAnimation& g, std::string_view name, EndCall endCall, int playIndex) {
  return PlayOn(g, name, playIndex, kPlayDelay, std::move(endCall));
}
TrackEntry* PlayDelay(SkeletonGraphic& g, std::string_view name, EndCall endCall, int playIndex) {
  return PlayOn(g, name, playIndex, kPlayDelay, std::move(endCall));
}
TrackEntry* PlayLoopDelay(SkeletonAnimation& g, std::string_view name, int playIndex) {
  return PlayOn(g, name, playIndex, kPlayLoopDelay, {});
}
TrackEntry* PlayLoopDelay(SkeletonGraphic& g, std::string_view name, int playIndex) {
  return PlayOn(g, name, playIndex, kPlayLoopDelay, {});
}

// On a looping entry the complete event comes with every pass, but the action runs for the first
// one only.
void OnComplete(TrackEntry* entry, std::function<void()> action) {
  Once(entry, &TrackEntry::completeEvent, std::move(action));
}
void OnStart(TrackEntry* entry, std::function<void()> action) {
  Once(entry, &TrackEntry::startEvent, std::move(action));
}
void OnInterrupt(TrackEntry* entry, std::function<void()> action) {
  Once(entry, &TrackEntry::interruptEvent, std::move(action));
}
void OnEnd(TrackEntry* entry, std::function<void()> action) { Once(entry, &TrackEntry::endEvent, std::move(action)); }
void OnDispose(TrackEntry* entry, std::function<void()> action) {
  Once(entry, &TrackEntry::disposeEvent, std::move(action));
}

// Gives an empty string both when there is no animation state and when the track has no current
// entry.
std::string AnimationName(SkeletonGraphic& g, int index) {
  AnimationState* state = g.state();
  TrackEntry* entry = state ? state->GetCurrent(index) : nullptr;
  return entry ? entry->animation().name : std::string();
}

Tween DoFade(SkeletonAnimation& animation, float endVal, float duration) {
  return FadeAlpha(
      animation, endVal, duration, [](SkeletonAnimation& c) { return c.color(); },
      [](SkeletonAnimation& c, const Color& color) { c.SetColor(color); });
}
// Fades the skeleton's colour, which this component exposes through its own pair of accessors.
Tween DoFade(SkeletonGraphic& animation, float endVal, float duration) {
  return FadeAlpha(
      animation, endVal, duration, [](SkeletonGraphic& c) { return c.skeletonColor(); },
      [](SkeletonGraphic& c, const Color& color) { c.SetSkeletonColor(color); });
}

std::optional<AnimationEvent> AddClipsEvent(AnimationClip& clips, std::string_view funcName, float percentOfAnimation) {
  // An empty function name or a clip without events leaves the clip unchanged and gives nullopt.
  if (funcName.empty() || clips.events().empty()) return std::nullopt;
  AnimationEvent added;
  // The parameter is a fraction, not a percentage: 0.5 on a clip of 2 seconds gives 1 second.
  added.time = clips.length * percentOfAnimation;
  added.functionName = std::string(funcName);
  // This is a copy, so a replaced event reaches the clip only through SetEvents.
  std::vector<AnimationEvent> events = clips.events();
  for (AnimationEvent& e : events) {
    if (e.time == added.time) {  // exact: only an event placed at this very time is replaced
      e = added;
      clips.SetEvents(std::move(events));
      return added;
    }
  }
  clips.AddEvent(added);
  return added;
}

// Takes the first direct child whose particle system reports a non-zero time and converts seconds
// to whole milliseconds, so 1.5 gives 1500. The node's own component and deeper descendants are
// not looked at; when no child qualifies, the result is 1000.
std::int64_t GetParticleSystemPlayLongMills(const Transform& transform) {
  for (const Transform* child : transform.children()) {
    const ParticleSystem* particles = child->gameObject()->GetComponent<ParticleSystem>();
    if (particles && particles->time() != 0) return static_cast<std::int64_t>(particles->time() * 1000.0f);
  }
  return 1000;
}

}  // namespace vexora::UtilsExtend
