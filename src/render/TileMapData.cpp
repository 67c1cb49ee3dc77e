/*
 * Parses a JSON text map into a list of filled cells, each with its position and sprite path. The
 * palette is read first, because each row character is then looked up in it. Any error returns
 * null and discards the partly built map, so callers never see half a map.
 */
#include "vexora/render/TileMapData.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>

#include "vexora/core/JsonBounds.h"

namespace vexora {

std::unique_ptr<TileMapData> TileMapData::Parse(std::string_view text, std::string name, std::string* error) {
  auto fail = [&](const std::string& why) -> std::unique_ptr<TileMapData> {
    if (error) *error = "tile map '" + name + "': " + why;
    return nullptr;
  };
  nlohmann::json j;
  try {
    j = ParseJsonBounded<nlohmann::json>(text);
  } catch (const std::exception& e) {
    return fail(std::string("not JSON: ") + e.what());
  }
  if (!j.is_object()) return fail("not an object");
  // Unknown members are refused, so a misspelt key is reported and not silently ignored.
  for (const auto& [key, value] : j.items())
    if (key != "palette" && key != "rows") return fail("unknown member \"" + key + "\"");
  if (!j.contains("palette") || !j["palette"].is_object()) return fail("\"palette\" must be an object");
  if (!j.contains("rows") || !j["rows"].is_array()) return fail("\"rows\" must be a list of texts");
  std::map<char, std::string> palette;
  for (const auto& [key, value] : j["palette"].items()) {
    // Keys are one byte long, as rows are read byte by byte. '.' and space are reserved for empty
    // cells.
    if (key.size() != 1 || key == "." || key == " ") return fail("palette key \"" + key + "\" must be one character");
    if (!value.is_string() || value.get<std::string>().empty())
      return fail("palette entry \"" + key + "\" must name a sprite");
    palette[key[0]] = value.get<std::string>();
  }
  auto out = std::unique_ptr<TileMapData>(new TileMapData(std::move(name)));
  const auto& rows = j["rows"];
  out->height_ = static_cast<int>(rows.size());
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (!rows[r].is_string()) return fail("row " + std::to_string(r) + " is not a text");
    const std::string row = rows[r].get<std::string>();
    // The longest row sets the width; shorter rows leave their right end empty.
    out->width_ = std::max(out->width_, static_cast<int>(row.size()));
    // Text runs from the top down but y runs up: of 3 rows, row 0 gets y = 2 and row 2 gets y = 0.
    const int y = out->height_ - 1 - static_cast<int>(r);
    for (std::size_t x = 0; x < row.size(); ++x) {
      const char c = row[x];
      if (c == '.' || c == ' ') continue;
      auto it = palette.find(c);
      if (it == palette.end())
        return fail(std::string("row ") + std::to_string(r) + " uses '" + c + "', which the palette lacks");
      out->cells_.push_back({Vector2Int(static_cast<int>(x), y), it->second});
    }
  }
  return out;
}

}  // namespace vexora
