/*
 * Builds an AnimationClip from JSON text and keeps a clip's events in time order. Parse checks the
 * members, fills in the clip and hands the collected events to SetEvents for sorting. Any problem
 * it finds gives nullptr and a message that names the clip.
 */
#include "vexora/animation/AnimationClip.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "vexora/core/JsonBounds.h"

namespace vexora {

namespace {
bool Earlier(const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; }
}  // namespace

// The stable sort keeps the given order among equal times: a at 0.5, b at 0.2 and c at 0.5 become
// b, a, c.
void AnimationClip::SetEvents(std::vector<AnimationEvent> events) {
  events_ = std::move(events);
  std::stable_sort(events_.begin(), events_.end(), Earlier);
}

// The binary search needs events_ to be sorted already, as SetEvents leaves it.
void AnimationClip::AddEvent(AnimationEvent event) {
  // After events of the same time, so they fire in the order added.
  events_.insert(std::upper_bound(events_.begin(), events_.end(), event, Earlier), std::move(event));
}

// `error` may be null, in which case the reason for a failure is dropped.
std::unique_ptr<AnimationClip> AnimationClip::Parse(std::string_view text, std::string name, std::string* error) {
  auto fail = [&](const std::string& why) -> std::unique_ptr<AnimationClip> {
    if (error) *error = "animation clip '" + name + "': " + why;
    return nullptr;
  };
  nlohmann::json j;
  try {
    j = ParseJsonBounded<nlohmann::json>(text);
  } catch (const nlohmann::json::exception& e) {
    return fail(std::string("not JSON: ") + e.what());
  }
  if (!j.is_object()) return fail("not an object");
  // Unknown members are refused, so a misspelt "framerate" fails here instead of quietly leaving
  // the default of 60.
  for (const auto& [key, value] : j.items())
    if (key != "length" && key != "frameRate" && key != "wrapMode" && key != "events")
      return fail("unknown member \"" + key + "\"");
  // The name is copied, not moved, because `fail` still reads it for later messages.
  auto clip = std::make_unique<AnimationClip>(name);
  // An absent member takes its default, while one of the wrong type throws and ends in the catch
  // below.
  try {
    clip->length = j.value("length", 0.0f);
    clip->frameRate = j.value("frameRate", 60.0f);
    const std::string wrap = j.value("wrapMode", std::string("once"));
    if (wrap == "loop")
      clip->wrapMode = ClipWrapMode::Loop;
    else if (wrap != "once")
      return fail("wrapMode \"" + wrap + "\" is neither \"once\" nor \"loop\"");
    if (!(clip->length >= 0)) return fail("length cannot be negative");
    if (!(clip->frameRate > 0)) return fail("frameRate must be above 0");
    std::vector<AnimationEvent> events;
    for (const auto& e : j.value("events", nlohmann::json::array())) {
      if (!e.is_object()) return fail("an event must be an object");
      for (const auto& [key, value] : e.items())
        if (key != "time" && key != "functionName" && key != "stringParameter")
          return fail("event: unknown member \"" + key + "\"");
      AnimationEvent ev{e.value("time", 0.0f), e.value("functionName", std::string()),
                        e.value("stringParameter", std::string())};
      if (ev.functionName.empty()) return fail("an event needs a functionName");
      // Both ends are allowed: with length 1, an event at 1 passes and one at 1.2 fails. When
      // length is left out it is 0, so only events at time 0 pass.
      if (!(ev.time >= 0 && ev.time <= clip->length))
        return fail("event '" + ev.functionName + "' lies outside the clip's length");
      events.push_back(std::move(ev));
    }
    clip->SetEvents(std::move(events));
  } catch (const nlohmann::json::exception& e) {
    return fail(e.what());
  }
  return clip;
}

}  // namespace vexora
