#include "vexora/animation/SkeletonAnimation.h"

#include <algorithm>
#include <cmath>

#include "render/detail/WorldQuads.h"
#include "vexora/animation/AnimationComponents.h"
#include "vexora/core/GameObject.h"
#include "vexora/core/Logger.h"
#include "vexora/core/Time.h"
#include "vexora/core/Transform.h"
#include "vexora/render/RenderContext.h"
#include "vexora/render/Resources.h"

namespace vexora {

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
}

void SkeletonAnimation::SetSkeletonData(std::shared_ptr<const SkeletonData> data) {
  sprites_.clear();
  looked_up_.clear();
  state_.reset();
  skeleton_.reset();
  state_data_.reset();
  SetBoundsDirty();
  if (!data) return;
  for (const SlotData& s : data->slots()) {
    sprites_.emplace_back(s.attachments.size());
    looked_up_.emplace_back(s.attachments.size(), false);
  }
  state_data_ = std::make_shared<AnimationStateData>(data);
  skeleton_ = std::make_unique<Skeleton>(std::move(data));
  state_ = std::make_unique<AnimationState>(state_data_);
  if (started_ && !animation_name_.empty()) state_->SetAnimation(0, animation_name_, loop);
  Pose();
}

bool SkeletonAnimation::SetSkeletonDataPath(std::string path) {
  data_path_ = std::move(path);
  if (data_path_.empty()) {
    SetSkeletonData(nullptr);
    return true;
  }
  RegisterAnimationAssetTypes();
  auto* data = Resources::Load<SkeletonData>(data_path_);
  if (!data) {
    Logger::Error("skeleton data '" + data_path_ + "' not found");
    SetSkeletonData(nullptr);
    return false;
  }
  // The bundle owns the data: keep it alive while the skeleton uses it.
  SetSkeletonData(std::shared_ptr<const SkeletonData>(Resources::bundle(), data));
  return true;
}

void SkeletonAnimation::SetSpriteResolver(SpriteResolver resolver) {
  resolver_ = std::move(resolver);
  for (auto& l : looked_up_) std::fill(l.begin(), l.end(), false);
  SetBoundsDirty();
}

void SkeletonAnimation::SetAnimationName(std::string name) {
  animation_name_ = std::move(name);
  if (!state_ || !started_) return;
  if (animation_name_.empty())
    state_->ClearTrack(0);
  else
    state_->SetAnimation(0, animation_name_, loop);
}

Color SkeletonAnimation::color() const { return skeleton_ ? skeleton_->color() : Color::white; }

void SkeletonAnimation::SetColor(const Color& c) {
  if (skeleton_) skeleton_->SetColor(c);
}

void SkeletonAnimation::Start() {
  started_ = true;
  if (state_ && !animation_name_.empty() && !state_->GetCurrent(0)) state_->SetAnimation(0, animation_name_, loop);
}

void SkeletonAnimation::Update() {
  if (!state_) return;
  state_->Update(Time::deltaTime() * timeScale);
  Pose();
}

void SkeletonAnimation::Pose() {
  if (!skeleton_) return;
  skeleton_->SetToSetupPose();
  if (state_) state_->Apply(*skeleton_);
  skeleton_->UpdateWorldTransform();
  SetBoundsDirty();
}

Sprite* SkeletonAnimation::Resolve(std::size_t slot, int attachment) const {
  const auto a = static_cast<std::size_t>(attachment);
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

bool SkeletonAnimation::SlotQuad(std::size_t slot, std::vector<SpriteVertex>& out, Sprite*& sprite) const {
  const Slot& s = skeleton_->slots()[slot];
  if (s.attachment < 0) return false;
  sprite = Resolve(slot, s.attachment);
  if (!sprite || !sprite->texture()) return false;
  const SlotData& data = skeleton_->data().slots()[slot];
  const AttachmentData& att = data.attachments[static_cast<std::size_t>(s.attachment)];
  const Bone& bone = skeleton_->bones()[static_cast<std::size_t>(data.bone)];
  const float w = att.width > 0 ? att.width : sprite->rect().width;
  const float h = att.height > 0 ? att.height : sprite->rect().height;
  const std::size_t from = out.size();
  SpriteGeometry::Simple(Rect(-w / 2, -h / 2, w, h), SpriteGeometry::UvRect(*sprite), out);
  const float r = att.rotation * kDegToRad;
  const float cos = std::cos(r), sin = std::sin(r);
  for (std::size_t i = from; i < out.size(); ++i) {
    const Vector2 p = out[i].position;
    const Vector2 in_bone(cos * att.scaleX * p.x - sin * att.scaleY * p.y + att.x,
                          sin * att.scaleX * p.x + cos * att.scaleY * p.y + att.y);
    const Vector2 world = bone.LocalToWorld(in_bone);
    out[i].position = Vector2(world.x * scale, world.y * scale);
  }
  return true;
}

bool SkeletonAnimation::ComputeBounds(Bounds& out) const {
  if (!skeleton_) return false;
  std::vector<SpriteVertex> v;
  Sprite* sprite = nullptr;
  for (std::size_t slot = 0; slot < skeleton_->slots().size(); ++slot) SlotQuad(slot, v, sprite);
  if (v.empty()) return false;
  float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
  for (const SpriteVertex& p : v) {
    x0 = std::min(x0, p.position.x), x1 = std::max(x1, p.position.x);
    y0 = std::min(y0, p.position.y), y1 = std::max(y1, p.position.y);
  }
  out = detail::WorldQuads::BoundsOf(Rect(x0, y0, x1 - x0, y1 - y0), transform()->localToWorldMatrix());
  return true;
}

void SkeletonAnimation::Draw(RenderContext& context, const RenderView& view) {
  if (!skeleton_) return;
  std::vector<SpriteVertex>& v = context.scratch();
  const Matrix4x4 m = transform()->localToWorldMatrix();
  const Color tint = skeleton_->color();
  for (std::size_t slot = 0; slot < skeleton_->slots().size(); ++slot) {
    v.clear();
    Sprite* sprite = nullptr;
    if (!SlotQuad(slot, v, sprite)) continue;
    detail::WorldQuads::Project(v, m, view);
    const Color& c = skeleton_->slots()[slot].color;
    context.DrawTriangles(sprite->texture().get(), v, Color(tint.r * c.r, tint.g * c.g, tint.b * c.b, tint.a * c.a));
  }
}

}  // namespace vexora
