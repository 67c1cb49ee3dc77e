#pragma once
// Writes bundles in the form AssetBundle reads: one ZIP entry per asset,
// named by its lower-case path, and the index entry listing the assets in
// the order they were added. The output is reproducible: the same calls give
// the same bytes (fixed time stamps and attributes, no other variable data).
//
// Each Add checks its input and returns false with the reason in error()
// when it is refused: an unsafe or reserved path, a path used twice
// (regardless of letter case), a PNG that does not decode, a sprite outside
// its texture, a template that does not parse. The first refusal sticks:
// Build() then fails with it.
//
// A path is made of "/"-separated segments, none empty, "." or "..", and
// without "\" or control characters; "index.json" is reserved.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vexora/core/Rect.h"
#include "vexora/core/Vector2.h"

namespace vexora {

class AssetBundleManifest;

class AssetBundleBuilder {
 public:
  struct SpriteSlice {
    std::string name;
    Rect rect;  // texture pixels, origin bottom-left
    Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.0f;
  };

  explicit AssetBundleBuilder(std::string bundleName);

  const std::string& bundleName() const { return bundleName_; }
  const std::string& error() const { return error_; }

  // `name` is the asset's own name (the file name as authored, e.g.
  // "Canvas"); when empty it is the last segment of the path.
  bool AddTextAsset(std::string_view path, std::string name, std::span<const std::uint8_t> bytes);
  bool AddTextAsset(std::string_view path, std::string name, std::string_view text);
  bool AddTexture(std::string_view path, std::string name, std::span<const std::uint8_t> png,
                  std::vector<SpriteSlice> sprites = {});
  bool AddTemplate(std::string_view path, std::string name, std::string_view json);
  bool AddManifest(std::string_view path, const AssetBundleManifest& manifest);
  // Any registered asset type, stored as given without checking its data.
  bool AddAsset(std::string_view path, std::string name, std::string type, std::span<const std::uint8_t> data);

  // The bundle file, or absent with the reason in *error.
  std::optional<std::vector<std::uint8_t>> Build(std::string* error = nullptr) const;

  // Whether `path` may name an asset (see above); the reason in *error.
  static bool IsValidAssetPath(std::string_view path, std::string* error = nullptr);

 private:
  struct Asset {
    std::string path;
    std::string name;
    std::string type;
    std::vector<std::uint8_t> data;
    std::vector<SpriteSlice> sprites;
    bool compress = true;
  };
  bool Add(Asset asset);
  bool Refuse(std::string reason);

  std::string bundleName_;
  std::vector<Asset> assets_;
  std::string error_;
};

}  // namespace vexora
