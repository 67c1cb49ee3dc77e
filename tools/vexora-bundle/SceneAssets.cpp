/*
 * Packs a folder of PNG files into one texture with named sprites, and checks that tile maps
 * parse. PackAtlas works in stages that depend on each other: it decodes the images, reads the
 * settings, assigns each image a place, then copies pixels and cuts sprites at those places before
 * encoding. Failures are thrown as std::runtime_error, with `where` naming the asset in most of
 * the messages.
 */
#include "SceneAssets.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <stdexcept>

#include "vexora/assets/Sprite.h"
#include "vexora/assets/Texture2D.h"
#include "vexora/render/SpriteAtlas.h"
#include "vexora/render/TileMapData.h"

namespace vexora::bundletool {

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

// Limits both sides of the atlas. Two messages below spell out the number and must change with it.
constexpr int kMaxAtlasSide = 4096;

std::vector<std::uint8_t> Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

float Number(const json& j, const std::string& where) {
  if (!j.is_number()) throw std::runtime_error(where + " must be a number");
  return j.get<float>();
}

// One PNG on its way into the atlas. `x` and `y` are the pixel corner with the smallest
// coordinates and mean nothing until the shelf pass has set them.
struct Piece {
  std::string name;
  std::unique_ptr<Texture2D> image;
  int x = 0;
  int y = 0;
};

}  // namespace

std::vector<std::uint8_t> PackAtlas(const fs::path& folder, const std::string& where) {
  json settings = json::object();
  std::vector<Piece> pieces;
  std::vector<fs::path> files;
  // Subfolders and hidden files are skipped. Sorting then fixes the order of the pieces, so the
  // same folder packs the same way on each run.
  for (const auto& e : fs::directory_iterator(folder))
    if (e.is_regular_file() && !e.path().filename().string().starts_with(".")) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  for (const fs::path& f : files) {
    const std::string file = f.filename().string();
    if (file == "atlas.json") {
      const auto text = Read(f);
      try {
        settings = json::parse(text.begin(), text.end());
      } catch (const json::exception& e) {
        throw std::runtime_error(where + "/atlas.json is not JSON: " + e.what());
      }
      if (!settings.is_object()) throw std::runtime_error(where + "/atlas.json must be an object");
      for (const auto& [key, value] : settings.items())
        if (key != "pixelsPerUnit" && key != "padding" && key != "pivot" && key != "borders")
          throw std::runtime_error(where + "/atlas.json: unknown key \"" + key + "\"");
      // The settings file is no sprite and must not reach the PNG test below.
      continue;
    }
    std::string ext = f.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext != ".png") throw std::runtime_error(where + "/" + file + ": an atlas holds only PNG files");
    std::string reason;
    auto image = Texture2D::DecodePng(Read(f), f.stem().string(), &reason);
    if (!image) throw std::runtime_error(where + "/" + file + ": " + reason);
    pieces.push_back({f.stem().string(), std::move(image)});
  }
  if (pieces.empty()) throw std::runtime_error(where + ": an atlas needs at least one PNG file");

  const float ppu = settings.contains("pixelsPerUnit") ? Number(settings["pixelsPerUnit"], where + " pixelsPerUnit")
                                                       : Sprite::kDefaultPixelsPerUnit;
  // The cast drops a fraction before the range is checked, so 2.9 counts as 2.
  const int padding = settings.contains("padding")
                          ? static_cast<int>(Number(settings["padding"], where + " padding"))
                          : 2;
  if (padding < 0 || padding > 64) throw std::runtime_error(where + ": padding must be 0 to 64 pixels");
  Vector2 pivot(0.5f, 0.5f);
  if (settings.contains("pivot")) {
    const auto& p = settings["pivot"];
    if (!p.is_array() || p.size() != 2) throw std::runtime_error(where + ": pivot must be [x, y]");
    pivot = {Number(p[0], where + " pivot"), Number(p[1], where + " pivot")};
  }
  const json borders = settings.value("borders", json::object());
  if (!borders.is_object()) throw std::runtime_error(where + ": borders must be an object keyed by file name");
  for (const auto& item : borders.items()) {
    const std::string& key = item.key();
    // Borders are keyed by the file name without its extension: "home", not "home.png". A key
    // without a matching image stops the build.
    if (std::none_of(pieces.begin(), pieces.end(), [&](const Piece& p) { return p.name == key; }))
      throw std::runtime_error(where + ": borders name \"" + key + "\", which is not a file of the atlas");
  }

  // Shelves: tallest first (then by name), left to right, wrapping at a
  // width that roughly squares the total area.
  std::vector<Piece*> order;
  long area = 0;
  int widest = 0;
  for (Piece& p : pieces) {
    order.push_back(&p);
    // Padding counts towards the area, so the width found below allows for the gaps as well.
    area += static_cast<long>(p.image->width() + padding) * (p.image->height() + padding);
    widest = std::max(widest, p.image->width());
  }
  std::stable_sort(order.begin(), order.end(),
                   [](const Piece* a, const Piece* b) { return a->image->height() > b->image->height(); });
  // Doubles until the widest sprite fits and the square covers the area. Two sprites of 30 by 30
  // with padding 2 need 2 * 32 * 32 = 2048 pixels: 16 and 32 are too small, and 64 is enough. Both
  // then fit on one shelf, at x 0 and 32, and the atlas becomes 64 by 30.
  int width = 16;
  while (width < widest || static_cast<long>(width) * width < area) width *= 2;
  if (width > kMaxAtlasSide) throw std::runtime_error(where + ": the sprites do not fit a 4096-pixel atlas");
  int x = 0, y = 0, shelf = 0;
  for (Piece* p : order) {
    // The width is at least that of the widest sprite, so one that starts a new shelf fits.
    // Padding to the right of the last sprite is not counted, since nothing follows it.
    if (x > 0 && x + p->image->width() > width) {
      x = 0;
      y += shelf + padding;
      shelf = 0;
    }
    p->x = x;
    p->y = y;
    x += p->image->width() + padding;
    // The shelf is as tall as its tallest sprite, and the next one starts above that plus the
    // padding.
    shelf = std::max(shelf, p->image->height());
  }
  // The height ends at the top of the last shelf. Unlike the width it is not rounded up to a power
  // of two.
  const int height = y + shelf;
  if (height > kMaxAtlasSide) throw std::runtime_error(where + ": the sprites do not fit a 4096-pixel atlas");

  Texture2D atlas(width, height, folder.stem().string());
  // Owns the sprites until the atlas is encoded, while `listed` only borrows them. Each sprite is
  // a separate allocation, so the borrowed pointers stay valid as this vector grows.
  std::vector<std::unique_ptr<Sprite>> sprites;
  std::vector<const Sprite*> listed;
  // Runs in file order and not in shelf order, so the sprites are listed by name wherever they
  // were placed.
  for (Piece& p : pieces) {
    for (int py = 0; py < p.image->height(); ++py)
      for (int px = 0; px < p.image->width(); ++px) atlas.SetPixel32(p.x + px, p.y + py, p.image->GetPixel32(px, py));
    std::string reason;
    auto s = Sprite::Create(&atlas,
                            Rect(static_cast<float>(p.x), static_cast<float>(p.y),
                                 static_cast<float>(p.image->width()), static_cast<float>(p.image->height())),
                            pivot, ppu, p.name, &reason);
    if (!s) throw std::runtime_error(where + ": " + reason);
    if (auto b = borders.find(p.name); b != borders.end()) {
      if (!b->is_array() || b->size() != 4) throw std::runtime_error(where + ": border of " + p.name + " must be [l, b, r, t]");
      s->SetBorder(Vector4(Number((*b)[0], where), Number((*b)[1], where), Number((*b)[2], where),
                           Number((*b)[3], where)));
    }
    listed.push_back(s.get());
    sprites.push_back(std::move(s));
  }
  atlas.Apply();
  return SpriteAtlas::Encode(atlas, listed);
}

// Parses only to learn whether it works; the result is dropped and the build packs the original
// bytes.
void CheckTileMap(std::span<const std::uint8_t> data, const std::string& where) {
  std::string error;
  if (!TileMapData::Parse(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()), where, &error))
    throw std::runtime_error(error);
}

}  // namespace vexora::bundletool
