#pragma once
// The manifest of one content version: its version number and one entry per
// bundle, in the order of the stored text (which is the order in which the
// loading queues load and count the bundles).
//
// Stored form: one compact JSON object, keys in this order:
//   {"Version":7,"Items":{"prefab_p":{"Name":"prefab_p","Hash":"…","CRC":1,"Size":2},…}}
// Reading maps members by exact name; missing members (and members whose
// value is null) keep their defaults, unknown members are ignored. Anything
// else that does not fit the records (not an object, a text where a number
// belongs, a number out of the range of its property or with a fraction, a
// negative Size, an entry that is not an object, nesting deeper than
// kMaxJsonDepth) makes the text not a manifest.
//
// The cached manifest (the last one whose bundles were all loaded) is kept
// in the settings store under CacheKey; the empty text there means none.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "vexora/launcher/UpdateItem.h"

namespace vexora {

class SettingsStore;

class UpdateManifest {
 public:
  // Entries by bundle name, kept in insertion order, with a hash index:
  // lookups and insertions take constant time, so manifests of 100,000
  // bundles read and compare in linear time.
  class ItemMap {
   public:
    using value_type = std::pair<std::string, UpdateItem>;
    using const_iterator = std::vector<value_type>::const_iterator;

    ItemMap() = default;
    // Later duplicates of a name replace the earlier value in its place.
    ItemMap(std::initializer_list<value_type> entries);

    std::size_t size() const { return entries_.size(); }
    void reserve(std::size_t count) {
      entries_.reserve(count);
      index_.reserve(count);
    }
    bool empty() const { return entries_.empty(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

    // Absent when no entry has that name. The pointer is invalidated by the
    // next insertion.
    const UpdateItem* find(std::string_view name) const;
    UpdateItem* find(std::string_view name);
    bool contains(std::string_view name) const { return find(name) != nullptr; }

    // Replaces the value of an existing name in its place, or appends a new
    // entry. Returns whether an entry was appended.
    bool insert_or_assign(std::string name, UpdateItem item);

    // Equal when the same entries stand in the same order.
    bool operator==(const ItemMap& other) const { return entries_ == other.entries_; }

   private:
    struct NameHash {
      using is_transparent = void;
      std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    std::vector<value_type> entries_;
    // Name -> position in entries_.
    std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>> index_;
  };

  static constexpr std::string_view CacheKey = "Version";

  // Higher is newer; manifests are compared by this alone.
  std::int32_t Version = 0;
  // Absent on a freshly made manifest; always present on one read from text
  // (empty when the text has no "Items").
  std::optional<ItemMap> Items;

  // Absent when the text is not a manifest; `error`, when given, then
  // receives the reason. Never throws, never logs.
  static std::optional<UpdateManifest> FromJson(std::string_view text, std::string* error = nullptr);

  // The stored form. A manifest without a map is written with an empty
  // "Items" object. Texts that are not valid UTF-8 cannot be written: the
  // reason is logged as an error and the result is the empty text, which
  // stored under CacheKey means "no cached manifest".
  std::string ToJson() const;

  // The cached manifest of `store`: absent when the text under CacheKey is
  // empty or missing, and when it is not a manifest (then the text is
  // written to the error log, so a damaged cache reads as no cache).
  static std::optional<UpdateManifest> LoadCached(const SettingsStore& store);
  // Writes `manifest` under CacheKey; true once it is durable. A manifest
  // that cannot be written leaves the store as it was and gives false.
  static bool StoreCached(SettingsStore& store, const UpdateManifest& manifest);
  // Writes the empty text under CacheKey; true once it is durable.
  static bool ClearCached(SettingsStore& store);

  bool operator==(const UpdateManifest&) const = default;
};

}  // namespace vexora
