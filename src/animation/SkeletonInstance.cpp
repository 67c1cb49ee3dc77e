/*
 * Holds the running state of one skeleton: its data, its animation state and a sprite cache per
 * attachment, and turns posed slots into vertices. SetData rebuilds that state, Advance moves the
 * animation on and poses again, and AppendSlot reads the resulting bone transforms. Playback by
 * name begins only once Start has been called; a name given earlier is just stored.
 */
#include "vexora/animation/SkeletonInstance.h"

#include <algorithm>
#include <cmath>

#include "vexora/animation/AnimationComponents.h"
#include "vexora/core/Logger.h"
#include "vexora/render/Resources.h"

namespace vexora {

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
}

// Drops the old state before building the new, and null data leaves the instance empty. The two
// cache tables get one cell per slot and attachment, which Resolve indexes without a check. The
// closing Pose gives the bones valid transforms before the first Advance.
void SkeletonInstance::SetData(std::shared_ptr<const SkeletonData> data, bool loop) {
  sprites_.clear();
  looked_up_.clear();
  state_.reset();
  skeleton_.reset();
  state_data_.reset();
  if (!data) return;
  for (const SlotData& s : data->slots()) {
    sprites_.emplace_back(s.attachments.size());
    looked_up_.emplace_back(s.attachments.size(), false);
  }
  state_data_ = std::make_shared<AnimationStateData>(data);
  skeleton_ = std::make_unique<Skeleton>(std::move(data));
  state_ = std::make_unique<AnimationState>(state_data_);
  if (started_) PlayNamed(loop);
  Pose();
}

void SkeletonInstance::PlayNamed(bool loop) {
  if (state_ && !animation_name_.empty()) state_->SetAnimation(0, animation_name_, loop);
}

void SkeletonInstance::SetAnimationName(std::string name, bool loop) {
  animation_name_ = std::move(name);
  if (!state_ || !started_) return;
  if (animation_name_.empty())
    state_->ClearTrack(0);
  else
    PlayNamed(loop);
}

void SkeletonInstance::Start(bool loop) {
  started_ = true;
  // An animation already on track 0 goes on playing instead of being restarted.
  if (state_ && !state_->GetCurrent(0)) PlayNamed(loop);
}

bool SkeletonInstance::SetDataPath(std::string path, bool loop) {
  data_path_ = std::move(path);
  if (data_path_.empty()) {
    SetData(nullptr);
    return true;
  }
  RegisterAnimationAssetTypes();
  auto* data = Resources::Load<SkeletonData>(data_path_);
  if (!data) {
    Logger::Error("skeleton data '" + data_path_ + "' not found");
    SetData(nullptr);
    return false;
  }
  // The bundle owns the data: keep it alive while the skeleton uses it.
  SetData(std::shared_ptr<const SkeletonData>(Resources::bundle(), data), loop);
  return true;
}

void SkeletonInstance::SetSpriteResolver(SpriteResolver resolver) {
  resolver_ = std::move(resolver);
  // Clearing the flags is enough: the next use of each sprite asks the new resolver and overwrites
  // the cached pointer.
  for (auto& l : looked_up_) std::fill(l.begin(), l.end(), false);
}

void SkeletonInstance::Advance(float delta) {
  if (!state_) return;
  state_->Update(delta);
  Pose();
}

void SkeletonInstance::Pose() {
  if (!skeleton_) return;
  // Starting from the setup pose keeps values changed by an earlier frame from lingering when the
  // current animation does not set them. World transforms come last because they derive from the
  // local values.
  skeleton_->SetToSetupPose();
  if (state_) state_->Apply(*skeleton_);
  skeleton_->UpdateWorldTransform();
}

Sprite* SkeletonInstance::Resolve(std::size_t slot, int attachment) const {
  const auto a = static_cast<std::size_t>(attachment);
  // The flag, not the pointer, records that a lookup took place, since null is a possible result.
  // A missing sprite is therefore logged once, not on each frame.
  if (!looked_up_[slot][a]) {
    looked_up_[slot][a] = true;
    const std::string& path = skeleton_->data().slots()[slot].attachments[a].sprite;
    Sprite* s = resolver_ ? resolver_(path) : Resources::Load<Sprite>(path);
    if (!s)
      Logger::Error("skeleton '" + skeleton_->data().name() + "': sprite '" + path + "' not found; it is not drawn");
    sprites_[slot][a] = s;
  }
  return sprites_[slot][a].get();
}

bool SkeletonInstance::AppendSlot(std::size_t slot, float scale, std::vector<SpriteVertex>& out,
                                  Sprite*& sprite) const {
  if (!skeleton_) return false;
  const Slot& s = skeleton_->slots()[slot];
  // A negative index means that the slot shows no attachment.
  if (s.attachment < 0) return false;
  sprite = Resolve(slot, s.attachment);
  if (!sprite || !sprite->texture()) return false;
  const SlotData& data = skeleton_->data().slots()[slot];
  const AttachmentData& att = data.attachments[static_cast<std::size_t>(s.attachment)];
  const Bone& bone = skeleton_->bones()[static_cast<std::size_t>(data.bone)];
  const float w = att.width > 0 ? att.width : sprite->rect().width;
  const float h = att.height > 0 ? att.height : sprite->rect().height;
  const std::size_t from = out.size();
  // The quad is centred on the origin, so scale and rotation act about the attachment's middle; a
  // width of 40 spans -20 to 20.
  SpriteGeometry::Simple(Rect(-w / 2, -h / 2, w, h), SpriteGeometry::UvRect(*sprite), out);
  const float r = att.rotation * kDegToRad;
  const float cos = std::cos(r), sin = std::sin(r);
  for (std::size_t i = from; i < out.size(); ++i) {
    const Vector2 p = out[i].position;
    // Scales, then rotates, then moves. With scaleX 2, rotation 90 and offset (5, 0), the point
    // (10, 0) becomes (20, 0), then (0, 20), then (5, 20).
    const Vector2 in_bone(cos * att.scaleX * p.x - sin * att.scaleY * p.y + att.x,
                          sin * att.scaleX * p.x + cos * att.scaleY * p.y + att.y);
    const Vector2 world = bone.LocalToWorld(in_bone);
    out[i].position = Vector2(world.x * scale, world.y * scale);
  }
  return true;
}

}  // namespace vexora
