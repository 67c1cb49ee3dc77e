/*
 * Turns skeleton JSON into checked, index-based data and samples its timelines. Parse hands the
 * document to SkeletonDataParser, which reads bones, slots, events and animations in that order,
 * since later sections refer to earlier ones by name. Names become indices or pointers during the
 * read, so playback needs no lookup per key. A failed check throws Invalid, which Parse turns into
 * an error text and a null result.
 */
#include "vexora/animation/SkeletonData.h"

#include <algorithm>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <tuple>

#include "vexora/core/JsonBounds.h"

namespace vexora {

namespace {

using Json = nlohmann::ordered_json;  // keeps the authored order of attachments

// Carries a failed check from deep inside the parser to Parse, and keeps it apart from the JSON
// library's own exceptions.
struct Invalid : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Rejecting unknown members makes a misspelt key an error instead of a silently used default.
void OnlyMembers(const Json& j, const std::string& where, std::initializer_list<std::string_view> allowed) {
  if (!j.is_object()) throw Invalid(where + " must be an object");
  for (const auto& [key, value] : j.items())
    if (std::find(allowed.begin(), allowed.end(), key) == allowed.end())
      throw Invalid(where + ": unknown member \"" + key + "\"");
}

float Number(const Json& j, std::string_view key, float fallback, const std::string& where) {
  auto it = j.find(key);
  // Only an absent key gives the fallback; an explicit null is not a number and throws.
  if (it == j.end()) return fallback;
  if (!it->is_number()) throw Invalid(where + ": \"" + std::string(key) + "\" must be a number");
  return it->get<float>();
}

std::string Text(const Json& j, std::string_view key, const std::string& where, bool required = false) {
  auto it = j.find(key);
  // Unlike in Number, null counts as absent here. Without `required`, absent and empty text look
  // the same to the caller.
  if (it == j.end() || it->is_null()) {
    if (required) throw Invalid(where + ": \"" + std::string(key) + "\" is missing");
    return {};
  }
  if (!it->is_string()) throw Invalid(where + ": \"" + std::string(key) + "\" must be a text");
  return it->get<std::string>();
}

Color ColorOf(const Json& j, const std::string& where) {
  if (!j.is_array() || j.size() != 4 || !std::all_of(j.begin(), j.end(), [](const Json& c) { return c.is_number(); }))
    throw Invalid(where + ": a colour is four numbers [r, g, b, a]");
  return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()};
}

const Json& List(const Json& j, std::string_view key, const std::string& where) {
  // Being static, the empty list outlives the call, so a reference to it can be returned for an
  // absent key. Table does the same.
  static const Json empty = Json::array();
  auto it = j.find(key);
  if (it == j.end()) return empty;
  if (!it->is_array()) throw Invalid(where + ": \"" + std::string(key) + "\" must be a list");
  return *it;
}

const Json& Table(const Json& j, std::string_view key, const std::string& where) {
  static const Json empty = Json::object();
  auto it = j.find(key);
  if (it == j.end()) return empty;
  if (!it->is_object()) throw Invalid(where + ": \"" + std::string(key) + "\" must be an object");
  return *it;
}

}  // namespace

int SlotData::FindAttachment(std::string_view n) const {
  for (std::size_t i = 0; i < attachments.size(); ++i)
    if (attachments[i].name == n) return static_cast<int>(i);
  return -1;
}

// Samples the timeline at `time`. Returns false before the first key and leaves `out` alone, so
// the caller can keep the current pose; after the last key its value holds.
bool Timeline::Evaluate(float time, std::array<float, 4>& out) const {
  if (times.empty() || time < times.front()) return false;
  // The last key at or before `time`.
  const auto after = std::upper_bound(times.begin(), times.end(), time);
  // upper_bound finds the first key later than `time`, and the one before it is wanted. For times
  // 0, 1, 3 and time 2 it finds index 2, so i is 1. Of several keys at the same time the last one
  // wins.
  const std::size_t i = static_cast<std::size_t>(after - times.begin()) - 1;
  // Attachment values are indices: halfway between 0 and 2 would name an unrelated attachment 1,
  // so they hold until the next key.
  if (i + 1 >= times.size() || stepped[i] || type == TimelineType::Attachment) {
    out = values[i];
    return true;
  }
  const float span = times[i + 1] - times[i];
  // With keys at 1 and 3, time 2 gives t = 0.5, and channels of 10 and 20 give 15.
  const float t = span > 0 ? (time - times[i]) / span : 1.0f;
  for (int c = 0; c < 4; ++c) out[c] = values[i][c] + (values[i + 1][c] - values[i][c]) * t;
  return true;
}

// Fills a SkeletonData in place, checking as it goes. A throw leaves the object half filled, so
// the caller has to discard it, as Parse does.
class SkeletonDataParser {
 public:
  explicit SkeletonDataParser(SkeletonData& d) : d_(d) {}

  void Run(const Json& j) {
    OnlyMembers(j, "skeleton", {"bones", "slots", "events", "animations"});
    // The order matters: slots look up bones, and animations look up bones, slots and events.
    ReadBones(List(j, "bones", "skeleton"));
    ReadSlots(List(j, "slots", "skeleton"));
    for (const auto& [name, e] : Table(j, "events", "skeleton").items()) {
      const std::string where = "event '" + name + "'";
      OnlyMembers(e, where, {"int", "float", "string"});
      EventData ev;
      ev.name = name;
      ev.intValue = static_cast<int>(Number(e, "int", 0, where));
      ev.floatValue = Number(e, "float", 0, where);
      ev.stringValue = Text(e, "string", where);
      d_.events_.push_back(std::move(ev));
    }
    for (const auto& [name, a] : Table(j, "animations", "skeleton").items()) ReadAnimation(name, a);
  }

 private:
  void ReadBones(const Json& bones) {
    if (bones.empty()) throw Invalid("skeleton: \"bones\" needs at least the root bone");
    for (const Json& b : bones) {
      // The index stands in for the name until the name has been read.
      std::string where = "bone #" + std::to_string(d_.bones_.size());
      OnlyMembers(b, where, {"name", "parent", "x", "y", "rotation", "scaleX", "scaleY"});
      BoneData bone;
      bone.name = Text(b, "name", where, true);
      where = "bone '" + bone.name + "'";
      if (d_.FindBone(bone.name) >= 0) throw Invalid(where + " is defined twice");
      const std::string parent = Text(b, "parent", where);
      if (!parent.empty()) {
        // Looks among the bones read so far, so a parent must precede its children, which
        // Skeleton::UpdateWorldTransform relies on. A first bone that names a parent fails as
        // well, as there is nothing to find yet.
        bone.parent = d_.FindBone(parent);
        if (bone.parent < 0) throw Invalid(where + ": parent bone '" + parent + "' is not defined before it");
      } else if (!d_.bones_.empty()) {
        throw Invalid(where + " has no parent; only the first bone is the root");
      }
      bone.x = Number(b, "x", 0, where);
      bone.y = Number(b, "y", 0, where);
      bone.rotation = Number(b, "rotation", 0, where);
      bone.scaleX = Number(b, "scaleX", 1, where);
      bone.scaleY = Number(b, "scaleY", 1, where);
      d_.bones_.push_back(std::move(bone));
    }
  }

  void ReadSlots(const Json& slots) {
    for (const Json& s : slots) {
      std::string where = "slot #" + std::to_string(d_.slots_.size());
      OnlyMembers(s, where, {"name", "bone", "color", "attachment", "attachments"});
      SlotData slot;
      slot.name = Text(s, "name", where, true);
      where = "slot '" + slot.name + "'";
      if (d_.FindSlot(slot.name) >= 0) throw Invalid(where + " is defined twice");
      const std::string bone = Text(s, "bone", where, true);
      slot.bone = d_.FindBone(bone);
      if (slot.bone < 0) throw Invalid(where + ": bone '" + bone + "' is not defined");
      if (s.contains("color")) slot.color = ColorOf(s["color"], where);
      // The position in this table becomes the attachment's index, which slots and attachment
      // timelines store.
      for (const auto& [name, a] : Table(s, "attachments", where).items()) {
        const std::string at = where + ", attachment '" + name + "'";
        OnlyMembers(a, at, {"sprite", "x", "y", "rotation", "scaleX", "scaleY", "width", "height"});
        AttachmentData att;
        att.name = name;
        att.sprite = Text(a, "sprite", at, true);
        att.x = Number(a, "x", 0, at);
        att.y = Number(a, "y", 0, at);
        att.rotation = Number(a, "rotation", 0, at);
        att.scaleX = Number(a, "scaleX", 1, at);
        att.scaleY = Number(a, "scaleY", 1, at);
        att.width = Number(a, "width", 0, at);
        att.height = Number(a, "height", 0, at);
        if (att.width < 0 || att.height < 0) throw Invalid(at + ": width and height cannot be negative");
        slot.attachments.push_back(std::move(att));
      }
      const std::string setup = Text(s, "attachment", where);
      if (!setup.empty()) {
        // Resolved after the table above, because the setup attachment is named and must be one of
        // this slot's own.
        slot.attachment = slot.FindAttachment(setup);
        if (slot.attachment < 0) throw Invalid(where + ": unknown attachment '" + setup + "'");
      }
      d_.slots_.push_back(std::move(slot));
    }
  }

  // Keys in time order; `value` reads one key's channels.
  template <class F>
  Timeline ReadKeys(TimelineType type, int target, const Json& keys, const std::string& where,
                    std::initializer_list<std::string_view> members, F&& value) {
    if (!keys.is_array()) throw Invalid(where + " must be a list of keys");
    Timeline t;
    t.type = type;
    t.target = target;
    for (const Json& k : keys) {
      OnlyMembers(k, where, members);
      const float time = Number(k, "time", 0, where);
      // Evaluate searches the times by halving, so they must not go back. Equal times are allowed
      // and make the value jump at that moment.
      if (time < 0 || (!t.times.empty() && time < t.times.back()))
        throw Invalid(where + ": key times must start at 0 or later and not go back");
      // times, values and stepped run in parallel: one entry in each per key.
      t.times.push_back(time);
      t.values.push_back(value(k));
      const std::string curve = Text(k, "curve", where);
      if (!curve.empty() && curve != "linear" && curve != "stepped")
        throw Invalid(where + ": curve \"" + curve + "\" is neither \"linear\" nor \"stepped\"");
      t.stepped.push_back(curve == "stepped");
      // Tracks the latest time in the animation, which becomes its default duration.
      end_ = std::max(end_, time);
    }
    return t;
  }

  void ReadAnimation(const std::string& name, const Json& a) {
    const std::string where = "animation '" + name + "'";
    OnlyMembers(a, where, {"duration", "bones", "slots", "events"});
    SkeletonAnimationData anim;
    anim.name = name;
    // The parser is reused for each animation, so the previous one's end must not carry over.
    end_ = 0;
    for (const auto& [bone_name, timelines] : Table(a, "bones", where).items()) {
      const std::string bw = where + ", bone '" + bone_name + "'";
      const int bone = d_.FindBone(bone_name);
      if (bone < 0) throw Invalid(bw + " is not defined");
      OnlyMembers(timelines, bw, {"rotate", "translate", "scale"});
      if (timelines.contains("rotate"))
        anim.timelines.push_back(ReadKeys(TimelineType::Rotate, bone, timelines["rotate"], bw + " rotate",
                                          {"time", "angle", "curve"}, [&](const Json& k) {
                                            return std::array<float, 4>{Number(k, "angle", 0, bw), 0, 0, 0};
                                          }));
      // A channel left out of a key falls back to the value that keeps the setup pose: 0 for
      // translation, which is added, and 1 for scale, which is multiplied.
      for (auto [key, type, fallback] : {std::tuple{"translate", TimelineType::Translate, 0.0f},
                                         std::tuple{"scale", TimelineType::Scale, 1.0f}}) {
        if (!timelines.contains(key)) continue;
        const std::string tw = bw + " " + key;
        // The lambda takes the fallback as fb because C++17 does not let a lambda capture a
        // structured binding by name.
        anim.timelines.push_back(ReadKeys(type, bone, timelines[key], tw, {"time", "x", "y", "curve"},
                                          [&, fb = fallback](const Json& k) {
                                            return std::array<float, 4>{Number(k, "x", fb, tw), Number(k, "y", fb, tw),
                                                                        0, 0};
                                          }));
      }
    }
    for (const auto& [slot_name, timelines] : Table(a, "slots", where).items()) {
      const std::string sw = where + ", slot '" + slot_name + "'";
      const int slot = d_.FindSlot(slot_name);
      if (slot < 0) throw Invalid(sw + " is not defined");
      OnlyMembers(timelines, sw, {"color", "attachment"});
      if (timelines.contains("color"))
        anim.timelines.push_back(ReadKeys(TimelineType::Color, slot, timelines["color"], sw + " color",
                                          {"time", "color", "curve"}, [&](const Json& k) {
                                            if (!k.contains("color")) throw Invalid(sw + ": a colour key needs \"color\"");
                                            const Color c = ColorOf(k["color"], sw);
                                            return std::array<float, 4>{c.r, c.g, c.b, c.a};
                                          }));
      if (timelines.contains("attachment"))
        anim.timelines.push_back(ReadKeys(TimelineType::Attachment, slot, timelines["attachment"],
                                          sw + " attachment", {"time", "name"}, [&](const Json& k) {
                                            const std::string n = Text(k, "name", sw);
                                            // A key with an empty or missing name hides the slot's
                                            // attachment from that time on.
                                            if (n.empty()) return std::array<float, 4>{-1, 0, 0, 0};
                                            const int i = d_.slots_[slot].FindAttachment(n);
                                            if (i < 0) throw Invalid(sw + ": unknown attachment '" + n + "'");
                                            return std::array<float, 4>{static_cast<float>(i), 0, 0, 0};
                                          }));
    }
    for (const Json& e : List(a, "events", where)) {
      const std::string ew = where + " events";
      OnlyMembers(e, ew, {"time", "name", "int", "float", "string"});
      const std::string ev_name = Text(e, "name", ew, true);
      // Events are complete by now, so this pointer into them stays good once the animation keeps
      // it.
      const EventData* data = d_.FindEvent(ev_name);
      if (!data) throw Invalid(ew + ": event '" + ev_name + "' is not defined");
      SkeletonEvent ev;
      ev.data = data;
      ev.time = Number(e, "time", 0, ew);
      if (ev.time < 0) throw Invalid(ew + ": an event's time cannot be negative");
      // Values missing from the key come from the event's definition, so a key needs to state just
      // what differs.
      ev.intValue = static_cast<int>(Number(e, "int", static_cast<float>(data->intValue), ew));
      ev.floatValue = Number(e, "float", data->floatValue, ew);
      // contains() separates an absent string, which takes the default, from an explicit empty
      // one, which overrides it with empty text.
      ev.stringValue = e.contains("string") ? Text(e, "string", ew) : data->stringValue;
      end_ = std::max(end_, ev.time);
      anim.events.push_back(std::move(ev));
    }
    // Events may be written in any order. AnimationState fires them in list order, so they are
    // sorted by time; the stable sort keeps the written order for equal times.
    std::stable_sort(anim.events.begin(), anim.events.end(),
                     [](const SkeletonEvent& x, const SkeletonEvent& y) { return x.time < y.time; });
    // With the last key at 1.5 and an event at 2, the default is 2. A stated duration may be
    // shorter, and playback then skips events beyond it.
    anim.duration = Number(a, "duration", end_, where);
    if (anim.duration < 0) throw Invalid(where + ": duration cannot be negative");
    d_.animations_.push_back(std::move(anim));
  }

  SkeletonData& d_;
  float end_ = 0;
};

// Returns null if the text is not valid JSON or breaks a rule, and describes the problem in
// `error` when that is given. Half-read data is dropped with `out`.
std::unique_ptr<SkeletonData> SkeletonData::Parse(std::string_view text, std::string name, std::string* error) {
  // The name is copied, not moved, because the error texts below still need it.
  auto out = std::unique_ptr<SkeletonData>(new SkeletonData(name));
  Json j;
  try {
    j = ParseJsonBounded<Json>(text);
    // Events are found by pointer from animations: reserve so they never move.
    if (j.is_object() && j.contains("events") && j["events"].is_object()) out->events_.reserve(j["events"].size());
    SkeletonDataParser(*out).Run(j);
  } catch (const Invalid& e) {
    if (error) *error = "skeleton '" + name + "': " + e.what();
    return nullptr;
  } catch (const nlohmann::json::exception& e) {
    if (error) *error = "skeleton '" + name + "': not JSON: " + e.what();
    return nullptr;
  }
  return out;
}

// Returns the first match or -1. During parsing it searches the bones read so far, which is how
// duplicate names and undefined parents are noticed.
int SkeletonData::FindBone(std::string_view n) const {
  for (std::size_t i = 0; i < bones_.size(); ++i)
    if (bones_[i].name == n) return static_cast<int>(i);
  return -1;
}

int SkeletonData::FindSlot(std::string_view n) const {
  for (std::size_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].name == n) return static_cast<int>(i);
  return -1;
}

// Returns a pointer into events_, which animations keep, so the vector must not reallocate after
// the first lookup.
const EventData* SkeletonData::FindEvent(std::string_view n) const {
  for (const EventData& e : events_)
    if (e.name == n) return &e;
  return nullptr;
}

// Playback entries keep the returned address, so animations_ must stay unchanged while they exist.
const SkeletonAnimationData* SkeletonData::FindAnimation(std::string_view n) const {
  for (const SkeletonAnimationData& a : animations_)
    if (a.name == n) return &a;
  return nullptr;
}

std::vector<std::string> SkeletonData::SpritePaths() const {
  std::vector<std::string> out;
  // The set filters repeats while the vector keeps the order of first use, so a sprite shared by
  // several attachments is listed once.
  std::set<std::string> seen;
  for (const SlotData& s : slots_)
    for (const AttachmentData& a : s.attachments)
      if (seen.insert(a.sprite).second) out.push_back(a.sprite);
  return out;
}

}  // namespace vexora
