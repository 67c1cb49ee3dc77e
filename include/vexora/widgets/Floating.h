#pragma once
// Bobs its object along the chosen local axes: before the first frame each
// selected axis gets a tween from its current value to current + gap + a,
// lasting time + b seconds, in-out sine, back and forth forever, where
// a (an integer from 0 to 9) and b (0 to 2 seconds) are drawn once from the
// engine's shared generator, so that icons placed side by side drift apart.
// The tweens pause while the object is disabled.

#include "vexora/core/Behaviour.h"
#include "vexora/tween/Tween.h"

namespace vexora {

class Floating : public Behaviour {
 public:
  bool x = false;
  bool y = false;
  bool z = false;
  float gap = 10;
  float time = 1;  // seconds

  const Tween& ax() const { return ax_; }
  const Tween& ay() const { return ay_; }
  const Tween& az() const { return az_; }

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  Tween ax_, ay_, az_;
};

}  // namespace vexora
