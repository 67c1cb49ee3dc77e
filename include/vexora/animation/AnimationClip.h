#pragma once
// A timed clip with events (asset type "AnimationClip", files named
// *.anim.json):
//
//   {"length": 1.0, "frameRate": 30, "wrapMode": "loop",
//    "events": [{"time": 0.5, "functionName": "OnHit", "stringParameter": "left"}]}
//
// wrapMode is "once" (the default: plays to its end and stops) or "loop".
// Events are kept in time order; one at the clip's end fires before the
// clip stops or wraps.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "vexora/core/Object.h"

namespace vexora {

struct AnimationEvent {
  float time = 0;
  std::string functionName;
  std::string stringParameter;
};

enum class ClipWrapMode { Once = 0, Loop = 1 };

class AnimationClip : public Object {
 public:
  static constexpr std::string_view kAssetTypeName = "AnimationClip";

  explicit AnimationClip(std::string name = {}) : Object(std::move(name)) {}
  // Absent on bad input with a one-line reason in *error: not JSON, a
  // negative length or frame rate <= 0, an event without a function name or
  // outside [0, length], unknown members.
  static std::unique_ptr<AnimationClip> Parse(std::string_view json, std::string name = {},
                                              std::string* error = nullptr);

  float length = 0;
  float frameRate = 60;
  ClipWrapMode wrapMode = ClipWrapMode::Once;

  const std::vector<AnimationEvent>& events() const { return events_; }
  void SetEvents(std::vector<AnimationEvent> events);
  void AddEvent(AnimationEvent event);

 private:
  std::vector<AnimationEvent> events_;
};

}  // namespace vexora
