/*
 * Records for each bundle of a build its hash, its direct dependencies and its full dependency
 * list, sorted by name so that Find can use a binary search. Create works out the full lists from
 * the direct ones and refuses unknown names and cycles, while FromJson takes both lists as
 * written. ToJson writes the form that FromJson reads. Queries about an unknown bundle return
 * empty or default values.
 */
#include "vexora/assets/AssetBundleManifest.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <utility>

#include "vexora/core/JsonBounds.h"

namespace vexora {
namespace {

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

}  // namespace

AssetBundleManifest::AssetBundleManifest(std::vector<Entry> entries)
    : Object(std::string(kAssetName)), entries_(std::move(entries)) {}

std::unique_ptr<AssetBundleManifest> AssetBundleManifest::Create(std::vector<BundleInfo> bundles,
                                                                 std::string* error) {
  // Sorting comes first because the positions used by `index`, `entries`, `marks` and `path` below
  // are those in the sorted list.
  std::sort(bundles.begin(), bundles.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  std::map<std::string, std::size_t, std::less<>> index;
  for (std::size_t i = 0; i < bundles.size(); ++i) {
    if (!index.emplace(bundles[i].name, i).second) {
      SetError(error, "bundle '" + bundles[i].name + "' is listed twice");
      return nullptr;
    }
  }
  for (auto& b : bundles) {
    // Makes the result independent of the order given and of repeats: {b, a, b} becomes {a, b}.
    std::sort(b.dependencies.begin(), b.dependencies.end());
    b.dependencies.erase(std::unique(b.dependencies.begin(), b.dependencies.end()), b.dependencies.end());
    for (const auto& d : b.dependencies) {
      // Once this check has passed, the walk below can use the result of index.find without
      // testing it.
      if (!index.contains(d)) {
        SetError(error, "bundle '" + b.name + "' depends on '" + d + "', which is not a bundle of this build");
        return nullptr;
      }
    }
  }

  // Depth-first post-order from each bundle; a bundle met again while it is
  // still on the path closes a cycle.
  enum class Mark { None, OnPath, Done };
  std::vector<Entry> entries(bundles.size());
  std::string cycle;
  for (std::size_t root = 0; root < bundles.size() && cycle.empty(); ++root) {
    // Marks start afresh for each root, because a bundle finished for one root must still be
    // listed for the next.
    std::vector<Mark> marks(bundles.size(), Mark::None);
    std::vector<std::size_t> path;
    std::vector<std::string>& order = entries[root].all;
    // The lambda receives itself as `self` so that it can recurse, and returns false once a cycle
    // is found. Each bundle is added after its own dependencies: if a needs b and c, and b needs
    // c, the list for a is c, b.
    auto visit = [&](auto&& self, std::size_t i) -> bool {
      marks[i] = Mark::OnPath;
      path.push_back(i);
      for (const auto& d : bundles[i].dependencies) {
        std::size_t j = index.find(d)->second;
        if (marks[j] == Mark::OnPath) {
          // Cuts off the part of the path that leads into the cycle. With the path a, b, c and c
          // depending on b, the text reads "b -> c -> b".
          auto start = std::find(path.begin(), path.end(), j);
          for (auto it = start; it != path.end(); ++it) cycle += bundles[*it].name + " -> ";
          cycle += bundles[j].name;
          return false;
        }
        // A dependency marked Done is already in the list, so it is neither walked nor listed
        // again.
        if (marks[j] == Mark::None && !self(self, j)) return false;
      }
      path.pop_back();
      marks[i] = Mark::Done;
      if (i != root) order.push_back(bundles[i].name);
      return true;
    };
    // The result can be ignored: a cycle leaves its text in `cycle`, which also ends the loop.
    visit(visit, root);
  }
  if (!cycle.empty()) {
    SetError(error, "dependency cycle: " + cycle);
    return nullptr;
  }
  // Names and dependencies are moved out only now, because the walks for all roots read them.
  for (std::size_t i = 0; i < bundles.size(); ++i) {
    entries[i].name = std::move(bundles[i].name);
    entries[i].hash = bundles[i].hash;
    entries[i].direct = std::move(bundles[i].dependencies);
  }
  return std::unique_ptr<AssetBundleManifest>(new AssetBundleManifest(std::move(entries)));
}

std::unique_ptr<AssetBundleManifest> AssetBundleManifest::FromJson(std::string_view json, std::string* error) {
  try {
    // A missing key or a value of the wrong type throws, and the catch below turns it into an
    // error text and nullptr. Only the dependency lists may be absent, and then count as empty.
    auto doc = ParseJsonBounded<nlohmann::json>(json);
    const auto& list = doc.at("bundles");
    if (!list.is_array()) throw std::runtime_error("\"bundles\" is not an array");
    std::vector<Entry> entries;
    for (const auto& item : list) {
      Entry e;
      e.name = item.at("name").get<std::string>();
      auto hash = Hash128::TryParse(item.at("hash").get<std::string>());
      if (!hash) throw std::runtime_error("bundle '" + e.name + "' has a hash that is not 32 hex digits");
      e.hash = *hash;
      e.direct = item.value("dependencies", std::vector<std::string>{});
      e.all = item.value("allDependencies", std::vector<std::string>{});
      entries.push_back(std::move(e));
    }
    // The text may list bundles in any order, but Find needs them sorted. Sorting also puts equal
    // names side by side, so comparing neighbours finds each duplicate.
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    for (std::size_t i = 1; i < entries.size(); ++i)
      if (entries[i].name == entries[i - 1].name)
        throw std::runtime_error("bundle '" + entries[i].name + "' is listed twice");
    return std::unique_ptr<AssetBundleManifest>(new AssetBundleManifest(std::move(entries)));
  } catch (const std::exception& e) {
    SetError(error, std::string("bad bundle manifest: ") + e.what());
    return nullptr;
  }
}

std::string AssetBundleManifest::ToJson() const {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const auto& e : entries_) {
    nlohmann::ordered_json item;
    item["name"] = e.name;
    item["hash"] = e.hash.ToString();
    item["dependencies"] = e.direct;
    item["allDependencies"] = e.all;
    list.push_back(std::move(item));
  }
  nlohmann::ordered_json doc;
  doc["bundles"] = std::move(list);
  return doc.dump();
}

const AssetBundleManifest::Entry* AssetBundleManifest::Find(std::string_view name) const {
  // lower_bound gives the first name that is not smaller, which may be a different one or the end.
  // With "a" and "c" stored, "b" lands on "c", and the comparison below turns that into nullptr.
  auto it = std::lower_bound(entries_.begin(), entries_.end(), name,
                             [](const Entry& e, std::string_view n) { return e.name < n; });
  return it != entries_.end() && it->name == name ? &*it : nullptr;
}

std::vector<std::string> AssetBundleManifest::GetAllAssetBundles() const {
  std::vector<std::string> names;
  names.reserve(entries_.size());
  for (const auto& e : entries_) names.push_back(e.name);
  return names;
}

// In a manifest made by Create, the list has each bundle after the ones it depends on, so it can
// serve as a loading order.
std::vector<std::string> AssetBundleManifest::GetAllDependencies(std::string_view bundleName) const {
  const Entry* e = Find(bundleName);
  return e ? e->all : std::vector<std::string>{};
}

std::vector<std::string> AssetBundleManifest::GetDirectDependencies(std::string_view bundleName) const {
  const Entry* e = Find(bundleName);
  return e ? e->direct : std::vector<std::string>{};
}

// An unknown bundle gives a default-built hash and no error.
Hash128 AssetBundleManifest::GetAssetBundleHash(std::string_view bundleName) const {
  const Entry* e = Find(bundleName);
  return e ? e->hash : Hash128();
}

}  // namespace vexora
