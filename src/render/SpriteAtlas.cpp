/*
 * Packs a texture and its sprite descriptions into one byte block, reads such a block back, and
 * looks sprites up by name at run time. Encode and Decode must agree on the layout: a four-byte
 * little-endian header length, a JSON header with the sprite list, then the PNG to the end. Decode
 * throws on bad input and hands back the atlas with the texture and sprites as sub-assets. The
 * atlas itself refers to its sprites through Ref, so the lookups skip entries whose sprite is
 * gone.
 */
#include "vexora/render/SpriteAtlas.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "vexora/core/JsonBounds.h"
#include "vexora/core/Logger.h"

namespace vexora {

namespace {
// Throws with the field's name, so a wrong type in the header is reported as an atlas error.
float Number(const nlohmann::json& j, const char* what) {
  if (!j.is_number()) throw std::runtime_error(std::string("atlas sprite ") + what + " is not a number");
  return j.get<float>();
}
}  // namespace

SpriteAtlas::SpriteAtlas(std::string name, const std::vector<Sprite*>& sprites) : Object(std::move(name)) {
  for (Sprite* s : sprites) sprites_.emplace_back(s);
}

// The first match wins when names repeat. A missing name is logged once per atlas and then returns
// null quietly, so asking for it every frame does not flood the log.
Sprite* SpriteAtlas::GetSprite(std::string_view name) const {
  for (const Ref<Sprite>& s : sprites_)
    if (s && s->name() == name) return s.get();
  if (!missing_logged_.contains(name)) {
    missing_logged_.emplace(name);
    Logger::Error("sprite atlas '" + this->name() + "' has no sprite '" + std::string(name) + "'");
  }
  return nullptr;
}

std::vector<Sprite*> SpriteAtlas::GetSprites() const {
  std::vector<Sprite*> out;
  for (const Ref<Sprite>& s : sprites_)
    if (s) out.push_back(s.get());
  return out;
}

// Compares identity, not names: an equal-named sprite from elsewhere does not match. The test of s
// keeps a null argument from matching an emptied entry.
bool SpriteAtlas::CanBindTo(const Sprite* sprite) const {
  for (const Ref<Sprite>& s : sprites_)
    if (s && s.get() == sprite) return true;
  return false;
}

// The sprites must not be null. Rects and borders are written in the sprites' own units, and their
// textures are not consulted: the caller passes the texture they belong to.
std::vector<std::uint8_t> SpriteAtlas::Encode(const Texture2D& texture, const std::vector<const Sprite*>& sprites) {
  nlohmann::json list = nlohmann::json::array();
  for (const Sprite* s : sprites) {
    const Rect& r = s->rect();
    const Vector4& b = s->border();
    list.push_back({{"name", s->name()},
                    {"rect", {r.x, r.y, r.width, r.height}},
                    {"pivot", {s->pivot().x, s->pivot().y}},
                    {"pixelsPerUnit", s->pixelsPerUnit()},
                    {"border", {b.x, b.y, b.z, b.w}}});
  }
  const std::string header = nlohmann::json{{"sprites", list}}.dump();
  const std::vector<std::uint8_t> png = texture.EncodeToPNG();
  const auto n = static_cast<std::uint32_t>(header.size());
  std::vector<std::uint8_t> out(4 + header.size() + png.size());
  // Low byte first: a 300-byte header is stored as 44, 1, 0, 0, since 300 = 1 * 256 + 44, and the
  // PNG then starts at byte 304.
  for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>((n >> (8 * i)) & 0xff);
  std::copy(header.begin(), header.end(), out.begin() + 4);
  std::copy(png.begin(), png.end(), out.begin() + 4 + static_cast<std::ptrdiff_t>(header.size()));
  return out;
}

DecodedAsset SpriteAtlas::Decode(const AssetSource& source) {
  const auto data = source.data;
  if (data.size() < 4) throw std::runtime_error("sprite atlas is truncated");
  // The top byte is widened to unsigned before the shift, because 128 or more shifted by 24 does
  // not fit a signed int.
  const std::uint32_t n = data[0] | (data[1] << 8) | (data[2] << 16) | (static_cast<std::uint32_t>(data[3]) << 24);
  // Subtracting 4 from the size, known to be at least 4 here, avoids the wrap that 4 + n could
  // have in 32 bits.
  if (n > data.size() - 4) throw std::runtime_error("sprite atlas header runs past its data");
  const std::string_view header(reinterpret_cast<const char*>(data.data()) + 4, n);
  nlohmann::json j;
  try {
    j = ParseJsonBounded<nlohmann::json>(header);
  } catch (const std::exception& e) {
    throw std::runtime_error(std::string("sprite atlas header is not JSON: ") + e.what());
  }
  std::string error;
  auto texture = Texture2D::DecodePng(data.subspan(4 + n), std::string(source.name), &error);
  if (!texture) throw std::runtime_error("sprite atlas texture: " + error);
  if (!j.is_object() || !j.contains("sprites") || !j["sprites"].is_array())
    throw std::runtime_error("sprite atlas header has no sprite list");
  DecodedAsset out;
  std::vector<Sprite*> sprites;
  for (const auto& e : j["sprites"]) {
    if (!e.is_object() || !e.contains("name") || !e["name"].is_string() || !e.contains("rect") ||
        !e["rect"].is_array() || e["rect"].size() != 4)
      throw std::runtime_error("sprite atlas entry needs a name and a rect [x, y, width, height]");
    const auto& r = e["rect"];
    // Pivot, pixelsPerUnit and border are optional: without them a sprite gets a centred pivot,
    // 100 pixels per unit and the border Sprite::Create leaves.
    Vector2 pivot(0.5f, 0.5f);
    if (e.contains("pivot")) {
      if (!e["pivot"].is_array() || e["pivot"].size() != 2) throw std::runtime_error("atlas sprite pivot is not [x, y]");
      pivot = {Number(e["pivot"][0], "pivot"), Number(e["pivot"][1], "pivot")};
    }
    const float ppu = e.contains("pixelsPerUnit") ? Number(e["pixelsPerUnit"], "pixelsPerUnit") : 100.0f;
    auto sprite = Sprite::Create(texture.get(),
                                 Rect(Number(r[0], "rect"), Number(r[1], "rect"), Number(r[2], "rect"),
                                      Number(r[3], "rect")),
                                 pivot, ppu, e["name"].get<std::string>(), &error);
    if (!sprite) throw std::runtime_error(error);
    if (e.contains("border")) {
      const auto& b = e["border"];
      if (!b.is_array() || b.size() != 4) throw std::runtime_error("atlas sprite border is not [l, b, r, t]");
      sprite->SetBorder(Vector4(Number(b[0], "border"), Number(b[1], "border"), Number(b[2], "border"),
                                Number(b[3], "border")));
    }
    // The raw pointer is taken before the move below empties the owner; the sprite itself stays at
    // the same address.
    sprites.push_back(sprite.get());
    out.subAssets.push_back(std::move(sprite));
  }
  out.asset = std::make_unique<SpriteAtlas>(std::string(source.name), sprites);
  // The texture goes first, followed by the sprites in header order. Moving its owner does not
  // move the texture, so the pointer given to the sprites above stays valid.
  out.subAssets.insert(out.subAssets.begin(), std::move(texture));
  return out;
}

}  // namespace vexora
