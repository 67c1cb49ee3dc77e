/*
 * Plays sprite clips at a random rate and, when the animator reports completion, moves the object
 * to a random place and draws a new rate. Awake adds the animator, so it must run before SetClips
 * has an effect.
 */
#include "vexora/widgets/FadeShow.h"

#include "vexora/core/GameObject.h"
#include "vexora/core/Random.h"
#include "vexora/core/Transform.h"
#include "vexora/render/Screen.h"
// SrcAnimator.h reads its Ref<Image> and Ref<SpriteRenderer> inline.
#include "vexora/render/SpriteRenderer.h"
#include "vexora/sprites/SrcAnimator.h"
#include "vexora/ui/Image.h"

namespace vexora {

namespace {

// Frames per second: 3 to 19.
int RandomRate() { return Random::Range(3, 20); }

}  // namespace

SrcAnimator* FadeShow::anima() const { return anima_.get(); }

void FadeShow::Awake() { anima_ = gameObject()->AddComponent<SrcAnimator>(); }

void FadeShow::SetClips(const std::vector<Sprite*>& sprites) {
  SrcAnimator* a = anima_.get();
  if (!a) return;
  a->SetClips(sprites, RandomRate(), true);
  // The callback tests its Ref, so a completion that arrives after this component is gone does
  // nothing.
  a->OnComplete([self = Ref<FadeShow>(this)] {
    if (self) self->Jump();
  }, false);
}

void FadeShow::Jump() {
  const int halfWidth = Screen::width() / 2;
  const int halfHeight = Screen::height() / 2;
  // A screen 1920 wide gives x from -960 to 959.
  const float x = static_cast<float>(Random::Range(-halfWidth, halfWidth));
  const float y = static_cast<float>(Random::Range(-halfHeight, halfHeight));
  transform()->SetLocalPosition({x, y, 0});
  if (SrcAnimator* a = anima_.get()) a->SetSpeed(static_cast<float>(RandomRate()));
}

}  // namespace vexora
