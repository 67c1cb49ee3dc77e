/*
 * Appends coloured shapes to one shared vertex and index list, as triangles.
 */
#include "vexora/ui/UiMesh.h"

namespace vexora {

// Corners must go round the quad in order. With 4 vertices already present, the indices are 4, 5,
// 6, 6, 7, 4.
void UiMesh::AddQuad(const Vector2 pos[4], const Vector2 uv[4], const Color& color) {
  const auto base = static_cast<std::uint32_t>(vertices.size());
  for (int i = 0; i < 4; ++i) vertices.push_back({pos[i], uv[i], color});
  for (std::uint32_t i : {0u, 1u, 2u, 2u, 3u, 0u}) indices.push_back(base + i);
}

// A fan around the first point, so the outline should be convex; five points give three triangles.
void UiMesh::AddPolygon(const std::vector<Vector2>& pos, const std::vector<Vector2>& uv, const Color& color) {
  if (pos.size() < 3 || uv.size() != pos.size()) return;
  const auto base = static_cast<std::uint32_t>(vertices.size());
  for (std::size_t i = 0; i < pos.size(); ++i) vertices.push_back({pos[i], uv[i], color});
  for (std::uint32_t i = 1; i + 1 < pos.size(); ++i) {
    indices.push_back(base);
    indices.push_back(base + i);
    indices.push_back(base + i + 1);
  }
}

}  // namespace vexora
