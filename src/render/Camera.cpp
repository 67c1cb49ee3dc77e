#include "vexora/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "render/detail/RenderWorld.h"
#include "vexora/core/GameObject.h"
#include "vexora/render/Screen.h"

namespace vexora {

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

float FiniteOr(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

// Non-finite edges are replaced before clamping, because clamp would let NaN through. A viewport
// from 0.5 to 1.5 on a target 800 wide becomes x 400, width 400.
Rect PixelRectIn(const Rect& viewport, int w, int h) {
  // The viewport is clipped to the target, as engines do.
  const float x0 = std::clamp(FiniteOr(viewport.xMin(), 0), 0.0f, 1.0f);
  const float x1 = std::clamp(FiniteOr(viewport.xMax(), 1), 0.0f, 1.0f);
  const float y0 = std::clamp(FiniteOr(viewport.yMin(), 0), 0.0f, 1.0f);
  const float y1 = std::clamp(FiniteOr(viewport.yMax(), 1), 0.0f, 1.0f);
  // An xMax below xMin gives width 0, not a negative one; the same goes for y.
  return {x0 * w, y0 * h, std::max(x1 - x0, 0.0f) * w, std::max(y1 - y0, 0.0f) * h};
}
}  // namespace

// Returns the first listed camera with the tag, or null when there is none. The list is searched
// on every call.
Camera* Camera::main() {
  for (Camera* c : detail::RenderWorld::Instance().cameras())
    if (c->CompareTag("MainCamera")) return c;
  return nullptr;
}

const std::vector<Camera*>& Camera::allCameras() { return detail::RenderWorld::Instance().cameras(); }

// Repeats what OnDisable does, so that the list keeps no pointer to a destroyed camera.
Camera::~Camera() { detail::RenderWorld::Instance().RemoveCamera(this); }

void Camera::OnEnable() { detail::RenderWorld::Instance().AddCamera(this); }
void Camera::OnDisable() { detail::RenderWorld::Instance().RemoveCamera(this); }

// A positive, finite aspect set on the camera wins over the shape of the viewport. A viewport
// without height gives 0 instead of a division by zero.
float Camera::aspect() const {
  if (aspect_ > 0 && std::isfinite(aspect_)) return aspect_;
  const Rect r = pixelRect();
  return r.height > 0 ? r.width / r.height : 0.0f;
}

Rect Camera::pixelRect() const { return PixelRectIn(rect_, Screen::width(), Screen::height()); }
int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().width)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().height)); }

RenderView Camera::view() const { return view(Screen::width(), Screen::height()); }

RenderView Camera::view(int target_width, int target_height) const {
  RenderView v;
  const Transform* t = transform();
  v.position = t->position();
  const Quaternion rot = t->rotation();
  v.forward = rot * Vector3::forward;
  // The -1 turns camera space's z axis against the transform's own. The object's scale is left
  // out, so scaling it does not stretch the view.
  v.cameraToWorld = Matrix4x4::TRS(v.position, rot, Vector3(1, 1, -1));
  v.worldToCamera = v.cameraToWorld.inverse();
  v.pixelRect = PixelRectIn(rect_, target_width, target_height);
  v.orthographic = orthographic_;
  v.halfHeight = FiniteOr(orthographic_size_, 0);
  // Stopping at 179 degrees keeps the half angle below 90, where the tangent has no finite value.
  // A field of view of 60 gives tan(30°), about 0.577.
  v.tanHalfFov = std::tan(std::clamp(FiniteOr(field_of_view_, 60), 0.0f, 179.0f) * 0.5f * kDegToRad);
  if (aspect_ > 0 && std::isfinite(aspect_)) {
    v.aspect = aspect_;
  } else {
    v.aspect = v.pixelRect.height > 0 ? v.pixelRect.width / v.pixelRect.height : 0.0f;
  }
  v.nearClip = FiniteOr(near_, 0.3f);
  v.farClip = FiniteOr(far_, 1000);
  return v;
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const { return view().WorldToViewport(world); }
Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const { return view().ViewportToWorld(viewport); }
Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  const RenderView v = view();
  return v.ViewportToPixels(v.WorldToViewport(world));
}
Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
  const RenderView v = view();
  return v.ViewportToWorld(v.PixelsToViewport(screen));
}
Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const { return view().PixelsToViewport(screen); }
Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const { return view().ViewportToPixels(viewport); }

// The ray starts on the near plane, and the z of the screen point is not used. Orthographic rays
// all run along forward; a perspective ray runs through two points under the same pixel, one unit
// of depth apart, with forward as the fallback when they coincide.
Ray Camera::ScreenPointToRay(const Vector3& screen) const {
  const RenderView v = view();
  const Vector3 vp = v.PixelsToViewport(screen);
  const Vector3 near_point = v.ViewportToWorld(Vector3(vp.x, vp.y, v.nearClip));
  if (orthographic_) return Ray(near_point, v.forward);
  const Vector3 far_point = v.ViewportToWorld(Vector3(vp.x, vp.y, v.nearClip + 1));
  const Vector3 d = far_point - near_point;
  return Ray(near_point, d.sqrMagnitude() > 0 ? d : v.forward);
}

}  // namespace vexora
