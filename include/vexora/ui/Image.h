#pragma once
// An interface image. Only what the boot screen needs so far: the fill
// amount of a filled image (a progress bar), from 0 (empty) to 1 (full).

#include "vexora/core/Behaviour.h"

namespace vexora {

class Image : public Behaviour {
 public:
  float fillAmount() const { return fill_amount_; }
  // Clamped to [0, 1]; NaN counts as 0.
  void SetFillAmount(float value);

 private:
  float fill_amount_ = 1.0f;
};

}  // namespace vexora
