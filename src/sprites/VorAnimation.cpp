#include "vexora/sprites/VorAnimation.h"

#include <exception>
#include <utility>

#include "sprites/detail/FramePlayback.h"
#include "vexora/assets/TextAsset.h"
#include "vexora/core/GameObject.h"
#include "vexora/core/Logger.h"
#include "vexora/core/Time.h"
#include "vexora/core/Transform.h"
#include "vexora/core/Vector3.h"
#include "vexora/render/SpriteRenderer.h"
#include "vexora/sprites/extendRoleAnition.h"

namespace vexora {

void VorAnimation::StartStep() {
  if (start_) return;
  start_ = true;
  Transform* self = transform();
  parentRect_ = self->parent();
  if (Transform* parent = parentRect_.get()) {
    const Vector3 p = parent->position();
    parentAnchor_ = fanAnchor_ = Vector2(p.x, p.y);
  }
  thisImage_ = GetComponent<SpriteRenderer>();
  selfTransform_ = self;
}

SpriteRenderer* VorAnimation::thisImage() const { return thisImage_.get(); }

VorAnimation* VorAnimation::Clear() {
  spritesList_.clear();
  spriteSize_.clear();
  SetHorizontalFlipPic(false);
  playedSprites_.reset();
  ++playGeneration_;
  force_ = false;
  return this;
}

VorAnimation* VorAnimation::SetFrames(const std::string& key, std::span<Sprite* const> sprites, bool clearClone) {
  if (clearClone) extendRoleAnition::ClearClone(sprites);
  auto sequence = std::make_shared<Sequence>(sprites.begin(), sprites.end());
  for (const Sprite* s : sprites)
    if (s) spriteSize_[s->GetInstanceID()] = Vector2(s->rect().width / 2, -s->rect().height / 2);
  spritesList_[key] = std::move(sequence);
  return this;
}

const Vector2* VorAnimation::spriteSize(const Sprite* sp) const {
  if (!sp) return nullptr;
  auto it = spriteSize_.find(sp->GetInstanceID());
  return it == spriteSize_.end() ? nullptr : &it->second;
}

VorAnimation* VorAnimation::SetMode(PlayMode m) {
  mode = m;
  curFrame = 0;
  return this;
}

VorAnimation* VorAnimation::Play(const std::string& key, int frameIndex) {
  StartStep();
  auto it = spritesList_.find(key);
  if (it == spritesList_.end() || it->second->empty()) return this;
  const Sequence& frames = *it->second;
  if (SpriteRenderer* r = thisImage_.get())
    r->SetSprite(frames[detail::FramePlayback::FrameAt(frames.size(), frameIndex)].get());
  return this;
}

VorAnimation* VorAnimation::Play(float speed, const std::string& key, bool force, bool continuePlaying) {
  if (force_ && !force) return this;
  force_ = force;
  StartStep();
  playSpeed_ = speed;
  if (key == playingKey_ && continuePlaying) return this;
  lastPlayTime_ = Time::realtimeSinceStartup();
  curFrame = 0;
  auto it = spritesList_.find(key);
  playedSprites_ = it == spritesList_.end() ? nullptr : it->second;
  ++playGeneration_;
  playingKey_ = key;  // also an unknown key: the next play of it starts over
  if (playedSprites_ && !playedSprites_->empty()) SetSprite((*playedSprites_)[0].get());
  return this;
}

VorAnimation* VorAnimation::SetSprite(Sprite* sp) {
  StartStep();
  setSprite(sp);
  if (actionFrame_) actionFrame_(curFrame);
  return this;
}

void VorAnimation::setSprite(Sprite* sp) {
  if (SpriteRenderer* r = thisImage_.get()) r->SetSprite(sp);
  Transform* self = selfTransform_.get();
  if (!self) return;
  if (sp && placementMap_) {
    auto at = placementMap_->find(sp->name());
    if (at != placementMap_->end()) {
      if (const Vector2* half = spriteSize(sp)) {
        self->SetLocalPosition(Vector3((half->x + at->second.x) / 100, (half->y + at->second.y) / 100, 0));
        return;
      }
    }
  }
  self->SetLocalPosition(Vector3(0, 0, 0));
}

VorAnimation* VorAnimation::SetPlacement(std::shared_ptr<PlacementMap> placement) {
  if (placement) placementMap_ = std::move(placement);
  return this;
}

VorAnimation* VorAnimation::SetPlacement(std::span<TextAsset* const> textArr) {
  try {
    placementMap_ = ReadPlacement(textArr);
  } catch (const std::exception& e) {
    Logger::Error(e.what());
  }
  return this;
}

std::shared_ptr<PlacementMap> VorAnimation::ReadPlacement(std::span<TextAsset* const> textArr) const {
  return detail::FramePlayback::ReadPlacement(textArr, scaleRate_, -scaleRate_);
}

VorAnimation* VorAnimation::SetScaleRate(float r) {
  scaleRate_ = r;
  return this;
}

VorAnimation* VorAnimation::OnFrame(std::function<void(int)> frameAction) {
  actionFrame_ = std::move(frameAction);
  return this;
}

VorAnimation* VorAnimation::OnComplete(std::function<void()> call, const std::string& key) {
  detail::FramePlayback::SetCycleEnd(*this, key, std::move(call), true);
  return this;
}

VorAnimation* VorAnimation::OnStepComplete(std::function<void()> call, const std::string& key) {
  detail::FramePlayback::SetCycleEnd(*this, key, std::move(call), false);
  return this;
}

VorAnimation* VorAnimation::SetHorizontalFlipPic(bool fan) {
  StartStep();  // the anchors come from the start step
  Transform* parent = parentRect_.get();
  if (parent && fan != fan_) {
    if (fan) {
      parent->SetLocalScale(Vector3(-1, 1, 1));
      parent->SetLocalPosition(Vector3(fanAnchor_.x, fanAnchor_.y, 0));
    } else {
      parent->SetLocalPosition(Vector3(parentAnchor_.x, parentAnchor_.y, 0));
      parent->SetLocalScale(Vector3(1, 1, 1));
    }
  }
  fan_ = fan;
  return this;
}

void VorAnimation::FixedUpdate() {
  detail::FramePlayback::Step(*this, Time::realtimeSinceStartup(), [this](Sprite* sp) { setSprite(sp); });
}

VorAnimation::FlippedSprite VorAnimation::HorizontalFlipPic(Sprite* sp) {
  FlippedSprite out;
  Texture2D* source = sp ? sp->texture().get() : nullptr;
  if (!source) return out;
  const int w = source->width(), h = source->height();
  std::span<const Color32> from = source->GetPixelData();
  std::vector<Color32> pixels(from.size());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      pixels[static_cast<std::size_t>(y * w + x)] = from[static_cast<std::size_t>(y * w + (w - 1 - x))];
  out.texture = std::make_unique<Texture2D>(w, h, source->name());
  out.texture->SetPixels32(pixels);
  out.texture->Apply();
  Rect r = sp->rect();
  r.x = static_cast<float>(w) - r.x - r.width;
  out.sprite = Sprite::Create(out.texture.get(), r, sp->pivot(), Sprite::kDefaultPixelsPerUnit, sp->name());
  return out;
}

std::unique_ptr<Texture2D> VorAnimation::VerticalFlipPic(Texture2D* texture2d) {
  if (!texture2d) return nullptr;
  const int w = texture2d->width(), h = texture2d->height();
  std::span<const Color32> from = texture2d->GetPixelData();
  std::vector<Color32> pixels(from.size());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      pixels[static_cast<std::size_t>(y * w + x)] = from[static_cast<std::size_t>((h - 1 - y) * w + x)];
  auto out = std::make_unique<Texture2D>(w, h, texture2d->name());
  out->SetPixels32(pixels);
  out->Apply();
  return out;
}

}  // namespace vexora
