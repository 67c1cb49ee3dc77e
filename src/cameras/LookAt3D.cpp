/*
 * Moves a 3D camera after a target and hides renderers that stand between the two. LateUpdate
 * either places the camera at a fixed offset and pitch or, in VideoView, eases it toward an offset
 * held by the instance. The view type and smoothing rate are shared by all instances, while the
 * target and the hidden renderers belong to each one. MaterialReplace refreshes the hidden set
 * through UpdateRayCastHit, using the layer mask that Awake prepares; LateUpdate does not call it.
 */
#include "vexora/cameras/LookAt3D.h"

#include <algorithm>
#include <cmath>

#include "vexora/core/GameObject.h"
#include "vexora/core/LayerMask.h"
#include "vexora/core/Logger.h"
#include "vexora/core/Mathf.h"
#include "vexora/core/Quaternion.h"
#include "vexora/core/Time.h"
#include "vexora/physics/Collider.h"
#include "vexora/physics/Physics.h"

namespace vexora {

namespace {

struct ViewState {
  float smooth = 6;
  LookAt3D::LookType tp = LookAt3D::LookType::ThirdPartView;
};

ViewState& View() {
  static ViewState state;
  return state;
}

// The fixed view's pitch: 1.134464 radians.
constexpr float kThirdPartPitch = 65.0f;

// Compares axis by axis with a tiny tolerance, so the easing stops once the camera has practically
// arrived.
bool Near(const Vector3& a, const Vector3& b) {
  constexpr float kEpsilon = 0.000001f;
  return std::fabs(a.x - b.x) <= kEpsilon && std::fabs(a.y - b.y) <= kEpsilon && std::fabs(a.z - b.z) <= kEpsilon;
}

// Exact comparison, used just to skip a needless write. A quaternion and its negation count as
// different here although they describe the same rotation.
bool SameComponents(const Quaternion& a, const Quaternion& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

}  // namespace

bool LookAt3D::openFade = true;

float LookAt3D::smooth() { return View().smooth; }
void LookAt3D::SetSmooth(float rate) { View().smooth = rate; }
LookAt3D::LookType LookAt3D::tp() { return View().tp; }

// Choosing one of these two views also overwrites the shared rate, so a custom SetSmooth value
// must be set after this call to last.
void LookAt3D::SetTp(LookType type) {
  ViewState& v = View();
  v.tp = type;
  if (type == LookType::VideoView)
    v.smooth = 5;
  else if (type == LookType::ThirdPartView)
    v.smooth = 3;
}

Vector3 LookAt3D::defaultPosition() { return {0, 8, -4}; }
Vector3 LookAt3D::defaultNearPosition() { return {-6, 8, 0}; }

void LookAt3D::SetTarget(Transform* t) {
  target_ = t;
  // Makes the next VideoView frame jump to the new target instead of gliding there. ThirdPartView
  // leaves the flag set, so the jump still happens after a later switch of view.
  first_look_ = true;
}

void LookAt3D::Awake() {
  const int layer = LayerMask::NameToLayer("Ground");
  if (layer < 0) {
    // Shifting by -1 would pick layer 31, hiding scenery nobody marked.
    Logger::Warning("LookAt3D: no layer named Ground; occluders are not hidden");
    transparent_layer_ = 0;
    return;
  }
  // A layer index becomes a one-bit mask: layer 8 gives 256. The shift is done unsigned so that
  // layer 31 does not overflow a signed int.
  transparent_layer_ = static_cast<int>(1u << static_cast<unsigned>(layer));
}

void LookAt3D::LateUpdate() {
  Transform* t = target_.get();
  if (!t) return;
  Transform* self = transform();
  const Vector3 target = t->position();
  const Vector3 c = self->position();
  const float dt = Time::deltaTime();
  const ViewState& v = View();
  if (v.tp == LookType::ThirdPartView) {
    self->SetPositionAndRotation(target + defaultPosition(), Quaternion::Euler(kThirdPartPitch, 0, 0));
    return;
  }
  if (v.tp != LookType::VideoView) return;

  const Vector3 desired = target + video_view_fix_position_;
  if (first_look_) {
    self->SetPosition(desired);
    // Faces the target from where the camera now is, not from where it was.
    self->SetRotation(Quaternion::LookRotation(target - desired, Vector3::up));
    first_look_ = false;
    return;
  }
  // Covers a share of the remaining distance: a 0.02 s frame at rate 5 moves a tenth of the way.
  // The clamp keeps a long frame from overshooting the goal.
  if (!Near(c, desired)) self->SetPosition(c + (desired - c) * Mathf::Clamp01(dt * v.smooth));
  const Quaternion look = Quaternion::LookRotation(target - c, Vector3::up);
  const Quaternion current = self->rotation();
  if (!SameComponents(current, look)) self->SetRotation(Quaternion::Slerp(current, look, v.smooth * dt));
}

void LookAt3D::UpdateRayCastHit() {
  Transform* t = target_.get();
  if (!t) return;
  const Vector3 c = transform()->position();
  // Aims at a point one unit above the target's position, and the ray ends there, so things behind
  // the target are not hit.
  const Vector3 a = t->position() + Vector3(0, 1, 0);
  const Vector3 to = a - c;
  const float distance = to.magnitude();
  if (distance < 0.00001f) return;  // no direction: nothing can stand between
  for (const RaycastHit& hit : Physics::RaycastAll(c, to / distance, distance, transparent_layer_)) {
    if (!hit.collider || !hit.collider->gameObject()) continue;
    for (Renderer* r : hit.collider->gameObject()->GetComponents<Renderer>()) {
      auto known = std::find_if(transparent_dic_.begin(), transparent_dic_.end(),
                                [r](const TransparentParam& p) { return p.obj.get() == r; });
      // A renderer that is already hidden is just marked as still in the way, which keeps the list
      // free of duplicates.
      if (known != transparent_dic_.end()) {
        known->fade = true;
        continue;
      }
      transparent_dic_.push_back(TransparentParam{true, Ref<Renderer>(r)});
      // Switches off the renderer and not the collider, so later rays can still hit the object and
      // keep it hidden.
      r->SetEnabled(false);
    }
  }
}

// Works as mark and sweep: all marks are cleared, the ray cast sets them again on whatever still
// blocks the view, and the unmarked rest is shown and dropped. Without a target the ray cast
// returns early, so every hidden renderer that still exists comes back.
void LookAt3D::MaterialReplace() {
  for (TransparentParam& p : transparent_dic_) p.fade = false;
  UpdateRayCastHit();
  clear_list_.clear();
  for (const TransparentParam& p : transparent_dic_) {
    if (p.fade) continue;
    if (Renderer* r = p.obj.get()) r->SetEnabled(true);
    clear_list_.push_back(p.obj);
  }
  // Entries whose renderer was destroyed read as absent; they go too.
  std::erase_if(transparent_dic_, [](const TransparentParam& p) { return !p.fade; });
  clear_list_.clear();
}

}  // namespace vexora
