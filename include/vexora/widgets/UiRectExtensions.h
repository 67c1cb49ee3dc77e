#pragma once
// Helpers on an interface rectangle, in its parent's local space and canvas
// units. Sizes are the rectangle's width and height (rect()), not its size
// delta. Every function takes a live rectangle.
//
//   SetLeftBottomPosition(rt, p)   places the rectangle so that the named
//   SetLeftTopPosition(rt, p)      corner is at p (the local position moves
//   SetRightBottomPosition(rt, p)  by the pivot's share of the size; z kept)
//   SetRightTopPosition(rt, p)
//   SetSizeDelta(rt, s)            resizes to s about the pivot, through the
//                                  offsets, whatever the anchors

#include "vexora/core/Vector2.h"

namespace vexora {

class RectTransform;

class UiRectExtensions {
 public:
  UiRectExtensions() = delete;

  static void SetDefaultScale(RectTransform* rt);
  // Pivot, minimum anchor and maximum anchor := v.
  static void SetPivotAndAnchors(RectTransform* rt, Vector2 v);
  static Vector2 GetSize(const RectTransform* rt);
  static float GetWidth(const RectTransform* rt);
  static float GetHeight(const RectTransform* rt);
  // Local x and y := p, z kept.
  static void SetLocalPosition(RectTransform* rt, Vector2 p);
  static void SetLeftBottomPosition(RectTransform* rt, Vector2 p);
  static void SetLeftTopPosition(RectTransform* rt, Vector2 p);
  static void SetRightBottomPosition(RectTransform* rt, Vector2 p);
  static void SetRightTopPosition(RectTransform* rt, Vector2 p);
  static void SetSizeDelta(RectTransform* rt, Vector2 s);
  static void SetWidth(RectTransform* rt, float w);
  static void SetHeight(RectTransform* rt, float h);
};

}  // namespace vexora
