#pragma once
// The geometry a graphic draws: triangles in the graphic's local space
// (canvas units), with texture coordinates normalised to the texture and a
// colour per vertex.

#include <cstdint>
#include <vector>

#include "vexora/core/Color.h"
#include "vexora/core/Vector2.h"

namespace vexora {

class UiMesh {
 public:
  struct Vertex {
    Vector2 position;
    Vector2 uv;
    Color color;
  };

  void Clear() {
    vertices.clear();
    indices.clear();
  }
  // Corners bottom-left, top-left, top-right, bottom-right.
  void AddQuad(const Vector2 pos[4], const Vector2 uv[4], const Color& color);
  // A convex polygon as a fan from its first point.
  void AddPolygon(const std::vector<Vector2>& pos, const std::vector<Vector2>& uv, const Color& color);
  bool empty() const { return indices.empty(); }

  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;
};

}  // namespace vexora
