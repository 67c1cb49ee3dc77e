/*
 * Plays keyed frame sequences on a UI Image and sets the anchored position of its own
 * RectTransform for each frame. Playback state is handled by FramePlayback; FixedUpdate passes it
 * the time, and ShowFrame draws what it hands back. StartStep finds the image and the rectangles
 * once, and the calls that depend on them run it first.
 */
#include "vexora/sprites/VorUIAnimation.h"

#include <utility>

#include "sprites/detail/FramePlayback.h"
#include "vexora/core/GameObject.h"
#include "vexora/core/Time.h"
#include "vexora/core/Vector3.h"
#include "vexora/ui/Image.h"
#include "vexora/ui/RectTransform.h"

namespace vexora {

Image* VorUIAnimation::thisImage() const { return thisImage_.get(); }

void VorUIAnimation::StartStep() {
  if (start_) return;
  start_ = true;
  Transform* parent = transform()->parent();
  // A missing parent, or one that is not a RectTransform, leaves parentRect_ empty;
  // SetHorizontalFlipPic then only records the flag.
  parentRect_ = dynamic_cast<RectTransform*>(parent);
  if (RectTransform* p = parentRect_.get()) {
    parentAnchor_ = p->anchoredPosition();
    fanAnchor_ = parentAnchor_ + Vector2(kFlipShift, 0);
  }
  thisImage_ = GetComponent<Image>();
  selfTransform_ = dynamic_cast<RectTransform*>(transform());
  // With the pivot in the upper left corner, that corner stays at the placement offset whatever
  // the native size of the frame.
  if (RectTransform* self = selfTransform_.get()) self->SetPivot(Vector2(0, 1));
}

VorUIAnimation* VorUIAnimation::Clear() { return detail::FramePlayback::Stop(*this); }

VorUIAnimation* VorUIAnimation::SetFrames(const std::string& key, std::span<Sprite* const> sprites, bool clearClone) {
  detail::FramePlayback::StoreFrames(*this, key, sprites, clearClone);
  return this;
}

VorUIAnimation* VorUIAnimation::SetMode(PlayMode m) { return detail::FramePlayback::SetMode(*this, m); }

// Swaps the sprite only; unlike ShowFrame it keeps the current size and position.
VorUIAnimation* VorUIAnimation::PlayFrame(const std::string& key, int frameIndex) {
  Sprite* frame = detail::FramePlayback::FrameOf(*this, key, frameIndex);
  if (Image* image = thisImage_.get(); image && frame) image->SetSprite(frame);
  return this;
}

VorUIAnimation* VorUIAnimation::Play(float speed, const std::string& key, bool force) {
  // There is no check for the running key here, so an admitted call begins the sequence again even
  // if it is already playing.
  if (detail::FramePlayback::Admit(*this, speed, force))
    detail::FramePlayback::Begin(*this, key, Time::realtimeSinceStartup());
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
    // The native size comes from the sprite, so the new sprite has to be set first.
    image->SetNativeSize();
  }
  RectTransform* self = selfTransform_.get();
  if (!self) return;
  // Stays at zero when the sprite has no placement, which clears the previous frame's offset.
  Vector2 at(0, 0);
  if (sp && placementMap_)
    if (auto it = placementMap_->find(sp->name()); it != placementMap_->end()) at = it->second;
  self->SetAnchoredPosition(at);
}

VorUIAnimation* VorUIAnimation::SetPlacement(std::shared_ptr<PlacementMap> placement) {
  return detail::FramePlayback::SetPlacementMap(*this, std::move(placement));
}

VorUIAnimation* VorUIAnimation::SetPlacement(std::span<TextAsset* const> textArr) {
  return detail::FramePlayback::SetPlacementTexts(*this, textArr);
}

std::shared_ptr<PlacementMap> VorUIAnimation::ReadPlacement(std::span<TextAsset* const> textArr) const {
  // No scale rate applies here, only the sign of y turns: 10 and 20 become (10, -20).
  return detail::FramePlayback::ReadPlacement(textArr, 1, -1);
}

VorUIAnimation* VorUIAnimation::OnFrame(std::function<void(int)> frameAction) {
  return detail::FramePlayback::SetFrameEvent(*this, std::move(frameAction));
}

VorUIAnimation* VorUIAnimation::OnComplete(std::function<void()> call, const std::string& key) {
  return detail::FramePlayback::SetCycleEnd(*this, key, std::move(call), true);
}

VorUIAnimation* VorUIAnimation::OnStepComplete(std::function<void()> call, const std::string& key) {
  return detail::FramePlayback::SetCycleEnd(*this, key, std::move(call), false);
}

// Mirroring the parent also mirrors this object's offset inside it. Repeating the same value moves
// nothing, because the parent is touched only on a change.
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
  // Uses the same clock that Play hands to Begin, so the two times can be compared.
  detail::FramePlayback::Step(*this, Time::realtimeSinceStartup(), [this](const SequenceFrame& f) { ShowFrame(f.sprite.get()); });
}

}  // namespace vexora
