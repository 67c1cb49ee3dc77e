#include "vexora/sprites/VorUIAnimation.h"

#include <exception>
#include <utility>

#include "sprites/detail/FramePlayback.h"
#include "vexora/core/GameObject.h"
#include "vexora/core/Logger.h"
#include "vexora/core/Time.h"
#include "vexora/core/Vector3.h"
#include "vexora/sprites/extendRoleAnition.h"
#include "vexora/ui/Image.h"
#include "vexora/ui/RectTransform.h"

namespace vexora {

Image* VorUIAnimation::thisImage() const { return thisImage_.get(); }

void VorUIAnimation::StartStep() {
  if (start_) return;
  start_ = true;
  Transform* parent = transform()->parent();
  parentRect_ = dynamic_cast<RectTransform*>(parent);
  if (RectTransform* p = parentRect_.get()) {
    parentAnchor_ = p->anchoredPosition();
    fanAnchor_ = parentAnchor_ + Vector2(kFlipShift, 0);
  }
  thisImage_ = GetComponent<Image>();
  selfTransform_ = dynamic_cast<RectTransform*>(transform());
  if (RectTransform* self = selfTransform_.get()) self->SetPivot(Vector2(0, 1));
}

VorUIAnimation* VorUIAnimation::Clear() {
  spritesList_.clear();
  SetHorizontalFlipPic(false);
  playedSprites_.reset();
  ++playGeneration_;
  force_ = false;
  return this;
}

VorUIAnimation* VorUIAnimation::SetFrames(const std::string& key, std::span<Sprite* const> sprites, bool clearClone) {
  if (clearClone) extendRoleAnition::ClearClone(sprites);
  spritesList_[key] = std::make_shared<Sequence>(sprites.begin(), sprites.end());
  return this;
}

VorUIAnimation* VorUIAnimation::SetMode(PlayMode m) {
  mode = m;
  curFrame = 0;
  return this;
}

VorUIAnimation* VorUIAnimation::PlayFrame(const std::string& key, int frameIndex) {
  StartStep();
  auto it = spritesList_.find(key);
  if (it == spritesList_.end() || it->second->empty()) return this;
  const Sequence& frames = *it->second;
  if (Image* image = thisImage_.get())
    image->SetSprite(frames[detail::FramePlayback::FrameAt(frames.size(), frameIndex)].get());
  return this;
}

VorUIAnimation* VorUIAnimation::Play(float speed, const std::string& key, bool force) {
  if (force_ && !force) return this;
  force_ = force;
  StartStep();
  playSpeed_ = speed;
  lastPlayTime_ = Time::realtimeSinceStartup();
  curFrame = 0;
  auto it = spritesList_.find(key);
  playedSprites_ = it == spritesList_.end() ? nullptr : it->second;
  ++playGeneration_;
  playingKey_ = key;
  if (playedSprites_ && !playedSprites_->empty()) SetSprite((*playedSprites_)[0].get());
  return this;
}

VorUIAnimation* VorUIAnimation::SetSprite(Sprite* sp) {
  StartStep();
  ShowFrame(sp);
  if (actionFrame_) actionFrame_(curFrame);
  return this;
}

void VorUIAnimation::ShowFrame(Sprite* sp) {
  if (Image* image = thisImage_.get()) {
    image->SetSprite(sp);
    image->SetNativeSize();
  }
  RectTransform* self = selfTransform_.get();
  if (!self) return;
  Vector2 at(0, 0);
  if (sp && placementMap_)
    if (auto it = placementMap_->find(sp->name()); it != placementMap_->end()) at = it->second;
  self->SetAnchoredPosition(at);
}

VorUIAnimation* VorUIAnimation::SetPlacement(std::shared_ptr<PlacementMap> placement) {
  if (placement) placementMap_ = std::move(placement);
  return this;
}

VorUIAnimation* VorUIAnimation::SetPlacement(std::span<TextAsset* const> textArr) {
  try {
    placementMap_ = ReadPlacement(textArr);
  } catch (const std::exception& e) {
    Logger::Error(e.what());
  }
  return this;
}

std::shared_ptr<PlacementMap> VorUIAnimation::ReadPlacement(std::span<TextAsset* const> textArr) const {
  return detail::FramePlayback::ReadPlacement(textArr, 1, -1);
}

VorUIAnimation* VorUIAnimation::OnFrame(std::function<void(int)> frameAction) {
  actionFrame_ = std::move(frameAction);
  return this;
}

VorUIAnimation* VorUIAnimation::OnComplete(std::function<void()> call, const std::string& key) {
  detail::FramePlayback::SetCycleEnd(*this, key, std::move(call), true);
  return this;
}

VorUIAnimation* VorUIAnimation::OnStepComplete(std::function<void()> call, const std::string& key) {
  detail::FramePlayback::SetCycleEnd(*this, key, std::move(call), false);
  return this;
}

VorUIAnimation* VorUIAnimation::SetHorizontalFlipPic(bool fan) {
  StartStep();
  RectTransform* parent = parentRect_.get();
  if (parent && fan != fan_) {
    if (fan) {
      parent->SetLocalScale(Vector3(-1, 1, 1));
      parent->SetAnchoredPosition(fanAnchor_);
    } else {
      parent->SetAnchoredPosition(parentAnchor_);
      parent->SetLocalScale(Vector3(1, 1, 1));
    }
  }
  fan_ = fan;
  return this;
}

void VorUIAnimation::FixedUpdate() {
  detail::FramePlayback::Step(*this, Time::realtimeSinceStartup(), [this](Sprite* sp) { ShowFrame(sp); });
}

}  // namespace vexora
