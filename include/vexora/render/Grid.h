#pragma once
// A grid of cells for tile maps: cell (x, y, z) starts at
// (x, y, z) * (cellSize + cellGap) in the grid's local space, and its centre
// is half a cell further. Tile maps on this object or below it use it.

#include "vexora/core/Behaviour.h"
#include "vexora/core/Vector3.h"
#include "vexora/core/Vector3Int.h"

namespace vexora {

class Grid : public Behaviour {
 public:
  const Vector3& cellSize() const { return cell_size_; }
  void SetCellSize(const Vector3& s) { cell_size_ = s; }
  const Vector3& cellGap() const { return cell_gap_; }
  void SetCellGap(const Vector3& g) { cell_gap_ = g; }

  Vector3 CellToLocal(const Vector3Int& cell) const;
  Vector3 CellToWorld(const Vector3Int& cell) const;
  Vector3 GetCellCenterLocal(const Vector3Int& cell) const;
  Vector3 GetCellCenterWorld(const Vector3Int& cell) const;
  // The cell whose area (gaps included) holds the point.
  Vector3Int LocalToCell(const Vector3& local) const;
  Vector3Int WorldToCell(const Vector3& world) const;

 private:
  Vector3 cell_size_{1, 1, 0};
  Vector3 cell_gap_{0, 0, 0};
};

}  // namespace vexora
