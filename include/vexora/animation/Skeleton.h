#pragma once
// A posable instance of SkeletonData: each bone's local pose and its world
// transform, each slot's colour and attachment, and the skeleton's colour
// (which tints every slot; its alpha fades the whole figure).
//
// A frame poses a skeleton in three steps: SetToSetupPose (or leave the
// last pose), AnimationState::Apply, UpdateWorldTransform. World
// transforms are in skeleton pixels relative to the root's parent space.

#include <memory>
#include <string_view>
#include <vector>

#include "vexora/animation/SkeletonData.h"
#include "vexora/core/Color.h"
#include "vexora/core/Vector2.h"

namespace vexora {

struct Bone {
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;  // local pose
  // World affine: (wx, wy) = (a * x + b * y + worldX, c * x + d * y + worldY).
  float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;
  Vector2 LocalToWorld(const Vector2& p) const { return {a * p.x + b * p.y + worldX, c * p.x + d * p.y + worldY}; }
  // The world rotation of the bone's x axis, degrees.
  float worldRotation() const;
};

struct Slot {
  Color color = Color::white;
  int attachment = -1;  // index into the slot data's attachments; -1 none
};

class Skeleton {
 public:
  explicit Skeleton(std::shared_ptr<const SkeletonData> data);

  const SkeletonData& data() const { return *data_; }
  const std::shared_ptr<const SkeletonData>& sharedData() const { return data_; }

  std::vector<Bone>& bones() { return bones_; }
  const std::vector<Bone>& bones() const { return bones_; }
  std::vector<Slot>& slots() { return slots_; }
  const std::vector<Slot>& slots() const { return slots_; }
  Bone* FindBone(std::string_view name);
  Slot* FindSlot(std::string_view name);
  // False when the slot or the attachment is unknown; "" clears it.
  bool SetAttachment(std::string_view slot, std::string_view attachment);

  const Color& color() const { return color_; }
  void SetColor(const Color& c) { color_ = c; }
  float alpha() const { return color_.a; }
  void SetAlpha(float a) { color_.a = a; }

  void SetToSetupPose();
  void SetBonesToSetupPose();
  void SetSlotsToSetupPose();
  // Parents first, as the data lists them.
  void UpdateWorldTransform();

 private:
  std::shared_ptr<const SkeletonData> data_;
  std::vector<Bone> bones_;
  std::vector<Slot> slots_;
  Color color_ = Color::white;
};

}  // namespace vexora
