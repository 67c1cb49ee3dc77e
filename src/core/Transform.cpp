/*
 * Keeps each object's local placement and works out its world matrix, rotation and scale on
 * demand. A change marks the transform and its descendants dirty; the next read that needs world
 * values has Clean recompute the dirty ancestors from the top down. This rests on one rule: below
 * a dirty transform everything is dirty, and above a clean one everything is clean. Code that
 * writes a local value or the parent link must therefore call InvalidateWorld. Hierarchy changes
 * also keep the engine's root lists and scene membership in step.
 */
#include "vexora/core/Transform.h"

#include <algorithm>

#include "core/detail/EngineState.h"
#include "vexora/core/GameObject.h"
#include "vexora/core/Logger.h"

namespace vexora {

namespace {
// Versions come from one counter, so a transform replaced by another (the
// interface's rectangle) never repeats a version a reader saw.
std::uint64_t next_world_version = 1;

// The walks below keep their stacks between calls, so that moving a
// transform (each frame, for every animated sprite) allocates nothing once
// they have grown. Neither walk calls out, so neither is re-entered.
std::vector<const Transform*>& InvalidateStack() {
  static thread_local std::vector<const Transform*> stack;
  return stack;
}
std::vector<const Transform*>& CleanChain() {
  static thread_local std::vector<const Transform*> chain;
  return chain;
}
}  // namespace

Transform::Transform() : world_version_(++next_world_version) {}
Transform::~Transform() = default;

void Transform::SetLocalPosition(const Vector3& p) {
  local_position_ = p;
  InvalidateWorld();
}
void Transform::SetLocalRotation(const Quaternion& q) {
  local_rotation_ = q.normalized();
  InvalidateWorld();
}
void Transform::SetLocalScale(const Vector3& s) {
  local_scale_ = s;
  InvalidateWorld();
}

// Returning early is sound because a dirty transform's descendants are dirty already; the same
// holds for the check inside the loop, so repeated moves between two reads walk the tree once.
void Transform::InvalidateWorld() {
  if (world_dirty_) return;
  std::vector<const Transform*>& stack = InvalidateStack();
  stack.clear();
  stack.push_back(this);
  while (!stack.empty()) {
    const Transform* t = stack.back();
    stack.pop_back();
    if (t->world_dirty_) continue;
    t->world_dirty_ = true;
    t->world_version_ = ++next_world_version;
    for (const Transform* child : t->children_) stack.push_back(child);
  }
}

void Transform::Clean() const {
  if (!world_dirty_) return;
  // Iterative: parents first, without recursion on deep trees.
  std::vector<const Transform*>& chain = CleanChain();
  chain.clear();
  for (const Transform* t = this; t && t->world_dirty_; t = t->parent_) chain.push_back(t);
  // The chain was gathered from child to parent, so going backwards has each parent computed
  // before its child multiplies by it.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const Transform* t = *it;
    Matrix4x4 local = Matrix4x4::TRS(t->local_position_, t->local_rotation_, t->local_scale_);
    if (const Transform* p = t->parent_) {
      t->world_matrix_ = p->world_matrix_ * local;
      t->world_rotation_ = p->world_rotation_ * t->local_rotation_;
      // Multiplied axis by axis, without regard to rotation, so under a rotated parent with uneven
      // scale it can differ from the stretch in the matrix.
      t->world_scale_ = Vector3::Scale(p->world_scale_, t->local_scale_);
    } else {
      t->world_matrix_ = local;
      t->world_rotation_ = t->local_rotation_;
      t->world_scale_ = t->local_scale_;
    }
    t->world_dirty_ = false;
  }
}

// Cleaning first matters: on a dirty transform, InvalidateWorld returns without a new version, so
// a further move would go unnoticed by a reader holding the number.
std::uint64_t Transform::worldVersion() const {
  Clean();  // a version is only handed out for a computed placement
  return world_version_;
}

const Matrix4x4& Transform::localToWorldMatrix() const {
  Clean();
  return world_matrix_;
}

Matrix4x4 Transform::worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

Vector3 Transform::position() const {
  return parent_ ? parent_->localToWorldMatrix().MultiplyPoint3x4(local_position_) : local_position_;
}

void Transform::SetPosition(const Vector3& p) {
  SetLocalPosition(parent_ ? parent_->worldToLocalMatrix().MultiplyPoint3x4(p) : p);
}

Quaternion Transform::rotation() const {
  Clean();
  return world_rotation_;
}

// World rotation is parent times local, so the local one is the parent's inverse times q.
void Transform::SetRotation(const Quaternion& q) {
  SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
}

Vector3 Transform::lossyScale() const {
  Clean();
  return world_scale_;
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
  SetPosition(p);
  SetRotation(q);
}

// Points take translation, rotation and scale, vectors rotation and scale, and directions rotation
// alone, which keeps their length.
Vector3 Transform::TransformPoint(const Vector3& p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
Vector3 Transform::InverseTransformPoint(const Vector3& p) const { return worldToLocalMatrix().MultiplyPoint3x4(p); }
Vector3 Transform::TransformDirection(const Vector3& d) const { return rotation() * d; }
Vector3 Transform::InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(rotation()) * d; }
Vector3 Transform::TransformVector(const Vector3& v) const { return localToWorldMatrix().MultiplyVector(v); }
Vector3 Transform::InverseTransformVector(const Vector3& v) const { return worldToLocalMatrix().MultiplyVector(v); }

void Transform::Translate(const Vector3& delta, Space space) {
  if (space == Space::World)
    SetPosition(position() + delta);
  else
    SetPosition(position() + TransformDirection(delta));
}

// Multiplying on the right turns about the object's own axes, on the left about the world axes.
void Transform::Rotate(const Vector3& euler_degrees, Space space) {
  Quaternion r = Quaternion::Euler(euler_degrees);
  if (space == Space::Self)
    SetLocalRotation(local_rotation_ * r);
  else
    SetRotation(r * rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
  Quaternion q = Quaternion::AngleAxis(degrees, axis);
  // The offset from point is turned: with point at the origin, (1, 0, 0) turned 180 degrees about
  // y lands at (-1, 0, 0).
  SetPosition(point + q * (position() - point));
  SetRotation(q * rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& world_up) {
  Vector3 dir = target - position();
  // A target within 0.00001 units gives no usable direction, so the rotation is left alone.
  if (dir.sqrMagnitude() < 1e-10f) return;
  SetRotation(Quaternion::LookRotation(dir, world_up));
}

void Transform::LookAt(const Transform& target, const Vector3& world_up) { LookAt(target.position(), world_up); }

void Transform::SetParent(Transform* parent, bool world_position_stays) {
  if (parent == parent_) return;
  GameObject* go = gameObject();
  // IsChildOf also returns true for the transform itself, so this one test stops every cycle.
  if (parent && parent->IsChildOf(this)) {
    Logger::Error("Cannot set the parent of '" + go->name() + "' to itself or one of its children");
    return;
  }
  detail::EngineState& s = detail::State();
  // Active state and world placement must be taken now, since unlinking changes what they are
  // derived from.
  const bool was_active = go->activeInHierarchy();
  const Vector3 world_pos = position();
  const Quaternion world_rot = rotation();
  const Vector3 world_scale = lossyScale();

  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  } else {
    s.RemoveRoot(*go);
  }
  parent_ = parent;
  InvalidateWorld();  // before the world values below are read
  if (parent_) {
    parent_->children_.push_back(this);
    s.SetSceneOfTree(*go, parent_->gameObject()->scene_);
  } else {
    s.AddRoot(*go);
  }

  if (world_position_stays) {
    SetPosition(world_pos);
    SetRotation(world_rot);
    if (parent_) {
      // World scale 6 under a parent scaled 3 needs local scale 2; a zero parent scale leaves the
      // value undivided.
      Vector3 ps = parent_->lossyScale();
      auto div = [](float a, float b) { return b == 0 ? a : a / b; };
      local_scale_ = Vector3(div(world_scale.x, ps.x), div(world_scale.y, ps.y), div(world_scale.z, ps.z));
    } else {
      local_scale_ = world_scale;
    }
  }
  // Covers local_scale_, which was assigned above without its setter.
  InvalidateWorld();
  OnParentChanged();
  s.OnParentChanged(*go, was_active);
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->parent_) t = t->parent_;
  return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<std::size_t>(index)];
}

// Takes one name per level, as in Arm/Hand, and follows the first child that matches without
// trying later ones of the same name. An empty path gives this transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* t = this;
  while (!path.empty()) {
    auto slash = path.find('/');
    std::string_view segment = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    const Transform* next = nullptr;
    for (Transform* child : t->children_)
      if (child->gameObject()->name() == segment) {
        next = child;
        break;
      }
    if (!next) return nullptr;
    t = next;
  }
  return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == ancestor) return true;
  return false;
}

namespace {
std::vector<GameObject*>& RootList(const Transform& t) {
  return detail::State().RootsOf(t.gameObject()->scene().handle());
}
}  // namespace

int Transform::GetSiblingIndex() const {
  if (parent_) {
    auto& v = parent_->children_;
    return static_cast<int>(std::find(v.begin(), v.end(), this) - v.begin());
  }
  auto& roots = RootList(*this);
  return static_cast<int>(std::find(roots.begin(), roots.end(), gameObject()) - roots.begin());
}

namespace {
template <class V, class T>
void MoveTo(V& v, T item, int index) {
  auto it = std::find(v.begin(), v.end(), item);
  if (it == v.end()) return;
  // Removed first, so index means the final position: in A, B, C, moving A to 1 gives B, A, C, and
  // anything too large is clamped to the end.
  v.erase(it);
  index = std::clamp(index, 0, static_cast<int>(v.size()));
  v.insert(v.begin() + index, item);
}
}  // namespace

void Transform::SetSiblingIndex(int index) {
  if (parent_)
    MoveTo(parent_->children_, this, index);
  else
    MoveTo(RootList(*this), gameObject(), index);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

void Transform::DetachChildren() {
  // A copy is walked because SetParent removes each child from children_.
  auto children = children_;
  for (Transform* child : children) child->SetParent(nullptr, true);
}

}  // namespace vexora
