/*
 * Collects assets and packs them into a bundle: a zip whose first entry is a JSON index, followed
 * by one entry per asset. The typed add methods check their own kind of data and then go through
 * Add, which checks the path and brings it to lower case. The first refusal is remembered and
 * makes Build fail, so a caller may add everything and look only at the final result. Build leaves
 * the builder unchanged and can be called again.
 */
#include "vexora/assets/AssetBundleBuilder.h"

#include <nlohmann/json.hpp>

#include <utility>

#include "assets/detail/AsciiCase.h"
#include "assets/detail/ZipWriter.h"
#include "vexora/assets/AssetBundle.h"
#include "vexora/assets/AssetBundleManifest.h"
#include "vexora/assets/Sprite.h"
#include "vexora/assets/TextAsset.h"
#include "vexora/assets/Texture2D.h"
#include "vexora/core/Template.h"

namespace vexora {
namespace {

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

}  // namespace

AssetBundleBuilder::AssetBundleBuilder(std::string bundleName) : bundleName_(std::move(bundleName)) {}

bool AssetBundleBuilder::IsValidAssetPath(std::string_view path, std::string* error) {
  auto refuse = [&](std::string reason) {
    if (error) *error = "asset path '" + std::string(path) + "' " + std::move(reason);
    return false;
  };
  if (path.empty()) return refuse("is empty");
  // Compared in lower case because Add stores paths that way; a path differing only in case would
  // land on the index entry.
  if (detail::AsciiLower(path) == AssetBundle::kIndexEntry) return refuse("is reserved for the bundle index");
  for (unsigned char c : path) {
    if (c < 0x20 || c == 0x7f) return refuse("holds a control character");
    if (c == '\\') return refuse("holds a backslash");
  }
  // Checks the text between slashes piece by piece. "/a", "a//b" and "a/" are refused because
  // their first, middle or last segment is empty.
  std::size_t start = 0;
  while (true) {
    std::size_t end = path.find('/', start);
    std::string_view segment = path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (segment.empty()) return refuse("has an empty segment");
    if (segment == "." || segment == "..") return refuse("has a '" + std::string(segment) + "' segment");
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return true;
}

// Keeps the first reason and drops later ones. It returns false so that callers can refuse and
// return in one statement.
bool AssetBundleBuilder::Refuse(std::string reason) {
  if (error_.empty()) error_ = std::move(reason);
  return false;
}

bool AssetBundleBuilder::Add(Asset asset) {
  std::string reason;
  if (!IsValidAssetPath(asset.path, &reason)) return Refuse(reason);
  // Done before the search for duplicates, so "UI/A.png" and "ui/a.png" count as the same path.
  // The reader also refuses paths that are not in lower case.
  asset.path = detail::AsciiLower(asset.path);
  for (const Asset& a : assets_)
    if (a.path == asset.path) return Refuse("asset path '" + asset.path + "' is used twice");
  // An empty name becomes the last path segment, the same rule the reader uses when an index
  // record has no name.
  if (asset.name.empty()) asset.name = asset.path.substr(asset.path.rfind('/') + 1);
  assets_.push_back(std::move(asset));
  return true;
}

bool AssetBundleBuilder::AddTextAsset(std::string_view path, std::string name, std::span<const std::uint8_t> bytes) {
  // The empty braces are the sprite list, and the final true asks for the entry to be compressed.
  return Add({std::string(path), std::move(name), std::string(TextAsset::kAssetTypeName), {bytes.begin(), bytes.end()}, {}, true});
}

bool AssetBundleBuilder::AddTextAsset(std::string_view path, std::string name, std::string_view text) {
  // The temporary from Bytes lives until the end of the full expression, and the called overload
  // has copied it by then.
  return AddTextAsset(path, std::move(name), std::span<const std::uint8_t>(Bytes(text)));
}

bool AssetBundleBuilder::AddTexture(std::string_view path, std::string name, std::span<const std::uint8_t> png,
                                    std::vector<SpriteSlice> sprites) {
  std::string reason;
  // Decoded only as a check and to test the slices against; the bundle stores the PNG bytes as
  // given.
  auto texture = Texture2D::DecodePng(png, name, &reason);
  if (!texture) return Refuse("texture '" + std::string(path) + "': " + reason);
  for (const SpriteSlice& s : sprites) {
    if (s.name.empty()) return Refuse("texture '" + std::string(path) + "': a sprite has no name");
    // The sprite is dropped at once. Creating it shows that the slice fits the texture, while
    // Build writes just the slice's values to the index.
    if (!Sprite::Create(texture.get(), s.rect, s.pivot, s.pixelsPerUnit, s.name, &reason))
      return Refuse("texture '" + std::string(path) + "': " + reason);
  }
  // PNG data is compressed already.
  return Add({std::string(path), std::move(name), std::string(Texture2D::kAssetTypeName), {png.begin(), png.end()},
              std::move(sprites), false});
}

bool AssetBundleBuilder::AddTemplate(std::string_view path, std::string name, std::string_view json) {
  try {
    // The parse result is not used. It makes a broken template fail here, where its path can be
    // named, and the text is stored unchanged.
    Template::Parse(json, name);
  } catch (const std::exception& e) {
    return Refuse("template '" + std::string(path) + "': " + e.what());
  }
  return Add({std::string(path), std::move(name), "Template", Bytes(json), {}, true});
}

bool AssetBundleBuilder::AddManifest(std::string_view path, const AssetBundleManifest& manifest) {
  return Add({std::string(path), std::string(AssetBundleManifest::kAssetName),
              std::string(AssetBundleManifest::kAssetTypeName), Bytes(manifest.ToJson()), {}, true});
}

bool AssetBundleBuilder::AddAsset(std::string_view path, std::string name, std::string type,
                                  std::span<const std::uint8_t> data) {
  // The reader refuses a record without a type. The data is not checked, since its format is
  // unknown here.
  if (type.empty()) return Refuse("asset '" + std::string(path) + "' has no type");
  return Add({std::string(path), std::move(name), std::move(type), {data.begin(), data.end()}, {}, true});
}

std::optional<std::vector<std::uint8_t>> AssetBundleBuilder::Build(std::string* error) const {
  auto fail = [&](std::string text) -> std::optional<std::vector<std::uint8_t>> {
    if (error) *error = std::move(text);
    return std::nullopt;
  };
  if (!error_.empty()) return fail(error_);
  if (bundleName_.empty()) return fail("a bundle needs a name");

  // Ordered JSON keeps keys in the order they are added, so the same assets added in the same
  // order give the same index text.
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const Asset& a : assets_) {
    nlohmann::ordered_json record;
    record["path"] = a.path;
    record["name"] = a.name;
    record["type"] = a.type;
    if (!a.sprites.empty()) {
      nlohmann::ordered_json subs = nlohmann::ordered_json::array();
      for (const SpriteSlice& s : a.sprites) {
        subs.push_back({{"type", Sprite::kAssetTypeName},
                        {"name", s.name},
                        {"rect", {s.rect.x, s.rect.y, s.rect.width, s.rect.height}},
                        {"pivot", {s.pivot.x, s.pivot.y}},
                        {"pixelsPerUnit", s.pixelsPerUnit}});
      }
      record["subAssets"] = std::move(subs);
    }
    list.push_back(std::move(record));
  }
  nlohmann::ordered_json index;
  // Has to equal the reader's kIndexFormat, which refuses other numbers.
  index["format"] = 1;
  index["bundle"] = bundleName_;
  index["assets"] = std::move(list);
  std::string indexText;
  try {
    // dump throws on text that is not UTF-8. Nothing checks this earlier, so such a name or path
    // first shows up here.
    indexText = index.dump();
  } catch (const nlohmann::json::exception& e) {
    return fail("bundle '" + bundleName_ + "': a name or path is not valid UTF-8 (" + e.what() + ")");
  }

  std::vector<detail::ZipEntry> entries;
  // One more than the assets, for the index.
  entries.reserve(assets_.size() + 1);
  entries.push_back({std::string(AssetBundle::kIndexEntry), Bytes(indexText), true});
  for (const Asset& a : assets_) entries.push_back({a.path, a.data, a.compress});
  std::string reason;
  auto bytes = detail::WriteZip(entries, &reason);
  if (!bytes) return fail("bundle '" + bundleName_ + "': " + reason);
  return bytes;
}

}  // namespace vexora
