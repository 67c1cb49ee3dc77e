#pragma once
// The geometry a graphic draws: triangles (three vertices each) in the
// graphic's local space (canvas units), with texture coordinates
// normalised to its texture. The graphic's colour tints the whole mesh.

#include <vector>

#include "vexora/render/SpriteGeometry.h"

namespace vexora {

class UiMesh {
 public:
  void Clear() { vertices.clear(); }
  bool empty() const { return vertices.empty(); }

  std::vector<SpriteVertex> vertices;
};

}  // namespace vexora
