#pragma once
// Makes its object throb: on creation, a punch of 0.1 on every axis of its
// scale, lasting `speed` seconds with 10 vibrations, elasticity 1 and
// linear easing, restarting forever.

#include "vexora/core/Behaviour.h"
#include "vexora/tween/Tween.h"

namespace vexora {

class PunchScale : public Behaviour {
 public:
  float speed = 1;  // seconds per punch

  const Tween& tween() const { return tween_; }

  void Awake() override;
  void OnDestroy() override;

 private:
  Tween tween_;
};

}  // namespace vexora
