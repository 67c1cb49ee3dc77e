/*
 * Limits pointer hits to the mask's own rectangle; on an object whose transform is not a
 * RectTransform, every point counts as valid.
 */
#include "vexora/ui/Mask.h"

#include "vexora/ui/RectTransform.h"
#include "vexora/ui/RectTransformUtility.h"

namespace vexora {

RectTransform* Mask::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

bool Mask::IsRaycastLocationValid(const Vector2& p, Camera* event_camera) const {
  const RectTransform* rt = rectTransform();
  return !rt || RectTransformUtility::RectangleContainsScreenPoint(*rt, p, event_camera);
}

}  // namespace vexora
