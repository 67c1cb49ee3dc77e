#pragma once
// A clip-animated effect that pops up somewhere new after every cycle: it
// plays its sprites looping at a random 3 to 19 frames per second, and at
// the end of each cycle jumps to a random local position within half the
// screen's width and height of its parent's origin and draws a new rate.

#include <string>
#include <vector>

#include "vexora/assets/Sprite.h"
#include "vexora/core/Behaviour.h"
#include "vexora/core/Ref.h"

namespace vexora {

class SrcAnimator;

class FadeShow : public Behaviour {
 public:
  std::string path;  // for the scripts; the component does not read it

  // Adds the clip animator on creation.
  SrcAnimator* anima() const;
  void SetClips(const std::vector<Sprite*>& sprites);

  void Awake() override;

 private:
  void Jump();

  Ref<SrcAnimator> anima_;
};

}  // namespace vexora
