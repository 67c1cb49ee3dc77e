#include "vexora/render/RenderView.h"

#include <algorithm>
#include <cmath>

namespace vexora {

namespace {
constexpr float kTiny = 1e-6f;

// Keeps a divisor away from zero, with its sign.
float Safe(float v) {
  if (!std::isfinite(v)) return kTiny;
  if (std::fabs(v) < kTiny) return v < 0 ? -kTiny : kTiny;
  return v;
}

Vector3 Finite(Vector3 v) {
  auto f = [](float x) { return std::isfinite(x) ? x : 0.0f; };
  return {f(v.x), f(v.y), f(v.z)};
}
}  // namespace

Vector3 RenderView::WorldToViewport(const Vector3& world) const {
  const Vector3 c = worldToCamera.MultiplyPoint3x4(world);
  const float depth = -c.z;
  float hh = halfHeight;
  if (!orthographic) hh = Safe(depth) * tanHalfFov;
  const float hw = Safe(hh * aspect);
  hh = Safe(hh);
  return Finite({(c.x / hw + 1) * 0.5f, (c.y / hh + 1) * 0.5f, depth});
}

Vector3 RenderView::ViewportToWorld(const Vector3& v) const {
  const float depth = v.z;
  const float hh = orthographic ? halfHeight : depth * tanHalfFov;
  const Vector3 c((v.x * 2 - 1) * hh * aspect, (v.y * 2 - 1) * hh, -depth);
  return Finite(cameraToWorld.MultiplyPoint3x4(c));
}

Vector3 RenderView::ViewportToPixels(const Vector3& v) const {
  return Finite({pixelRect.x + v.x * pixelRect.width, pixelRect.y + v.y * pixelRect.height, v.z});
}

Vector3 RenderView::PixelsToViewport(const Vector3& p) const {
  return Finite({(p.x - pixelRect.x) / Safe(pixelRect.width), (p.y - pixelRect.y) / Safe(pixelRect.height), p.z});
}

bool RenderView::PlaneToPixels(const Matrix4x4& l2w, float out[6]) const {
  if (!orthographic) return false;
  // pixel = rect.x + (c.x / hw + 1) / 2 * rect.width with c = worldToCamera * l2w * p.
  const float hh = Safe(halfHeight), hw = Safe(halfHeight * aspect);
  const float kx = pixelRect.width / (2 * hw), ky = pixelRect.height / (2 * hh);
  const float ox = pixelRect.x + pixelRect.width / 2, oy = pixelRect.y + pixelRect.height / 2;
  const Matrix4x4& w = worldToCamera;
  for (int row = 0; row < 2; ++row) {
    // Row `row` of worldToCamera * l2w, columns 0 (x), 1 (y) and 3 (translation).
    float c[3];
    const int cols[3] = {0, 1, 3};
    for (int k = 0; k < 3; ++k)
      c[k] = w(row, 0) * l2w(0, cols[k]) + w(row, 1) * l2w(1, cols[k]) + w(row, 2) * l2w(2, cols[k]) +
             (cols[k] == 3 ? w(row, 3) : 0.0f);
    const float scale = row == 0 ? kx : ky, offset = row == 0 ? ox : oy;
    out[row * 3 + 0] = c[0] * scale;
    out[row * 3 + 1] = c[1] * scale;
    out[row * 3 + 2] = c[2] * scale + offset;
  }
  for (int i = 0; i < 6; ++i)
    if (!std::isfinite(out[i])) out[i] = 0;
  return true;
}

float RenderView::Depth(const Vector3& world) const { return -worldToCamera.MultiplyPoint3x4(world).z; }

bool RenderView::Sees(const Bounds& b) const {
  // The box in camera space, then the view volume's planes: culled only
  // when every corner lies outside one plane.
  const Bounds c = b.Transformed(worldToCamera);
  const Vector3 lo = c.min(), hi = c.max();
  const float d_near = -hi.z, d_far = -lo.z;  // nearest and farthest depth
  if (d_far < nearClip || d_near > farClip) return false;
  if (orthographic) {
    const float hw = std::fabs(halfHeight * aspect), hh = std::fabs(halfHeight);
    return hi.x >= -hw && lo.x <= hw && hi.y >= -hh && lo.y <= hh;
  }
  // |x| <= depth * tan * aspect at the farthest depth the box reaches
  const float ty = std::fabs(tanHalfFov), tx = std::fabs(tanHalfFov * aspect);
  const float reach = std::max(d_far, 0.0f);
  return hi.x >= -reach * tx && lo.x <= reach * tx && hi.y >= -reach * ty && lo.y <= reach * ty;
}

}  // namespace vexora
