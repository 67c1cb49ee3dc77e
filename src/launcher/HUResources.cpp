/*
 * Keeps a process-wide registry of asset bundles and loads assets from them by path. The first
 * segment of a path, in lower case, names the bundle; ParsePath looks it up, and the loading
 * methods then ask that bundle for the asset. LoadAllAssets takes a bundle name instead of a path.
 * A bundle has to be added before paths into it resolve, and its name must be in lower case for
 * them to find it, because the registry compares names exactly.
 */
#include "vexora/launcher/HUResources.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>
#include <utility>

#include "vexora/assets/AssetBundle.h"
#include "vexora/core/Application.h"
#include "vexora/core/Logger.h"

namespace vexora {
namespace {

std::string AsciiLower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Lookup by name plus the registration order, for Backup.
struct Registry {
  // Holds the same names as order, each once. Backup and RemoveAssetBundle look up one from the
  // other without checking for a miss.
  std::unordered_map<std::string, std::shared_ptr<AssetBundle>> mAssetBundles;
  std::vector<std::string> order;

  std::shared_ptr<AssetBundle> Find(std::string_view name) const {
    auto it = mAssetBundles.find(std::string(name));
    return it == mAssetBundles.end() ? nullptr : it->second;
  }
};

// Never destroyed: registered bundles live as long as the process, and
// unloading them during static destruction would reach into other
// modules' statics that may already be gone.
Registry& Bundles() {
  static Registry* registry = new Registry();
  return *registry;
}

}  // namespace

std::string HUResources::AssetBundleFolder() { return (Application::streamingAssetsPath() / "AssetBundles").string(); }

void HUResources::AddAssetBundle(std::shared_ptr<AssetBundle> assetBundle) {
  if (!assetBundle) throw std::invalid_argument("HUResources::AddAssetBundle: assetBundle is absent");
  const std::string& name = assetBundle->name();
  Logger::Info("cached assetBundle -> " + name);
  Registry& r = Bundles();
  // A bundle whose name is already registered replaces the earlier one and keeps its place in
  // order. The registry lets go of the earlier one without calling Unload.
  auto [it, added] = r.mAssetBundles.insert_or_assign(name, std::move(assetBundle));
  if (added) r.order.push_back(it->first);
}

void HUResources::AddRangeAssetBundle(const std::vector<std::shared_ptr<AssetBundle>>& assetBundles) {
  // A copy: the argument may be a view of the registry's own contents.
  std::vector<std::shared_ptr<AssetBundle>> bundles = assetBundles;
  // An empty pointer throws midway, and the bundles before it stay registered.
  for (auto& bundle : bundles) AddAssetBundle(std::move(bundle));
}

std::vector<std::shared_ptr<AssetBundle>> HUResources::Backup() {
  const Registry& r = Bundles();
  std::vector<std::shared_ptr<AssetBundle>> out;
  out.reserve(r.order.size());
  for (const std::string& name : r.order) out.push_back(r.mAssetBundles.at(name));
  return out;
}

void HUResources::RemoveAssetBundle(std::string_view name, bool isUnload) {
  Registry& r = Bundles();
  auto it = r.mAssetBundles.find(std::string(name));
  if (it == r.mAssetBundles.end()) return;
  // Keeps the bundle alive after its map entry is erased, so that Unload runs when the registry no
  // longer lists it.
  std::shared_ptr<AssetBundle> bundle = std::move(it->second);
  r.mAssetBundles.erase(it);
  r.order.erase(std::find(r.order.begin(), r.order.end(), name));
  bundle->Unload(isUnload);
}

void HUResources::RemoveAllAssetBundle(bool isUnload) {
  Registry& r = Bundles();
  // Taken out first, so that the registry is empty even if an unload throws.
  std::vector<std::shared_ptr<AssetBundle>> bundles = Backup();
  r.mAssetBundles.clear();
  r.order.clear();
  for (const auto& bundle : bundles) bundle->Unload(isUnload);
}

bool HUResources::Contains(std::string_view name) { return Bundles().mAssetBundles.contains(std::string(name)); }

// "UI/Icons/Star" gives "ui", and a path without a separator is the name as a whole. A leading
// separator gives an empty name, for which ParsePath returns null without logging.
std::string HUResources::GetPackageName(std::string_view path) {
  std::size_t end = path.find_first_of("/\\");
  return AsciiLower(end == std::string_view::npos ? path : path.substr(0, end));
}

std::shared_ptr<AssetBundle> HUResources::ParsePath(std::string_view path) {
  std::string name = GetPackageName(path);
  if (name.empty()) return nullptr;
  std::shared_ptr<AssetBundle> bundle = Bundles().Find(name);
  if (!bundle) Logger::Error(name + " Package Not Found(" + std::string(path) + ")");
  return bundle;
}

Object* HUResources::Load(std::string_view path, const AssetType& type) {
  std::shared_ptr<AssetBundle> bundle = ParsePath(path);
  if (!bundle) {
    Logger::Error("Load " + std::string(path) + " Failed");
    return nullptr;
  }
  // The bundle is asked for the whole path, first segment included: "UI/Icons/Star" is looked up
  // as "ui/icons/star".
  return bundle->LoadAsset(AsciiLower(path), type);
}

// nullopt means that the bundle is not registered; an empty list means that no asset matched or
// loaded.
std::optional<std::vector<Object*>> HUResources::LoadAll(std::string_view path, const AssetType& type) {
  std::shared_ptr<AssetBundle> bundle = ParsePath(path);
  if (!bundle) return std::nullopt;
  const std::string p = AsciiLower(path);
  std::vector<Object*> out;
  for (const std::string& assetName : bundle->GetAllAssetNames()) {
    std::string n = AsciiLower(assetName);
    // The path may occur anywhere in the name, which must also be longer. For "ui/icons",
    // "ui/icons/star" is kept and an asset named exactly "ui/icons" is skipped.
    if (n.size() <= p.size() || n.find(p) == std::string::npos) continue;
    // Load picks the bundle anew from the first segment of n, so an asset is found only if its own
    // name starts with a registered bundle's name. Assets that come back null are left out.
    if (Object* asset = Load(n, type)) out.push_back(asset);
  }
  return out;
}

std::optional<std::vector<Object*>> HUResources::LoadAssetWithSubAssets(std::string_view path, const AssetType& type) {
  std::shared_ptr<AssetBundle> bundle = ParsePath(path);
  if (!bundle) return std::nullopt;
  return bundle->LoadAssetWithSubAssets(path, type);
}

std::optional<std::vector<Object*>> HUResources::LoadAllAssets(std::string_view assetBundleName,
                                                               const AssetType& type) {
  // The name is used as given, without lower-casing, and a miss is not logged here.
  std::shared_ptr<AssetBundle> bundle = Bundles().Find(assetBundleName);
  if (!bundle) return std::nullopt;
  return bundle->LoadAllAssets(type);
}

}  // namespace vexora
