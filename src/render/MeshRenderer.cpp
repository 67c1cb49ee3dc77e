/*
 * Draws a flat-shaded unit box or quad as untextured triangles. Draw first picks the faces turned
 * to the eye and gives each a depth and a shade, then sorts them from far to near, since overlap
 * is settled by drawing order alone. The sorted faces go to the render context one by one.
 */
#include "vexora/render/MeshRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "render/detail/SmallSort.h"
#include "vexora/core/GameObject.h"
#include "vexora/render/RenderContext.h"
#include "vexora/render/RenderView.h"

namespace vexora {

namespace {

struct Face {
  Vector3 normal;
  std::array<Vector3, 4> corners;  // counter-clockwise seen from outside
};

// The unit box's faces, local space.
const std::array<Face, 6> kBox = {{
    {{0, 0, -1}, {{{-.5f, -.5f, -.5f}, {-.5f, .5f, -.5f}, {.5f, .5f, -.5f}, {.5f, -.5f, -.5f}}}},
    {{0, 0, 1}, {{{.5f, -.5f, .5f}, {.5f, .5f, .5f}, {-.5f, .5f, .5f}, {-.5f, -.5f, .5f}}}},
    {{-1, 0, 0}, {{{-.5f, -.5f, .5f}, {-.5f, .5f, .5f}, {-.5f, .5f, -.5f}, {-.5f, -.5f, -.5f}}}},
    {{1, 0, 0}, {{{.5f, -.5f, -.5f}, {.5f, .5f, -.5f}, {.5f, .5f, .5f}, {.5f, -.5f, .5f}}}},
    {{0, 1, 0}, {{{-.5f, .5f, -.5f}, {-.5f, .5f, .5f}, {.5f, .5f, .5f}, {.5f, .5f, -.5f}}}},
    {{0, -1, 0}, {{{-.5f, -.5f, .5f}, {-.5f, -.5f, -.5f}, {.5f, -.5f, -.5f}, {.5f, -.5f, .5f}}}},
}};
const Face kQuad = {{0, 0, -1}, {{{-.5f, -.5f, 0}, {-.5f, .5f, 0}, {.5f, .5f, 0}, {.5f, -.5f, 0}}}};

// Toward the light: up, a little left, toward a camera that looks down +z.
const Vector3 kLight = Vector3(-0.3f, 0.8f, -0.5f).normalized();

}  // namespace

bool MeshRenderer::ComputeBounds(Bounds& out) const {
  // Anything but a box is drawn as a quad in the z = 0 plane, so its bounds have no depth before
  // the transform.
  const Vector3 size = primitive_ == PrimitiveType::Box ? Vector3(1, 1, 1) : Vector3(1, 1, 0);
  out = Bounds(Vector3(0, 0, 0), size).Transformed(transform()->localToWorldMatrix());
  return true;
}

void MeshRenderer::Draw(RenderContext& context, const RenderView& view) {
  const Matrix4x4 m = transform()->localToWorldMatrix();
  struct Visible {
    float depth;
    const Face* face;
    float shade;
  };
  // Six slots are enough: a box offers six faces and a quad one, and each adds at most one entry.
  std::array<Visible, 6> faces;
  int n = 0;
  auto consider = [&](const Face& f, bool two_sided) {
    Vector3 centre;
    for (const Vector3& c : f.corners) centre += m.MultiplyPoint3x4(c) * 0.25f;
    Vector3 normal = m.MultiplyVector(f.normal).normalized();
    // Orthographic view rays are parallel, so one direction serves all faces. In perspective it
    // differs with the face's centre.
    const Vector3 to_eye = view.orthographic ? view.forward * -1.0f : (view.position - centre);
    // A box face turned away is hidden by the others and skipped. The quad has no other side to
    // show, so its normal is flipped and the side in view is the one that gets lit.
    if (Vector3::Dot(normal, to_eye) <= 0) {
      if (!two_sided) return;
      normal = normal * -1.0f;
    }
    const float lit = std::max(0.0f, Vector3::Dot(normal, kLight));
    // Shade runs from 0.55 for a face turned from the light to 1 for one facing it; a dot product
    // of 0.5 gives 0.775.
    faces[n++] = {view.Depth(centre), &f, 0.55f + 0.45f * lit};
  };
  if (primitive_ == PrimitiveType::Box) {
    for (const Face& f : kBox) consider(f, false);
  } else {
    consider(kQuad, true);
  }
  // Farther faces first, so nearer ones cover them.
  detail::SmallSort(faces.data(), n, [](const Visible& a, const Visible& b) { return a.depth > b.depth; });
  std::vector<SpriteVertex>& v = context.scratch();
  for (int i = 0; i < n; ++i) {
    v.clear();
    std::array<Vector2, 4> p;
    for (int k = 0; k < 4; ++k) p[k] = view.ToPixels(m.MultiplyPoint3x4(faces[i].face->corners[k]));
    // The corners split into triangles 0-1-2 and 0-2-3 along a shared diagonal. Texture
    // coordinates stay empty because no texture is bound.
    v.insert(v.end(), {{p[0], {}}, {p[1], {}}, {p[2], {}}, {p[0], {}}, {p[2], {}}, {p[3], {}}});
    const float s = faces[i].shade;
    context.DrawTriangles(nullptr, v, Color(color_.r * s, color_.g * s, color_.b * s, color_.a));
  }
}

}  // namespace vexora
