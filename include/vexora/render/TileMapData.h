#pragma once
// A tile map as the content build stores it (asset type "TileMap"): rows
// of characters, top row first, each character a tile whose sprite the
// palette names by resource path; "." and " " are empty cells. Cell (0, 0)
// is the bottom-left character of the bottom row.
//
//   {"palette": {"g": "tiles/grass", "w": "tiles/water"},
//    "rows": ["wwgg",
//             "gggg"]}

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "vexora/core/Object.h"
#include "vexora/core/Vector2Int.h"

namespace vexora {

class TileMapData : public Object {
 public:
  static constexpr std::string_view kAssetTypeName = "TileMap";

  struct Cell {
    Vector2Int cell;
    std::string sprite;  // resource path
  };

  // Absent on bad input, with a one-line reason in *error: not JSON, a
  // palette key that is not one character, a row character missing from the
  // palette, unknown members.
  static std::unique_ptr<TileMapData> Parse(std::string_view json, std::string name = {},
                                            std::string* error = nullptr);

  const std::vector<Cell>& cells() const { return cells_; }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  explicit TileMapData(std::string name) : Object(std::move(name)) {}
  std::vector<Cell> cells_;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace vexora
