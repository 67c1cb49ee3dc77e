#pragma once
// UtilsExtend, skeletal-animation theme: the play modes of the skeleton
// components (world and interface, same behaviour), one-shot track-entry
// hooks, a fade of a skeleton's alpha, an event inserted into an animation
// clip and the playback length of a particle effect.
//
// The play helpers return the new track entry, or nullptr when the
// component has no skeleton data or the data has no such animation (the
// runtime logs the missing name). Main thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "vexora/animation/AnimationClip.h"
#include "vexora/animation/TrackEntry.h"
#include "vexora/tween/Tween.h"

namespace vexora {
class SkeletonAnimation;
class SkeletonGraphic;
class Transform;
}  // namespace vexora

namespace vexora::UtilsExtend {

using EndCall = std::function<void(TrackEntry&)>;

// Sets the animation once on the track; it ends after one play. endCall,
// when given, is added to the entry's end event.
TrackEntry* Play(SkeletonAnimation& g, std::string_view name, EndCall endCall = {}, int playIndex = 0);
TrackEntry* Play(SkeletonGraphic& g, std::string_view name, EndCall endCall = {}, int playIndex = 0);
// As Play without a callback, and without a crossfade: the new animation
// replaces the old one in the same frame.
TrackEntry* PlayImmediate(SkeletonAnimation& g, std::string_view name, int playIndex = 0);
TrackEntry* PlayImmediate(SkeletonGraphic& g, std::string_view name, int playIndex = 0);
// Looping without a crossfade; never ends by itself.
TrackEntry* PlayImmediateLoop(SkeletonAnimation& g, std::string_view name, int playIndex = 0);
TrackEntry* PlayImmediateLoop(SkeletonGraphic& g, std::string_view name, int playIndex = 0);
// Looping with the runtime's crossfade; never ends by itself.
TrackEntry* PlayLoop(SkeletonAnimation& g, std::string_view name, int playIndex = 0);
TrackEntry* PlayLoop(SkeletonGraphic& g, std::string_view name, int playIndex = 0);
// Queued behind what plays on the track (delay 0), once; endCall as Play.
TrackEntry* PlayDelay(SkeletonAnimation& g, std::string_view name, EndCall endCall = {}, int playIndex = 0);
TrackEntry* PlayDelay(SkeletonGraphic& g, std::string_view name, EndCall endCall = {}, int playIndex = 0);
// Queued behind what plays on the track (delay 0), looping.
TrackEntry* PlayLoopDelay(SkeletonAnimation& g, std::string_view name, int playIndex = 0);
TrackEntry* PlayLoopDelay(SkeletonGraphic& g, std::string_view name, int playIndex = 0);

// One-shot hooks: `action` runs the first time the entry's event fires
// (the hook removes itself first), so at most once, even for the complete
// event of a looping entry. A null entry is ignored.
void OnComplete(TrackEntry* entry, std::function<void()> action);
void OnStart(TrackEntry* entry, std::function<void()> action);
void OnInterrupt(TrackEntry* entry, std::function<void()> action);
void OnEnd(TrackEntry* entry, std::function<void()> action);
void OnDispose(TrackEntry* entry, std::function<void()> action);

// The name of the animation on the track, or "" for an empty track.
std::string AnimationName(SkeletonGraphic& g, int index = 0);

// Tweens the skeleton's colour alpha from its current value to endVal over
// duration seconds, with the tween library's default easing and the
// component as target.
Tween DoFade(SkeletonAnimation& animation, float endVal, float duration);
Tween DoFade(SkeletonGraphic& animation, float endVal, float duration);

// Inserts a call of funcName at clip length x percentOfAnimation into a
// clip that already has events: replaces the first event at exactly that
// time, else adds one. Returns the new event; nothing (and no change) for
// an empty name or a clip without events.
std::optional<AnimationEvent> AddClipsEvent(AnimationClip& clips, std::string_view funcName,
                                            float percentOfAnimation = 0.5f);

// The playback time, in whole milliseconds, of the particle system of the
// first direct child whose particle system's time is not 0; 1000 when no
// child has one.
std::int64_t GetParticleSystemPlayLongMills(const Transform& transform);

}  // namespace vexora::UtilsExtend
