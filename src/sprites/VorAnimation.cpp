/*
 * Plays keyed frame sequences on a SpriteRenderer and moves its own transform so that each frame
 * sits at its placement offset. The playback rules live in FramePlayback, which works on this
 * object's state and hands back the frames to show; ShowPlaced then sets sprite and position
 * together. StartStep looks up the renderer and the parent, and until it has run nothing can be
 * drawn. The flip functions at the end work apart from playback and build mirrored copies of
 * textures.
 */
#include "vexora/sprites/VorAnimation.h"

#include <utility>

#include "sprites/detail/FramePlayback.h"
#include "sprites/detail/StepTable.h"
#include "vexora/core/GameObject.h"
#include "vexora/core/Time.h"
#include "vexora/core/Transform.h"
#include "vexora/core/Vector3.h"
#include "vexora/render/SpriteRenderer.h"

namespace vexora {

namespace {
detail::StepTable<VorAnimation>& Characters() {
  static detail::StepTable<VorAnimation> table(EnginePhase::AfterFixedUpdate, 0, "frame animations", "VorAnimation.FixedUpdate");
  return table;
}
}  // namespace

VorAnimation::~VorAnimation() { Characters().Leave(*this); }

// StartStep comes before the join so that the renderer is known by the first step. joinable_ keeps
// an OnEnable that comes before Start from joining too early.
void VorAnimation::Start() {
  StartStep();
  joinable_ = true;
  if (isActiveAndEnabled()) Characters().Join(*this);
}

void VorAnimation::OnEnable() {
  if (joinable_) Characters().Join(*this);
}

void VorAnimation::OnDisable() { Characters().Leave(*this); }

void VorAnimation::OnDestroy() { Characters().Leave(*this); }

// One reading for all characters of a fixed step, so they keep in step.
float VorAnimation::Now() { return Time::realtimeSinceStartup(); }

// Each stage follows pointers that the stage before has fetched: the last one reads the transform
// out of the GameObject that stage 1 asked for.
void VorAnimation::Prefetch(const VorAnimation& a, int stage) {
  if (stage == 0) {
    // Its object (in the base) and the step's fields, past the base classes.
    __builtin_prefetch(&a);
    __builtin_prefetch(&a.playSpeed_);
    __builtin_prefetch(&a.placementMap_);
  } else if (stage == 1) {
    __builtin_prefetch(a.thisImage_.anchor());
    __builtin_prefetch(a.gameObject());
  } else {
    __builtin_prefetch(a.thisImage_.get());
    if (const GameObject* go = a.gameObject()) __builtin_prefetch(go->transform());
  }
}

// Runs once, from Start or from an earlier SetSprite or SetHorizontalFlipPic. The parent's
// position is taken at that moment, and later moves of the parent do not update the anchors.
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
}

SpriteRenderer* VorAnimation::thisImage() const { return thisImage_.get(); }

VorAnimation* VorAnimation::Clear() {
  // With the half sizes gone, SetSprite puts a sprite at the local origin until SetFrames stores
  // that sprite again.
  spriteSize_.clear();
  return detail::FramePlayback::Stop(*this);
}

VorAnimation* VorAnimation::SetFrames(const std::string& key, std::span<Sprite* const> sprites, bool clearClone) {
  detail::FramePlayback::StoreFrames(*this, key, sprites, clearClone);
  // SetSprite receives only a sprite, so the half size of each frame is kept by instance id for it
  // to look up.
  for (const SequenceFrame& f : *spritesList_[key])
    if (const Sprite* s = f.sprite.get()) spriteSize_[s->GetInstanceID()] = f.half;
  return this;
}

const Vector2* VorAnimation::spriteSize(const Sprite* sp) const {
  if (!sp) return nullptr;
  auto it = spriteSize_.find(sp->GetInstanceID());
  return it == spriteSize_.end() ? nullptr : &it->second;
}

VorAnimation* VorAnimation::SetMode(PlayMode m) { return detail::FramePlayback::SetMode(*this, m); }

// Shows a single frame without starting playback. Position and frame callback are left alone, and
// a null frame keeps the current sprite.
VorAnimation* VorAnimation::Play(const std::string& key, int frameIndex) {
  Sprite* frame = detail::FramePlayback::FrameOf(*this, key, frameIndex);
  if (SpriteRenderer* r = thisImage_.get(); r && frame) r->SetSprite(frame);
  return this;
}

VorAnimation* VorAnimation::Play(float speed, const std::string& key, bool force, bool continuePlaying) {
  if (!detail::FramePlayback::Admit(*this, speed, force)) return this;
  // With continuePlaying, a repeated call for the running key returns before Begin, so the
  // sequence is not started over.
  if (key == playingKey_ && continuePlaying) return this;
  detail::FramePlayback::Begin(*this, key, Time::realtimeSinceStartup());
  return this;
}

// Works before Start because it runs the start step itself. The frame callback gets curFrame,
// which this call does not change.
VorAnimation* VorAnimation::SetSprite(Sprite* sp) {
  StartStep();
  setSprite(sp);
  if (actionFrame_) actionFrame_(curFrame);
  return this;
}

void VorAnimation::setSprite(Sprite* sp) { ShowPlaced(sp, spriteSize(sp)); }

void VorAnimation::ShowPlaced(Sprite* sp, const Vector2* half) {
  if (SpriteRenderer* r = thisImage_.get()) r->SetSprite(sp);
  // This object's transform, read each time: a RectTransform added later
  // replaces it.
  Transform* self = transform();
  if (!start_ || !self) return;
  if (sp && half && placementMap_) {
    if (auto at = placementMap_->find(sp->name()); at != placementMap_->end()) {
      // Half size and placement add up before the division: half (32, -64) with placement (10,
      // -20) gives the position (0.42, -0.84, 0).
      self->SetLocalPosition(Vector3((half->x + at->second.x) / 100, (half->y + at->second.y) / 100, 0));
      return;
    }
  }
  // A sprite without a size or placement entry goes to the local origin, so the previous frame's
  // offset does not linger.
  self->SetLocalPosition(Vector3(0, 0, 0));
}

VorAnimation* VorAnimation::SetPlacement(std::shared_ptr<PlacementMap> placement) {
  return detail::FramePlayback::SetPlacementMap(*this, std::move(placement));
}

VorAnimation* VorAnimation::SetPlacement(std::span<TextAsset* const> textArr) {
  return detail::FramePlayback::SetPlacementTexts(*this, textArr);
}

std::shared_ptr<PlacementMap> VorAnimation::ReadPlacement(std::span<TextAsset* const> textArr) const {
  // The y factor is negative, which turns the sign of the second line: at scaleRate_ 2, a text
  // with 10 and 20 yields (20, -40).
  return detail::FramePlayback::ReadPlacement(textArr, scaleRate_, -scaleRate_);
}

// The rate is multiplied in while a placement is read, so maps read earlier keep their old scale.
// Set it before SetPlacement.
VorAnimation* VorAnimation::SetScaleRate(float r) {
  scaleRate_ = r;
  return this;
}

VorAnimation* VorAnimation::OnFrame(std::function<void(int)> frameAction) {
  return detail::FramePlayback::SetFrameEvent(*this, std::move(frameAction));
}

VorAnimation* VorAnimation::OnComplete(std::function<void()> call, const std::string& key) {
  return detail::FramePlayback::SetCycleEnd(*this, key, std::move(call), true);
}

VorAnimation* VorAnimation::OnStepComplete(std::function<void()> call, const std::string& key) {
  return detail::FramePlayback::SetCycleEnd(*this, key, std::move(call), false);
}

// Mirrors the parent, not this object, so the placement offsets, which are local to the parent,
// are mirrored along with the picture. A switch also writes the recorded anchor to the parent,
// replacing any position it was given since the start step.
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

void VorAnimation::Step(VorAnimation& a, float now) {
  // The frame carries its own half size, which spares the step the lookup by instance id that
  // SetSprite needs.
  detail::FramePlayback::Step(a, now, [&a](const SequenceFrame& f) { a.ShowPlaced(f.sprite.get(), &f.half); });
}

namespace {

// A new texture of the source's size whose pixel (x, y) is the source's
// pixel from(x, y), applied.
template <class From>
std::unique_ptr<Texture2D> Remapped(const Texture2D& source, From from) {
  const int w = source.width(), h = source.height();
  std::span<const Color32> in = source.GetPixelData();
  std::vector<Color32> pixels(in.size());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Pixels lie row by row, so `from` must return a position inside the texture. In a mirrored
      // texture 4 wide, pixel (0, 1) at index 4 is read from (3, 1) at index 7.
      const auto [sx, sy] = from(x, y, w, h);
      pixels[static_cast<std::size_t>(y * w + x)] = in[static_cast<std::size_t>(sy * w + sx)];
    }
  auto out = std::make_unique<Texture2D>(w, h, source.name());
  out->SetPixels32(pixels);
  out->Apply();
  return out;
}

}  // namespace

// The sprite is created on a plain pointer to the new texture, so the caller has to keep both
// parts of the result together. A null sprite, or one without a texture, gives an empty result.
VorAnimation::FlippedSprite VorAnimation::HorizontalFlipPic(Sprite* sp) {
  FlippedSprite out;
  Texture2D* source = sp ? sp->texture().get() : nullptr;
  if (!source) return out;
  out.texture = Remapped(*source, [](int x, int y, int w, int) { return std::pair{w - 1 - x, y}; });
  Rect r = sp->rect();
  // The sprite's area moves to the mirrored side: in a texture 100 wide, x 10 with width 30
  // becomes x 60.
  r.x = static_cast<float>(source->width()) - r.x - r.width;
  out.sprite = Sprite::Create(out.texture.get(), r, sp->pivot(), Sprite::kDefaultPixelsPerUnit, sp->name());
  return out;
}

// The caller owns the new texture and the source stays unchanged. Rows swap end to end: of 4 rows,
// row 0 is read from row 3.
std::unique_ptr<Texture2D> VorAnimation::VerticalFlipPic(Texture2D* texture2d) {
  if (!texture2d) return nullptr;
  return Remapped(*texture2d, [](int x, int y, int, int h) { return std::pair{x, h - 1 - y}; });
}

}  // namespace vexora
