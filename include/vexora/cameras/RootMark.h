#pragma once
// Lays an interface bar between two points of its parent's rectangle (a
// segment of a route drawn on a map): the bar is 100 width units per point
// unit long, keeps the height it had on creation, sits at the midpoint and
// is turned along the segment, while its first child (a label or an icon)
// is turned back so that it stays upright.
//
//   mark->SetStartPoint({0, 0}); mark->SetEndPoint({3, 4}); mark->FlashPosition();

#include "vexora/core/Behaviour.h"
#include "vexora/core/Vector2.h"

namespace vexora {

class RectTransform;

class RootMark : public Behaviour {
 public:
  void SetStartPoint(const Vector2& p) { startPoint = p; }
  void SetEndPoint(const Vector2& p) { endPoint = p; }
  // Sizes, places and turns the bar from the two points. Does nothing on an
  // object without a rectangle.
  void FlashPosition();

  Vector2 startPoint;
  Vector2 endPoint;
  // The bar's height, taken on creation.
  float y() const { return y_; }

  void Awake() override;

 private:
  RectTransform* rect_ = nullptr;
  float y_ = 0;
};

}  // namespace vexora
