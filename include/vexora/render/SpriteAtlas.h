#pragma once
// Sprites packed into one texture, found by name (asset type
// "SpriteAtlas"). The content build packs a folder of PNG files into one;
// its sprites are named after the files.
//
// Stored form (Encode/Decode): a 4-byte little-endian length, that many
// bytes of JSON {"sprites":[{"name","rect":[x,y,w,h],"pivot":[x,y],
// "pixelsPerUnit","border":[l,b,r,t]}]}, then the texture as PNG.
//
// An atlas refers to its sprites without owning them (a bundle owns those
// it decoded). A name that is not in the atlas is logged once per name and
// reads absent.

#include <cstdint>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vexora/assets/AssetTypeTable.h"
#include "vexora/assets/Sprite.h"
#include "vexora/core/Object.h"
#include "vexora/core/Ref.h"

namespace vexora {

class SpriteAtlas : public Object {
 public:
  static constexpr std::string_view kAssetTypeName = "SpriteAtlas";

  SpriteAtlas(std::string name, const std::vector<Sprite*>& sprites);

  int spriteCount() const { return static_cast<int>(sprites_.size()); }
  Sprite* GetSprite(std::string_view name) const;
  std::vector<Sprite*> GetSprites() const;
  // Whether the sprite is one of this atlas's.
  bool CanBindTo(const Sprite* sprite) const;

  // The stored form of a texture and its sprites (as the content build writes it).
  static std::vector<std::uint8_t> Encode(const Texture2D& texture, const std::vector<const Sprite*>& sprites);
  // The atlas with its texture and sprites as sub-assets; throws
  // std::runtime_error with a one-line reason on bad data.
  static DecodedAsset Decode(const AssetSource& source);

 private:
  std::vector<Ref<Sprite>> sprites_;
  mutable std::set<std::string, std::less<>> missing_logged_;
};

}  // namespace vexora
