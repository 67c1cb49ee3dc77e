#pragma once
// Tiles on a Grid (on this object or a parent; without one, cells of one
// unit): each tile a sprite drawn with its pivot at its cell's centre, at
// its own size, tinted by the map's colour. Rows are drawn from the top
// down, so lower rows overlap the ones above them. A tile sprite named by
// a resource path that cannot be found is logged once and left empty.

#include <map>
#include <string>
#include <tuple>

#include "vexora/assets/Sprite.h"
#include "vexora/core/Color.h"
#include "vexora/core/Ref.h"
#include "vexora/core/Vector3Int.h"
#include "vexora/render/Renderer.h"

namespace vexora {

class Grid;
class TileMapData;

class Tilemap : public Renderer {
 public:
  void SetTile(const Vector3Int& cell, Sprite* sprite);  // nullptr clears the cell
  // By resource path (loaded through Resources).
  void SetTile(const Vector3Int& cell, const std::string& sprite_path);
  Sprite* GetSprite(const Vector3Int& cell) const;
  bool HasTile(const Vector3Int& cell) const;
  void ClearAllTiles();
  // Every tile in drawing order, with the resource path it came from ("" when set directly).
  template <class F>
  void ForEachTile(F&& visit) const {
    for (const auto& [key, tile] : tiles_) visit(CellOf(key), tile.path);
  }
  int tileCount() const { return static_cast<int>(tiles_.size()); }
  // Replaces every tile with the map's.
  void Load(const TileMapData& map);
  // The resource path of the tile map asset this map was loaded from.
  const std::string& mapPath() const { return map_path_; }
  void SetMapPath(std::string path);

  const Color& color() const { return color_; }
  void SetColor(const Color& c) { color_ = c; }

  Grid* layoutGrid() const;
  Vector3 GetCellCenterWorld(const Vector3Int& cell) const;
  Vector3 GetCellCenterLocal(const Vector3Int& cell) const;

  bool ComputeBounds(Bounds& out) const override;
  void Draw(RenderContext& context, const RenderView& view) override;

 protected:
  // The grid's cell size moves tiles too.
  bool boundsFollowTransform() const override { return false; }

 private:
  struct Tile {
    Ref<Sprite> sprite;
    std::string path;
  };
  // Drawing order: by z, then from the top row down, then left to right.
  using Key = std::tuple<int, int, int>;  // (z, -y, x)
  static Key KeyOf(const Vector3Int& c) { return {c.z, -c.y, c.x}; }
  static Vector3Int CellOf(const Key& k) { return {std::get<2>(k), -std::get<1>(k), std::get<0>(k)}; }

  std::map<Key, Tile> tiles_;
  std::string map_path_;
  Color color_ = Color::white;
};

}  // namespace vexora
