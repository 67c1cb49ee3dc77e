#pragma once
// The transform of an interface object: a rectangle placed inside its
// parent's rectangle by anchors, a pivot, an anchored position and a size
// delta, in canvas units.
//
//   anchorMin/anchorMax  normalised points of the parent's rectangle; equal
//                        anchors pin a point, different ones stretch
//   pivot                normalised point of this rectangle that sits at the
//                        anchored position
//   anchoredPosition     the pivot's offset from the anchor reference point
//   sizeDelta            this size minus the size between the anchors
//   offsetMin/offsetMax  the lower-left / upper-right corner's offset from
//                        the lower-left / upper-right anchor
//
// The local position (x, y) is kept equal to anchorReference +
// anchoredPosition; moving the object through the Transform API moves its
// anchored position. When this rectangle's size changes, its children keep
// their anchored positions and stretched children resize with it.
// A parent without a rectangle counts as a zero-size rectangle at its origin.

#include "vexora/core/Rect.h"
#include "vexora/core/Transform.h"
#include "vexora/core/Vector2.h"

namespace vexora {

class RectTransform : public Transform {
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Edge { Left, Right, Top, Bottom };

  // In local space, relative to the pivot.
  Rect rect() const;

  Vector2 anchorMin() const { return anchor_min_; }
  void SetAnchorMin(const Vector2& v);
  Vector2 anchorMax() const { return anchor_max_; }
  void SetAnchorMax(const Vector2& v);
  Vector2 pivot() const { return pivot_; }
  // The anchored position stays; the rectangle moves around the new pivot.
  void SetPivot(const Vector2& v);
  Vector2 anchoredPosition() const;
  void SetAnchoredPosition(const Vector2& v);
  Vector2 sizeDelta() const { return size_delta_; }
  void SetSizeDelta(const Vector2& v);
  Vector2 offsetMin() const;
  void SetOffsetMin(const Vector2& v);
  Vector2 offsetMax() const;
  void SetOffsetMax(const Vector2& v);
  Vector3 anchoredPosition3D() const;
  void SetAnchoredPosition3D(const Vector3& v);

  // Makes the size along `axis` equal to `size`, keeping anchors and the
  // anchored position.
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Pins both anchors of one axis to an edge of the parent, places the
  // rectangle `inset` from that edge and gives it `size`.
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

  // The four corners in world space: bottom-left, top-left, top-right,
  // bottom-right.
  void GetWorldCorners(Vector3 corners[4]) const;
  void GetLocalCorners(Vector3 corners[4]) const;

  // As Transform::SetParent. With world_position_stays the world placement
  // is kept (the anchored position changes); without it the anchors,
  // anchored position and size delta are kept under the new parent.
  // Through a Transform pointer the same holds as long as the object was
  // last placed through this class (not moved through the Transform API).
  void SetParent(Transform* parent, bool world_position_stays = true);

  // The parent's rectangle, or a zero rectangle for a parent without one.
  Rect parentRect() const;

 protected:
  void OnParentChanged() override;

 private:
  friend class Canvas;
  Vector2 AnchorReference(const Rect& parent) const;
  // Runs `change` (which may resize this rectangle) keeping every
  // descendant rectangle's anchored position.
  template <class F>
  void Resize(F&& change);
  // Runs `set` (a change of anchors, pivot or size) keeping the anchored position.
  template <class F>
  void Relayout(F&& set);
  void Place(const Vector2& anchored);
  void Remember();

  Vector2 anchor_min_{0.5f, 0.5f};
  Vector2 anchor_max_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 size_delta_{100.0f, 100.0f};
  // The anchor reference point and local position last written, so a
  // parent change can tell whether the Transform kept the local position.
  Vector2 remembered_reference_;
  Vector3 remembered_local_;
  bool reparenting_ = false;
};

}  // namespace vexora
