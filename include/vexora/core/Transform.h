#pragma once
// Position, rotation and scale of a scene object, and its place in the tree.
// Every object has exactly one Transform (or a subclass of it, such as the
// interface's rectangle transform); it cannot be removed.
//
// Children are ordered: the sibling index is the position among the parent's
// children, or among the scene's root objects for an object without parent.
// World values (matrix, rotation, lossy scale) are cached and recomputed
// only after this transform or a parent changed; worldVersion() tells
// readers such as cameras and rectangles whether anything moved.

#include <cstdint>
#include <string_view>
#include <vector>

#include "vexora/core/Component.h"
#include "vexora/core/Matrix4x4.h"
#include "vexora/core/Quaternion.h"
#include "vexora/core/Vector3.h"

namespace vexora {

enum class Space { World, Self };

class Transform : public Component {
 public:
  Transform();
  ~Transform() override;

  Vector3 localPosition() const { return local_position_; }
  void SetLocalPosition(const Vector3& p);
  Quaternion localRotation() const { return local_rotation_; }
  void SetLocalRotation(const Quaternion& q);
  Vector3 localScale() const { return local_scale_; }
  void SetLocalScale(const Vector3& s);
  Vector3 localEulerAngles() const { return local_rotation_.eulerAngles(); }
  void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }

  Vector3 position() const;
  void SetPosition(const Vector3& p);
  Quaternion rotation() const;
  void SetRotation(const Quaternion& q);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void SetEulerAngles(const Vector3& degrees) { SetRotation(Quaternion::Euler(degrees)); }
  // The world scale, exact without rotated non-uniform scale in the parents.
  Vector3 lossyScale() const;
  void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

  Vector3 right() const { return rotation() * Vector3::right; }
  Vector3 up() const { return rotation() * Vector3::up; }
  Vector3 forward() const { return rotation() * Vector3::forward; }

  // Changes whenever the world placement may have changed: a local value of
  // this transform or of a parent was set, or the parent changed. Equal
  // versions mean the same world matrix. Never 0.
  std::uint64_t worldVersion() const;

  const Matrix4x4& localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const;
  Vector3 TransformPoint(const Vector3& p) const;
  Vector3 InverseTransformPoint(const Vector3& p) const;
  Vector3 TransformDirection(const Vector3& d) const;  // rotation only
  Vector3 InverseTransformDirection(const Vector3& d) const;
  Vector3 TransformVector(const Vector3& v) const;     // rotation and scale
  Vector3 InverseTransformVector(const Vector3& v) const;

  void Translate(const Vector3& delta, Space space = Space::Self);
  void Rotate(const Vector3& euler_degrees, Space space = Space::Self);
  void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
  void LookAt(const Vector3& target, const Vector3& world_up = Vector3::up);
  void LookAt(const Transform& target, const Vector3& world_up = Vector3::up);

  Transform* parent() const { return parent_; }
  // Moves this object under `parent` (nullptr: to the scene's root) as its
  // last child. With world_position_stays the world placement is kept and
  // the local values change; without it the local values are kept.
  // A parent that is this object or one of its descendants is refused.
  void SetParent(Transform* parent, bool world_position_stays = true);
  Transform* root() const;
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;  // nullptr out of range
  const std::vector<Transform*>& children() const { return children_; }
  // Follows a path of child names separated by "/" ("pgsDownloader/val"),
  // one level per segment, taking the first child of each name. Inactive
  // children are found too. nullptr when a segment is missing.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform* ancestor) const;  // true for itself too
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);  // clamped to the valid range
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  void DetachChildren();

 protected:
  // Called after this transform's parent changed (subclasses recompute).
  virtual void OnParentChanged() {}
  // For subclasses whose world placement depends on more than the local
  // values (a rectangle's anchors): marks it and everything below as moved.
  void InvalidateWorld();

 private:
  friend class GameObject;
  friend class detail::EngineState;

  Vector3 local_position_{0, 0, 0};
  Quaternion local_rotation_ = Quaternion::identity;
  Vector3 local_scale_{1, 1, 1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;

  // A dirty transform has only dirty descendants, so invalidation stops at
  // the first one already dirty; a reader cleans the parents first.
  void Clean() const;
  mutable bool world_dirty_ = true;
  mutable std::uint64_t world_version_ = 1;
  mutable Matrix4x4 world_matrix_;
  mutable Quaternion world_rotation_ = Quaternion::identity;
  mutable Vector3 world_scale_{1, 1, 1};
};

}  // namespace vexora
