#pragma once
// The asset types that bundles can hold, by the type name written in a
// bundle's index: how the stored bytes of an asset become objects. The
// built-in types are TextAsset, Texture2D (with Sprite sub-assets),
// Template and AssetBundleManifest; other modules add theirs (audio clips,
// skeleton data) with Register before loading bundles that hold them.
//
// A bundle may list a type that is not registered: it still loads, and that
// asset is logged as an error and read as absent until its type is known.
//
// Thread-safe; registration normally happens once at start-up.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vexora/core/Object.h"

namespace vexora {

// One asset as a bundle stores it, handed to a decoder. Views are valid for
// the call only.
struct AssetSource {
  std::string_view path;    // the lower-case path inside the bundle
  std::string_view name;    // the asset's own name (file name as authored)
  std::string_view type;    // type name from the index
  std::span<const std::uint8_t> data;
  // The asset's whole index record as compact JSON (path, name, type,
  // subAssets and any type-specific members).
  std::string_view record;
};

struct DecodedAsset {
  std::unique_ptr<Object> asset;
  // Objects inside the asset, in index order (the sprites of a texture).
  std::vector<std::unique_ptr<Object>> subAssets;
};

class AssetTypeTable {
 public:
  // Throws std::runtime_error with a one-line reason on bad data.
  using Decoder = std::function<DecodedAsset(const AssetSource&)>;

  // Adds or replaces the decoder of a type name.
  static void Register(std::string type, Decoder decoder);
  static bool IsRegistered(std::string_view type);
  // Decodes with the registered decoder; throws std::runtime_error for an
  // unknown type or bad data.
  static DecodedAsset Decode(const AssetSource& source);
};

}  // namespace vexora
