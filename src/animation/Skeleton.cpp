/*
 * Holds the live pose of one skeleton: local bone values, slot colours and attachments, and the
 * world matrices derived from them. The shared data supplies names, parents and the setup pose,
 * and its bones and slots match the live ones index for index. Changing a local value does not
 * touch the world matrices; UpdateWorldTransform must run afterwards.
 */
#include "vexora/animation/Skeleton.h"

#include <cmath>

#include "vexora/core/Check.h"

namespace vexora {

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
}

// The angle of the bone's transformed x axis (a, c), as of the last UpdateWorldTransform.
float Bone::worldRotation() const { return std::atan2(c, a) / kDegToRad; }

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
  bones_.resize(data_->bones().size());
  slots_.resize(data_->slots().size());
  SetToSetupPose();
  UpdateWorldTransform();
}

Bone* Skeleton::FindBone(std::string_view name) {
  const int i = data_->FindBone(name);
  return i < 0 ? nullptr : &bones_[static_cast<std::size_t>(i)];
}

Slot* Skeleton::FindSlot(std::string_view name) {
  const int i = data_->FindSlot(name);
  return i < 0 ? nullptr : &slots_[static_cast<std::size_t>(i)];
}

bool Skeleton::SetAttachment(std::string_view slot, std::string_view attachment) {
  const int s = data_->FindSlot(slot);
  if (s < 0) return false;
  // An empty attachment name clears the slot with -1; an unknown one returns false and leaves the
  // slot as it was.
  int a = -1;
  if (!attachment.empty()) {
    a = data_->slots()[static_cast<std::size_t>(s)].FindAttachment(attachment);
    if (a < 0) return false;
  }
  slots_[static_cast<std::size_t>(s)].attachment = a;
  return true;
}

void Skeleton::SetToSetupPose() {
  SetBonesToSetupPose();
  SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose() {
  const auto& data = data_->bones();
  for (std::size_t i = 0; i < bones_.size(); ++i) {
    Bone& b = bones_[i];
    b.x = data[i].x;
    b.y = data[i].y;
    b.rotation = data[i].rotation;
    b.scaleX = data[i].scaleX;
    b.scaleY = data[i].scaleY;
  }
}

void Skeleton::SetSlotsToSetupPose() {
  const auto& data = data_->slots();
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    slots_[i].color = data[i].color;
    slots_[i].attachment = data[i].attachment;
  }
}

void Skeleton::UpdateWorldTransform() {
  const auto& data = data_->bones();
  // One pass is enough because the parser requires a parent to come before its children, so its
  // matrix is already up to date here.
  for (std::size_t i = 0; i < bones_.size(); ++i) {
    Bone& b = bones_[i];
    const float r = b.rotation * kDegToRad;
    const float cos = std::cos(r), sin = std::sin(r);
    const float la = cos * b.scaleX, lb = -sin * b.scaleY, lc = sin * b.scaleX, ld = cos * b.scaleY;
    const int parent = data[i].parent;
    if (parent < 0) {
      b.a = la, b.b = lb, b.c = lc, b.d = ld, b.worldX = b.x, b.worldY = b.y;
      continue;
    }
    const Bone& p = bones_[static_cast<std::size_t>(parent)];
    // A child's position goes through the parent's matrix: under a parent at (10, 0) turned by 90
    // degrees, a local (5, 0) lands at (10, 5).
    b.worldX = p.a * b.x + p.b * b.y + p.worldX;
    b.worldY = p.c * b.x + p.d * b.y + p.worldY;
    b.a = p.a * la + p.b * lc;
    b.b = p.a * lb + p.b * ld;
    b.c = p.c * la + p.d * lc;
    b.d = p.c * lb + p.d * ld;
  }
}

}  // namespace vexora
