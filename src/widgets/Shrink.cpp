#include "vexora/widgets/Shrink.h"

#include "vexora/core/GameObject.h"
#include "vexora/core/Time.h"

namespace vexora {

void Shrink::Awake() { img_ = GetComponent<Image>(); }

void Shrink::Update() {
  Image* image = img_.get();
  if (!image) return;
  Color c = image->color();
  const float a = c.a;
  if (a >= 1)
    revert = true;
  else if (a <= 0)
    revert = false;
  const float step = perUpdateAlpha * 50 * Time::deltaTime();
  // Not clamped: the step past an end is what turns the pulse there (a
  // clamped 0 would compare equal to a leftover 1e-7 and never be stored).
  c.a = revert ? a - step : a + step;
  image->SetColor(c);
}

}  // namespace vexora
