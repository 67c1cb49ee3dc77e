/*
 * Turns a source's bytes into an asset by running the decoder registered under the source's type
 * name. One process-wide table, filled with the built-in decoders on first use, holds them behind
 * a mutex. Decode copies the decoder out under the lock and runs it unlocked. A std::exception
 * thrown by a decoder reaches the caller as a std::runtime_error.
 */
#include "vexora/assets/AssetTypeTable.h"

#include <nlohmann/json.hpp>

#include <map>
#include <mutex>
#include <stdexcept>
#include <utility>

#include "vexora/assets/AssetBundleManifest.h"
#include "vexora/assets/Sprite.h"
#include "vexora/assets/TextAsset.h"
#include "vexora/assets/Texture2D.h"
#include "vexora/core/JsonBounds.h"
#include "vexora/core/Template.h"

namespace vexora {
namespace {

std::string_view AsText(std::span<const std::uint8_t> data) {
  return {reinterpret_cast<const char*>(data.data()), data.size()};
}

float Number(const nlohmann::json& value, const char* what) {
  // is_number() is false for strings and booleans, so those are refused with the field's name
  // instead of being converted or reported as a bare JSON type error.
  if (!value.is_number()) throw std::runtime_error(std::string(what) + " is not a number");
  return value.get<float>();
}

DecodedAsset DecodeText(const AssetSource& s) {
  DecodedAsset out;
  out.asset = std::make_unique<TextAsset>(std::vector<std::uint8_t>(s.data.begin(), s.data.end()), std::string(s.name));
  return out;
}

// Sub-assets: [{"type":"Sprite","name":...,"rect":[x,y,w,h],"pivot":[x,y],"pixelsPerUnit":n}]
DecodedAsset DecodeTexture(const AssetSource& s) {
  std::string error;
  auto texture = Texture2D::DecodePng(s.data, std::string(s.name), &error);
  if (!texture) throw std::runtime_error(error);
  // Declared after texture, so if a later sub-asset throws, the sprites made so far are destroyed
  // before the texture they were created from.
  DecodedAsset out;
  auto record = ParseJsonBounded<nlohmann::json>(s.record);
  if (auto it = record.find("subAssets"); it != record.end()) {
    for (const auto& sub : *it) {
      std::string type = sub.value("type", "");
      if (type != Sprite::kAssetTypeName) throw std::runtime_error("a texture cannot hold a '" + type + "'");
      const auto& r = sub.at("rect");
      if (!r.is_array() || r.size() != 4) throw std::runtime_error("sprite rect is not [x, y, width, height]");
      Rect rect(Number(r[0], "rect x"), Number(r[1], "rect y"), Number(r[2], "rect width"), Number(r[3], "rect height"));
      Vector2 pivot(0.5f, 0.5f);
      if (auto p = sub.find("pivot"); p != sub.end()) {
        if (!p->is_array() || p->size() != 2) throw std::runtime_error("sprite pivot is not [x, y]");
        pivot = {Number((*p)[0], "pivot x"), Number((*p)[1], "pivot y")};
      }
      float ppu = Sprite::kDefaultPixelsPerUnit;
      if (auto p = sub.find("pixelsPerUnit"); p != sub.end()) ppu = Number(*p, "pixelsPerUnit");
      auto sprite = Sprite::Create(texture.get(), rect, pivot, ppu, sub.at("name").get<std::string>(), &error);
      if (!sprite) throw std::runtime_error(error);
      out.subAssets.push_back(std::move(sprite));
    }
  }
  // Moved only after the loop, because each Sprite::Create call needs texture; handing over
  // ownership does not change the address the sprites were given.
  out.asset = std::move(texture);
  return out;
}

DecodedAsset DecodeTemplate(const AssetSource& s) {
  DecodedAsset out;
  out.asset = Template::Parse(AsText(s.data), std::string(s.name));
  return out;
}

DecodedAsset DecodeManifest(const AssetSource& s) {
  std::string error;
  auto manifest = AssetBundleManifest::FromJson(AsText(s.data), &error);
  if (!manifest) throw std::runtime_error(error);
  DecodedAsset out;
  out.asset = std::move(manifest);
  return out;
}

struct Table {
  std::mutex mutex;
  // std::less<> lets find() take a string_view without building a std::string.
  std::map<std::string, AssetTypeTable::Decoder, std::less<>> decoders;

  Table() {
    decoders.emplace(TextAsset::kAssetTypeName, DecodeText);
    decoders.emplace(Texture2D::kAssetTypeName, DecodeTexture);
    decoders.emplace("Template", DecodeTemplate);
    decoders.emplace(AssetBundleManifest::kAssetTypeName, DecodeManifest);
  }
};

Table& TheTable() {
  // Built on the first call, which the language makes thread-safe, so Register also works from
  // static initialisers in other files.
  static Table table;
  return table;
}

}  // namespace

void AssetTypeTable::Register(std::string type, Decoder decoder) {
  Table& t = TheTable();
  std::lock_guard lock(t.mutex);
  // A second registration of the same type replaces the first, built-in decoders included.
  t.decoders.insert_or_assign(std::move(type), std::move(decoder));
}

bool AssetTypeTable::IsRegistered(std::string_view type) {
  Table& t = TheTable();
  std::lock_guard lock(t.mutex);
  return t.decoders.find(type) != t.decoders.end();
}

DecodedAsset AssetTypeTable::Decode(const AssetSource& source) {
  Decoder decoder;
  {
    Table& t = TheTable();
    std::lock_guard lock(t.mutex);
    auto it = t.decoders.find(source.type);
    if (it == t.decoders.end()) throw std::runtime_error("unknown asset type '" + std::string(source.type) + "'");
    // A copy, so the decoder runs unlocked: it may itself call Register or IsRegistered without
    // deadlocking on this non-recursive mutex.
    decoder = it->second;
  }
  DecodedAsset out;
  try {
    out = decoder(source);
  } catch (const std::runtime_error&) {
    throw;
  } catch (const std::exception& e) {
    // JSON errors are not runtime_errors; callers catch only those.
    throw std::runtime_error(e.what());
  }
  // Stops a decoder that returned normally but without an asset, so callers get a non-null asset
  // or an exception.
  if (!out.asset) throw std::runtime_error("the decoder of type '" + std::string(source.type) + "' gave nothing");
  return out;
}

}  // namespace vexora
