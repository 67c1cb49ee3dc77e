#include "vexora/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace vexora {

void Image::SetFillAmount(float value) {
  fill_amount_ = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}

}  // namespace vexora
