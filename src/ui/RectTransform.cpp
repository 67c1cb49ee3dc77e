/*
 * Works out rectangles from the parent's rectangle, the anchors, the pivot and the size delta, and
 * holds anchored positions steady while those inputs change. The anchored position is not stored:
 * it is the local position measured from a reference point between the anchors. Setters that
 * affect size therefore go through Resize, which records the subtree's anchored positions, makes
 * the change and places everything again. Placing also takes a snapshot that OnParentChanged
 * compares against later.
 */
#include "vexora/ui/RectTransform.h"

#include <vector>

#include "vexora/core/GameObject.h"

namespace vexora {
namespace {

Vector2 XY(const Vector3& v) { return {v.x, v.y}; }

// Every rectangle below `root` (not `root` itself), parents first, with its
// anchored position under its current parent.
void CollectDescendants(const Transform& root, std::vector<std::pair<RectTransform*, Vector2>>& out) {
  for (Transform* child : root.children()) {
    if (auto* r = dynamic_cast<RectTransform*>(child)) out.emplace_back(r, r->anchoredPosition());
    // The walk continues through plain transforms, so rectangles below them are collected too.
    CollectDescendants(*child, out);
  }
}

}  // namespace

// Recurses with rect() up the chain until a parent is no RectTransform; nothing is cached.
Rect RectTransform::parentRect() const {
  if (auto* p = dynamic_cast<const RectTransform*>(parent())) return p->rect();
  return Rect();
}

Rect RectTransform::rect() const {
  const Rect pr = parentRect();
  // With a parent 200 wide, anchors at 0.25 and 0.75 and a delta of 20, the width is 120; a pivot
  // of 0.5 then puts xMin at -60, since the pivot is the local origin.
  const Vector2 size = Vector2::Scale(pr.size(), anchor_max_ - anchor_min_) + size_delta_;
  return Rect(-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y);
}

Vector2 RectTransform::AnchorReference(const Rect& pr) const {
  // The pivot picks the point between the anchors: 0.25 and 0.75 with pivot 0.5 give 0.5 of the
  // parent's size.
  const Vector2 a = anchor_min_ + Vector2::Scale(anchor_max_ - anchor_min_, pivot_);
  return pr.position() + Vector2::Scale(pr.size(), a);
}

Vector2 RectTransform::anchoredPosition() const { return XY(localPosition()) - AnchorReference(parentRect()); }

void RectTransform::Place(const Vector2& anchored) {
  const Vector2 ref = AnchorReference(parentRect());
  const Vector3 local = localPosition();
  SetLocalPosition(Vector3(ref.x + anchored.x, ref.y + anchored.y, local.z));
  Remember();
}

// Both values must be taken together, as their difference is the anchored position under the
// current parent.
void RectTransform::Remember() {
  remembered_reference_ = AnchorReference(parentRect());
  remembered_local_ = localPosition();
}

template <class F>
void RectTransform::Resize(F&& change) {
  // One scratch list kept between calls (a list's item views are resized
  // while scrolling): each resize uses the part from its own start, so a
  // nested one leaves the outer part alone.
  static thread_local std::vector<std::pair<RectTransform*, Vector2>> below;
  struct Truncate {
    std::size_t from;
    ~Truncate() { below.resize(from); }
  } truncate{below.size()};
  // Must run before change(), because anchored positions read afterwards would be measured against
  // the new sizes.
  CollectDescendants(*this, below);
  const std::size_t to = below.size();
  change();
  for (std::size_t i = truncate.from; i < to; ++i) below[i].first->Place(below[i].second);
}

void RectTransform::SetAnchoredPosition(const Vector2& v) { Place(v); }

Vector3 RectTransform::anchoredPosition3D() const {
  const Vector2 a = anchoredPosition();
  return {a.x, a.y, localPosition().z};
}

void RectTransform::SetAnchoredPosition3D(const Vector3& v) {
  Place({v.x, v.y});
  // Place keeps the old z, so z is set separately and the snapshot taken again.
  SetLocalPosition(Vector3(localPosition().x, localPosition().y, v.z));
  Remember();
}

template <class F>
void RectTransform::Relayout(F&& set) {
  // Read before set(), which may move the reference point.
  const Vector2 anchored = anchoredPosition();
  Resize([&] {
    set();
    Place(anchored);
  });
}

// A setter that changes nothing returns early: a relayout walks the whole
// subtree, and canvases set their size every frame.
void RectTransform::SetAnchorMin(const Vector2& v) {
  if (v == anchor_min_) return;
  Relayout([&] { anchor_min_ = v; });
}
void RectTransform::SetAnchorMax(const Vector2& v) {
  if (v == anchor_max_) return;
  Relayout([&] { anchor_max_ = v; });
}
void RectTransform::SetPivot(const Vector2& v) {
  if (v == pivot_) return;
  Relayout([&] { pivot_ = v; });
}
void RectTransform::SetSizeDelta(const Vector2& v) {
  if (v == size_delta_) return;
  Relayout([&] { size_delta_ = v; });
}

// Offset of the lower-left corner from the lower anchor corner.
Vector2 RectTransform::offsetMin() const { return anchoredPosition() - Vector2::Scale(size_delta_, pivot_); }

Vector2 RectTransform::offsetMax() const {
  return anchoredPosition() + Vector2::Scale(size_delta_, Vector2(1, 1) - pivot_);
}

void RectTransform::SetOffsetMin(const Vector2& v) {
  const Vector2 offset = v - offsetMin();
  // Moves the pivot just enough to leave the upper corner still. With delta 100, pivot 0.5 and
  // anchored 0, changing the minimum from -50 to -30 gives delta 80 and anchored 10, so the
  // maximum stays 50.
  const Vector2 anchored = anchoredPosition() + Vector2::Scale(offset, Vector2(1, 1) - pivot_);
  Resize([&] {
    size_delta_ = size_delta_ - offset;
    Place(anchored);
  });
}

void RectTransform::SetOffsetMax(const Vector2& v) {
  const Vector2 offset = v - offsetMax();
  const Vector2 anchored = anchoredPosition() + Vector2::Scale(offset, pivot_);
  Resize([&] {
    size_delta_ = size_delta_ + offset;
    Place(anchored);
  });
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const int i = static_cast<int>(axis);
  const Vector2 parent_size = parentRect().size();
  Vector2 delta = size_delta_;
  // Inverts rect(): for size 120 in a parent of 200 with anchors 0.5 apart, the delta is 20.
  delta[i] = size - parent_size[i] * (anchor_max_[i] - anchor_min_[i]);
  SetSizeDelta(delta);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  const int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
  const bool end = edge == Edge::Top || edge == Edge::Right;
  const float anchor = end ? 1.0f : 0.0f;
  Vector2 amin = anchor_min_, amax = anchor_max_, delta = size_delta_;
  // With both anchors on one edge, the parent's size drops out and the delta is the size itself.
  amin[axis] = anchor;
  amax[axis] = anchor;
  delta[axis] = size;
  Vector2 anchored = anchoredPosition();
  // For size 100, inset 10 and pivot 0.5, this gives -60 from the right edge or 60 from the left.
  anchored[axis] = end ? -inset - size * (1 - pivot_[axis]) : inset + size * pivot_[axis];
  Resize([&] {
    anchor_min_ = amin;
    anchor_max_ = amax;
    size_delta_ = delta;
    Place(anchored);
  });
}

void RectTransform::GetLocalCorners(Vector3 corners[4]) const {
  const Rect r = rect();
  corners[0] = Vector3(r.xMin(), r.yMin(), 0);
  corners[1] = Vector3(r.xMin(), r.yMax(), 0);
  corners[2] = Vector3(r.xMax(), r.yMax(), 0);
  corners[3] = Vector3(r.xMax(), r.yMin(), 0);
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
  GetLocalCorners(corners);
  const Matrix4x4 m = localToWorldMatrix();
  for (int i = 0; i < 4; ++i) corners[i] = m.MultiplyPoint3x4(corners[i]);
}

void RectTransform::SetParent(Transform* parent, bool world_position_stays) {
  std::vector<std::pair<RectTransform*, Vector2>> below;
  CollectDescendants(*this, below);
  const Vector2 anchored = anchoredPosition();
  // Keeps OnParentChanged from re-placing during the base call; the steps below do that work.
  reparenting_ = true;
  Transform::SetParent(parent, world_position_stays);
  reparenting_ = false;
  if (!world_position_stays) Place(anchored);
  Remember();
  for (auto& [r, a] : below) r->Place(a);
}

void RectTransform::OnParentChanged() {
  if (reparenting_) return;
  // Transform::SetParent either kept the local position (the layout values
  // are to be kept: re-place under the new parent) or set a new one that
  // keeps the world placement (the anchored position follows from it).
  if (localPosition() == remembered_local_) {
    // Uses the snapshot because anchoredPosition() would already measure from the new parent.
    const Vector2 anchored = XY(remembered_local_) - remembered_reference_;
    Resize([&] { Place(anchored); });
  } else {
    Resize([&] { Remember(); });
  }
}

}  // namespace vexora
