#include "vexora/launcher/UpdateManifest.h"

#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "vexora/assets/SettingsStore.h"
#include "vexora/core/Logger.h"

namespace vexora {
namespace {

using Json = nlohmann::ordered_json;

// Members are matched by exact name; a null value counts as missing.
const Json* Member(const Json& object, const char* name) {
  auto it = object.find(name);
  if (it == object.end() || it->is_null()) return nullptr;
  return &*it;
}

bool Fail(std::string* error, std::string reason) {
  if (error) *error = std::move(reason);
  return false;
}

// Whole numbers only: a fraction or an exponent form (which the reader
// keeps as a floating-point value) does not fit an integer property.
template <class Int>
bool ReadInteger(const Json& object, const char* name, const std::string& where, Int& out, std::string* error) {
  const Json* value = Member(object, name);
  if (!value) return true;
  bool fits = false;
  if (value->is_number_unsigned()) {
    const auto v = value->get<std::uint64_t>();
    fits = std::in_range<Int>(v);
    if (fits) out = static_cast<Int>(v);
  } else if (value->is_number_integer()) {
    const auto v = value->get<std::int64_t>();
    fits = std::in_range<Int>(v);
    if (fits) out = static_cast<Int>(v);
  }
  if (!fits) return Fail(error, where + "\"" + name + "\" is not an integer in the range of its property");
  return true;
}

bool ReadText(const Json& object, const char* name, const std::string& where, std::string& out, std::string* error) {
  const Json* value = Member(object, name);
  if (!value) return true;
  if (!value->is_string()) return Fail(error, where + "\"" + name + "\" is not a string");
  out = value->get<std::string>();
  return true;
}

bool ReadItem(const Json& value, const std::string& key, UpdateItem& item, std::string* error) {
  const std::string where = "item \"" + key + "\": ";
  if (!value.is_object()) return Fail(error, where + "not an object");
  return ReadText(value, "Name", where, item.Name, error) && ReadText(value, "Hash", where, item.Hash, error) &&
         ReadInteger(value, "CRC", where, item.CRC, error) && ReadInteger(value, "Size", where, item.Size, error);
}

}  // namespace

UpdateManifest::ItemMap::ItemMap(std::initializer_list<value_type> entries) {
  for (const auto& [name, item] : entries) insert_or_assign(name, item);
}

const UpdateItem* UpdateManifest::ItemMap::find(std::string_view name) const {
  for (const auto& entry : entries_)
    if (entry.first == name) return &entry.second;
  return nullptr;
}

UpdateItem* UpdateManifest::ItemMap::find(std::string_view name) {
  return const_cast<UpdateItem*>(static_cast<const ItemMap&>(*this).find(name));
}

bool UpdateManifest::ItemMap::insert_or_assign(std::string name, UpdateItem item) {
  if (UpdateItem* existing = find(name)) {
    *existing = std::move(item);
    return false;
  }
  entries_.emplace_back(std::move(name), std::move(item));
  return true;
}

std::optional<UpdateManifest> UpdateManifest::FromJson(std::string_view text, std::string* error) {
  Json root;
  try {
    root = Json::parse(text.begin(), text.end());
  } catch (const Json::exception& e) {
    Fail(error, e.what());
    return std::nullopt;
  }
  if (!root.is_object()) {
    Fail(error, "the manifest is not a JSON object");
    return std::nullopt;
  }

  UpdateManifest manifest;
  if (!ReadInteger(root, "Version", "", manifest.Version, error)) return std::nullopt;
  manifest.Items.emplace();
  if (const Json* items = Member(root, "Items")) {
    if (!items->is_object()) {
      Fail(error, "\"Items\" is not an object");
      return std::nullopt;
    }
    // The reader keeps the members in text order; a repeated name keeps its
    // first place and its last value.
    for (const auto& [key, value] : items->items()) {
      UpdateItem item;
      if (!ReadItem(value, key, item, error)) return std::nullopt;
      manifest.Items->insert_or_assign(key, std::move(item));
    }
  }
  return manifest;
}

std::string UpdateManifest::ToJson() const {
  Json items = Json::object();
  if (Items) {
    for (const auto& [name, item] : *Items) {
      Json entry = Json::object();
      entry["Name"] = item.Name;
      entry["Hash"] = item.Hash;
      entry["CRC"] = item.CRC;
      entry["Size"] = item.Size;
      items[name] = std::move(entry);
    }
  }
  Json root = Json::object();
  root["Version"] = Version;
  root["Items"] = std::move(items);
  try {
    return root.dump();
  } catch (const Json::exception& e) {
    Logger::Error(std::string("UpdateManifest cannot be written: ") + e.what());
    return {};
  }
}

std::optional<UpdateManifest> UpdateManifest::LoadCached(const SettingsStore& store) {
  const std::string text = store.GetString(CacheKey, "");
  if (text.empty()) return std::nullopt;
  auto manifest = FromJson(text);
  if (!manifest) Logger::Error(text);
  return manifest;
}

bool UpdateManifest::StoreCached(SettingsStore& store, const UpdateManifest& manifest) {
  const std::string text = manifest.ToJson();
  if (text.empty()) return false;
  return store.SetString(CacheKey, text);
}

bool UpdateManifest::ClearCached(SettingsStore& store) { return store.SetString(CacheKey, ""); }

}  // namespace vexora
