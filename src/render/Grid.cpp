/*
 * Maps integer cells to positions and back on a lattice whose pitch is cell size plus gap. The
 * world forms wrap the local ones in the transform or its inverse.
 */
#include "vexora/render/Grid.h"

#include <cmath>

#include "vexora/core/Transform.h"

namespace vexora {

namespace {
// Floor, unlike a plain cast, keeps negatives in the right cell: -0.5 at pitch 1 gives -1. A pitch
// of zero or less gives cell 0 instead of a division.
int CellOf(float v, float pitch) { return pitch > 0 ? static_cast<int>(std::floor(v / pitch)) : 0; }
}  // namespace

Vector3 Grid::CellToLocal(const Vector3Int& c) const {
  const Vector3 pitch = cell_size_ + cell_gap_;
  return {static_cast<float>(c.x) * pitch.x, static_cast<float>(c.y) * pitch.y, static_cast<float>(c.z) * pitch.z};
}

Vector3 Grid::CellToWorld(const Vector3Int& cell) const { return transform()->TransformPoint(CellToLocal(cell)); }

Vector3 Grid::GetCellCenterLocal(const Vector3Int& cell) const { return CellToLocal(cell) + cell_size_ * 0.5f; }

Vector3 Grid::GetCellCenterWorld(const Vector3Int& cell) const {
  return transform()->TransformPoint(GetCellCenterLocal(cell));
}

// A point in a gap counts to the cell before it: size 1, gap 0.5 and x 1.2 give floor(1.2 / 1.5) =
// 0.
Vector3Int Grid::LocalToCell(const Vector3& p) const {
  const Vector3 pitch = cell_size_ + cell_gap_;
  return {CellOf(p.x, pitch.x), CellOf(p.y, pitch.y), CellOf(p.z, pitch.z)};
}

Vector3Int Grid::WorldToCell(const Vector3& world) const { return LocalToCell(transform()->InverseTransformPoint(world)); }

}  // namespace vexora
