/*
 * Finds assets by path in one shared bundle, opened on first use. Load and LoadAll both go through
 * bundle(), which opens the packaged file or returns the one given to SetBundle. The file-level
 * state records which of the two is in force and whether opening was tried, so a missing bundle
 * costs one attempt and one log line per folder.
 */
#include "vexora/render/Resources.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>

#include "vexora/core/Application.h"
#include "vexora/core/Logger.h"
#include "vexora/render/RenderComponents.h"

namespace vexora {

namespace {
std::shared_ptr<AssetBundle> g_bundle;
bool g_opened = false;                 // the packaged bundle was tried (and logged if missing)
std::filesystem::path g_opened_from;   // where; another packaged folder is tried afresh
bool g_explicit = false;               // set with SetBundle

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}
}  // namespace

// Returns null when the packaged bundle could not be opened, so callers must check. A bundle from
// SetBundle stays in force even if the streaming assets path changes.
std::shared_ptr<AssetBundle> Resources::bundle() {
  const auto path = Application::streamingAssetsPath() / "AssetBundles" / std::string(kBundleName);
  if (g_opened && !g_explicit && path != g_opened_from) {
    g_bundle.reset();
    g_opened = false;
  }
  if (!g_bundle && !g_opened) {
    // Set before the load, so a failure also counts as tried and later calls return null at once.
    g_opened = true;
    g_opened_from = path;
    RegisterRenderAssetTypes();
    std::string error;
    g_bundle = AssetBundle::LoadFromFile(path, &error);
    if (!g_bundle) Logger::Error("no resources bundle at " + path.string() + ": " + error);
  }
  return g_bundle;
}

// Passing null clears both flags, so the next bundle() call opens the packaged file again.
void Resources::SetBundle(std::shared_ptr<AssetBundle> bundle) {
  RegisterRenderAssetTypes();
  g_bundle = std::move(bundle);
  g_opened = g_bundle != nullptr;
  g_explicit = g_opened;
}

// The full path is tried first, so an asset really named "tiles/water" wins over the sub-asset
// "water" of "tiles".
Object* Resources::Load(std::string_view path, const AssetType& type) {
  auto b = bundle();
  if (!b || path.empty()) return nullptr;
  if (Object* o = b->LoadAsset(path, type)) return o;
  // "tiles/water": the sub-asset "water" of the asset "tiles".
  const auto slash = path.rfind('/');
  if (slash == std::string_view::npos || slash + 1 == path.size()) return nullptr;
  const std::string_view sub = path.substr(slash + 1);
  for (Object* o : b->LoadAssetWithSubAssets(path.substr(0, slash), type)) {
    const std::string& n = o->name();
    if (n.size() == sub.size() && std::equal(n.begin(), n.end(), sub.begin(), [](char a, char c) {
          return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(c));
        }))
      return o;
  }
  return nullptr;
}

std::vector<Object*> Resources::LoadAll(std::string_view path, const AssetType& type) {
  std::vector<Object*> out;
  auto b = bundle();
  if (!b) return out;
  // An empty path becomes the bundle name plus "/", loses the slash below, and so matches all
  // assets under the bundle's root.
  std::string folder = std::string(kBundleName) + "/" + Lower(path);
  while (!folder.empty() && folder.back() == '/') folder.pop_back();
  for (const std::string& name : b->GetAllAssetNames()) {
    // The slash test stops "tiles" from matching "tiles2/a", while "tiles" itself and "tiles/a"
    // both count.
    const bool inside = name == folder || (name.size() > folder.size() && name.compare(0, folder.size(), folder) == 0 &&
                                           name[folder.size()] == '/');
    if (!inside) continue;
    for (Object* o : b->LoadAssetWithSubAssets(name, type)) out.push_back(o);
  }
  return out;
}

}  // namespace vexora
