#include "vexora/launcher/UpdateManifest.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "vexora/assets/SettingsStore.h"
#include "vexora/core/JsonBounds.h"
#include "vexora/core/Logger.h"

namespace vexora {
namespace {

// Read into std::map objects (see ItemOrderScan for the order of items).
using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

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
bool ReadInteger(const Json& object, const char* name, const std::string& where, Int& out, std::string* error,
                 Int minimum = std::numeric_limits<Int>::min()) {
  const Json* value = Member(object, name);
  if (!value) return true;
  bool fits = false;
  if (value->is_number_unsigned()) {
    const auto v = value->get<std::uint64_t>();
    fits = std::in_range<Int>(v) && static_cast<Int>(v) >= minimum;
    if (fits) out = static_cast<Int>(v);
  } else if (value->is_number_integer()) {
    const auto v = value->get<std::int64_t>();
    fits = std::in_range<Int>(v) && static_cast<Int>(v) >= minimum;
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
         ReadInteger(value, "CRC", where, item.CRC, error) &&
         ReadInteger<std::int64_t>(value, "Size", where, item.Size, error, 0);
}

// The member names of the root's "Items" object in text order, repeats
// included (of a repeated "Items", the last). A second, allocation-light
// pass over a text that has already parsed: std::map objects keep no order,
// and ordered_json, which does, finds keys by a linear scan, which makes a
// large "Items" object quadratic to read.
class ItemOrderScan {
 public:
  using number_integer_t = Json::number_integer_t;
  using number_unsigned_t = Json::number_unsigned_t;
  using number_float_t = Json::number_float_t;
  using string_t = Json::string_t;
  using binary_t = Json::binary_t;

  std::vector<std::string> order;

  bool null() { return true; }
  bool boolean(bool) { return true; }
  bool number_integer(number_integer_t) { return true; }
  bool number_unsigned(number_unsigned_t) { return true; }
  bool number_float(number_float_t, const string_t&) { return true; }
  bool string(string_t&) { return true; }
  bool binary(binary_t&) { return true; }
  bool start_object(std::size_t) {
    ++depth_;
    return true;
  }
  bool end_object() {
    --depth_;
    return true;
  }
  bool start_array(std::size_t) {
    ++depth_;
    return true;
  }
  bool end_array() {
    --depth_;
    return true;
  }
  bool key(string_t& name) {
    if (depth_ == 1) {
      inItems_ = name == "Items";
      if (inItems_) order.clear();
    } else if (depth_ == 2 && inItems_) {
      order.push_back(name);
    }
    return true;
  }
  // Not reached: the text has parsed once already.
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

 private:
  int depth_ = 0;
  bool inItems_ = false;
};

std::vector<std::string> ItemOrder(std::string_view text) {
  ItemOrderScan scan;
  Json::sax_parse(text.begin(), text.end(), &scan);
  return std::move(scan.order);
}

}  // namespace

UpdateManifest::ItemMap::ItemMap(std::initializer_list<value_type> entries) {
  for (const auto& [name, item] : entries) insert_or_assign(name, item);
}

const UpdateItem* UpdateManifest::ItemMap::find(std::string_view name) const {
  auto it = index_.find(name);
  return it == index_.end() ? nullptr : &entries_[it->second].second;
}

UpdateItem* UpdateManifest::ItemMap::find(std::string_view name) {
  return const_cast<UpdateItem*>(static_cast<const ItemMap&>(*this).find(name));
}

bool UpdateManifest::ItemMap::insert_or_assign(std::string name, UpdateItem item) {
  auto [it, fresh] = index_.try_emplace(name, entries_.size());
  if (!fresh) {
    entries_[it->second].second = std::move(item);
    return false;
  }
  entries_.emplace_back(std::move(name), std::move(item));
  return true;
}

std::optional<UpdateManifest> UpdateManifest::FromJson(std::string_view text, std::string* error) {
  Json root;
  std::vector<std::string> order;
  try {
    root = ParseJsonBounded<Json>(text);
    order = ItemOrder(text);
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
    // A repeated name keeps its first place and its last value (the
    // reader keeps the last).
    manifest.Items->reserve(order.size());
    for (const std::string& key : order) {
      auto value = items->find(key);
      if (value == items->end() || manifest.Items->contains(key)) continue;
      UpdateItem item;
      if (!ReadItem(*value, key, item, error)) return std::nullopt;
      manifest.Items->insert_or_assign(key, std::move(item));
    }
  }
  return manifest;
}

std::string UpdateManifest::ToJson() const {
  // Written piece by piece: one ordered_json object per entry keeps the
  // key order without the quadratic cost of one large ordered object.
  try {
    std::string text = "{\"Version\":" + std::to_string(Version) + ",\"Items\":{";
    bool first = true;
    if (Items) {
      for (const auto& [name, item] : *Items) {
        OrderedJson entry = OrderedJson::object();
        entry["Name"] = item.Name;
        entry["Hash"] = item.Hash;
        entry["CRC"] = item.CRC;
        entry["Size"] = item.Size;
        if (!first) text += ',';
        first = false;
        text += OrderedJson(name).dump();
        text += ':';
        text += entry.dump();
      }
    }
    text += "}}";
    return text;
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
