/*
 * Stores sprites by grid cell and draws them as textured quads. Tiles come from SetTile or from a
 * whole TileMapData through Load, and each change marks the bounds dirty. Cell positions come from
 * a Grid on this object or a parent, or from unit cells without one. ComputeBounds and Draw both
 * work in this transform's local space and apply its matrix afterwards.
 */
#include "vexora/render/Tilemap.h"

#include "render/detail/WorldQuads.h"
#include "vexora/core/GameObject.h"
#include "vexora/core/Logger.h"
#include "vexora/render/Grid.h"
#include "vexora/render/RenderContext.h"
#include "vexora/render/Resources.h"
#include "vexora/render/TileMapData.h"

namespace vexora {

namespace {
// The sprite drawn with its pivot at the local point.
Rect TileRect(const Sprite& s, const Vector3& centre) {
  // With size (1, 2), pivot (0.5, 0) and centre (2.5, 3.5), the rectangle starts at (2, 3.5).
  const Vector2 size = s.worldSize();
  return {centre.x - s.pivot().x * size.x, centre.y - s.pivot().y * size.y, size.x, size.y};
}
}  // namespace

void Tilemap::SetTile(const Vector3Int& cell, Sprite* sprite) {
  SetBoundsDirty();
  if (!sprite) {
    tiles_.erase(KeyOf(cell));
    return;
  }
  tiles_[KeyOf(cell)] = Tile{sprite, {}};
}

// A path that does not load also removes the tile that was in the cell.
void Tilemap::SetTile(const Vector3Int& cell, const std::string& path) {
  SetBoundsDirty();
  Sprite* s = Resources::Load<Sprite>(path);
  if (!s) {
    Logger::Error("tile sprite '" + path + "' of '" + (gameObject() ? gameObject()->name() : std::string()) +
                  "' not found; the cell stays empty");
    tiles_.erase(KeyOf(cell));
    return;
  }
  tiles_[KeyOf(cell)] = Tile{s, path};
}

Sprite* Tilemap::GetSprite(const Vector3Int& cell) const {
  auto it = tiles_.find(KeyOf(cell));
  return it == tiles_.end() ? nullptr : it->second.sprite.get();
}

// Tells whether an entry exists; its sprite may still be null, which GetSprite shows.
bool Tilemap::HasTile(const Vector3Int& cell) const { return tiles_.contains(KeyOf(cell)); }

void Tilemap::ClearAllTiles() {
  tiles_.clear();
  SetBoundsDirty();
}

void Tilemap::Load(const TileMapData& map) {
  tiles_.clear();
  SetBoundsDirty();
  std::map<std::string, Sprite*> found;  // each missing path logged once
  for (const TileMapData::Cell& c : map.cells()) {
    // Each distinct path is loaded once per call, so 200 cells of one sprite cost one lookup.
    auto [it, added] = found.try_emplace(c.sprite, nullptr);
    if (added) {
      it->second = Resources::Load<Sprite>(c.sprite);
      if (!it->second)
        Logger::Error("tile sprite '" + c.sprite + "' of tile map '" + map.name() + "' not found; its cells stay empty");
    }
    if (it->second) tiles_[KeyOf(Vector3Int(c.cell))] = Tile{it->second, c.sprite};
  }
}

// An empty or unknown path leaves the current tiles in place.
void Tilemap::SetMapPath(std::string path) {
  map_path_ = std::move(path);
  if (map_path_.empty()) return;
  if (auto* map = Resources::Load<TileMapData>(map_path_)) {
    Load(*map);
  } else {
    Logger::Error("tile map '" + map_path_ + "' not found");
  }
}

Grid* Tilemap::layoutGrid() const { return gameObject()->GetComponentInParent<Grid>(); }

Vector3 Tilemap::GetCellCenterLocal(const Vector3Int& cell) const {
  // The grid may have another transform, so its world centre is brought into this one's local
  // space, where the callers expect it.
  if (Grid* g = layoutGrid()) return transform()->InverseTransformPoint(g->GetCellCenterWorld(cell));
  // Without a grid, cells are one unit wide: cell (2, 3, 0) has its centre at (2.5, 3.5, 0).
  return Vector3(static_cast<float>(cell.x) + 0.5f, static_cast<float>(cell.y) + 0.5f, static_cast<float>(cell.z));
}

Vector3 Tilemap::GetCellCenterWorld(const Vector3Int& cell) const {
  if (Grid* g = layoutGrid()) return g->GetCellCenterWorld(cell);
  return transform()->TransformPoint(GetCellCenterLocal(cell));
}

bool Tilemap::ComputeBounds(Bounds& out) const {
  bool any = false;
  Bounds local;
  for (const auto& [key, tile] : tiles_) {
    Sprite* s = tile.sprite.get();
    if (!s) continue;
    const Rect r = TileRect(*s, GetCellCenterLocal(CellOf(key)));
    const Bounds b(Vector3(r.center().x, r.center().y, 0), Vector3(r.width, r.height, 0));
    if (!any) {
      // The first box is copied, since growing a default Bounds would also take in the local
      // origin.
      local = b;
      any = true;
    } else {
      local.Encapsulate(b);
    }
  }
  if (any) out = local.Transformed(transform()->localToWorldMatrix());
  return any;
}

void Tilemap::Draw(RenderContext& context, const RenderView& view) {
  const Matrix4x4 m = transform()->localToWorldMatrix();
  std::vector<SpriteVertex>& v = context.scratch();
  Texture2D* batch = nullptr;
  v.clear();
  for (const auto& [key, tile] : tiles_) {
    Sprite* s = tile.sprite.get();
    Texture2D* t = s ? s->texture().get() : nullptr;
    if (!t) continue;
    // Consecutive tiles with one texture share a draw call. Textures A, A, B, A in map order need
    // three calls; the order is kept so that overlapping tiles stack the same way.
    if (t != batch && !v.empty()) {
      context.DrawTriangles(batch, v, color_);
      v.clear();
    }
    batch = t;
    // Project starts at this index, because earlier vertices in the batch are already projected
    // and must not be transformed twice.
    const std::size_t from = v.size();
    SpriteGeometry::Simple(TileRect(*s, GetCellCenterLocal(CellOf(key))), SpriteGeometry::UvRect(*s), v);
    detail::WorldQuads::Project(v, m, view, false, false, from);
  }
  // Submits the last batch, which no texture change has flushed.
  if (!v.empty()) context.DrawTriangles(batch, v, color_);
}

}  // namespace vexora
