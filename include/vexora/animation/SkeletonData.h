#pragma once
// Skeleton data as the content build stores it (asset type "SkeletonData",
// files named *.skeleton.json): bones, slots with their sprite attachments,
// named events and animations. Coordinates are skeleton pixels, y up,
// angles in degrees counter-clockwise.
//
//   {"bones": [{"name": "root"},
//              {"name": "arm", "parent": "root", "x": 10, "y": 40, "rotation": 90,
//               "scaleX": 1, "scaleY": 1}],
//    "slots": [{"name": "arm", "bone": "arm", "color": [1, 1, 1, 1], "attachment": "arm",
//               "attachments": {"arm": {"sprite": "hero/arm", "x": 0, "y": 12, "rotation": 0,
//                                       "scaleX": 1, "scaleY": 1, "width": 8, "height": 24}}}],
//    "events": {"step": {"int": 0, "float": 0, "string": ""}},
//    "animations": {
//      "walk": {"duration": 1,
//               "bones": {"arm": {"rotate":    [{"time": 0, "angle": 0}, {"time": 0.5, "angle": 30}],
//                                 "translate": [{"time": 0, "x": 0, "y": 0, "curve": "stepped"}],
//                                 "scale":     [{"time": 0, "x": 1, "y": 1}]}},
//               "slots": {"arm": {"color":      [{"time": 0, "color": [1, 1, 1, 1]}],
//                                 "attachment": [{"time": 0.5, "name": null}]}},
//               "events": [{"time": 0.25, "name": "step", "string": "left"}]}}}
//
// Bones are listed parents first; the first bone is the root. Slots are
// listed in draw order (first drawn first). An attachment is a sprite named
// by resource path, drawn centred on its offset in its bone's space at
// `width` x `height` pixels (the sprite's own size when absent).
//
// Keys: rotate angles add to the setup rotation, translations add to the
// setup position, scales multiply the setup scale, colours and attachments
// replace. A key is linear towards the next one unless its "curve" is
// "stepped", which holds it until the next key. Before its first key a
// timeline leaves the pose alone. An animation lasts "duration" seconds,
// or until its last key or event when absent.

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "vexora/core/Color.h"
#include "vexora/core/Object.h"

namespace vexora {

struct BoneData {
  std::string name;
  int parent = -1;
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

struct AttachmentData {
  std::string name;
  std::string sprite;  // resource path
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
  float width = 0, height = 0;  // 0: the sprite's own size
};

struct SlotData {
  std::string name;
  int bone = 0;
  Color color = Color::white;
  int attachment = -1;  // setup attachment, index into `attachments`; -1 none
  std::vector<AttachmentData> attachments;
  int FindAttachment(std::string_view name) const;
};

struct EventData {
  std::string name;
  int intValue = 0;
  float floatValue = 0;
  std::string stringValue;
};

// One fired or keyed event: its data's values, overridden per key.
struct SkeletonEvent {
  const EventData* data = nullptr;
  float time = 0;
  int intValue = 0;
  float floatValue = 0;
  std::string stringValue;
};

enum class TimelineType { Rotate, Translate, Scale, Color, Attachment };

// Keys of one property of one bone or slot. `values` holds up to four
// channels per key (angle; x, y; r, g, b, a; the attachment index, -1 none).
struct Timeline {
  TimelineType type = TimelineType::Rotate;
  int target = 0;  // bone or slot index
  std::vector<float> times;
  std::vector<std::array<float, 4>> values;
  std::vector<bool> stepped;
  // The value at `time` into `out`; false before the first key.
  bool Evaluate(float time, std::array<float, 4>& out) const;
};

struct SkeletonAnimationData {
  std::string name;
  float duration = 0;
  std::vector<Timeline> timelines;
  std::vector<SkeletonEvent> events;  // by time
};

class SkeletonData : public Object {
 public:
  static constexpr std::string_view kAssetTypeName = "SkeletonData";

  // Absent on bad input, with a one-line reason naming the culprit in
  // *error: not JSON, a bone whose parent is missing or listed after it, a
  // slot on a missing bone, an attachment a slot does not have, a key on a
  // missing bone, slot or event, keys out of time order, unknown members.
  static std::unique_ptr<SkeletonData> Parse(std::string_view json, std::string name = {},
                                             std::string* error = nullptr);

  const std::vector<BoneData>& bones() const { return bones_; }
  const std::vector<SlotData>& slots() const { return slots_; }
  const std::vector<EventData>& events() const { return events_; }
  const std::vector<SkeletonAnimationData>& animations() const { return animations_; }

  int FindBone(std::string_view name) const;
  int FindSlot(std::string_view name) const;
  const EventData* FindEvent(std::string_view name) const;
  const SkeletonAnimationData* FindAnimation(std::string_view name) const;
  // Every sprite path the attachments name, once each.
  std::vector<std::string> SpritePaths() const;

 private:
  explicit SkeletonData(std::string name) : Object(std::move(name)) {}
  friend class SkeletonDataParser;
  std::vector<BoneData> bones_;
  std::vector<SlotData> slots_;
  std::vector<EventData> events_;
  std::vector<SkeletonAnimationData> animations_;
};

}  // namespace vexora
