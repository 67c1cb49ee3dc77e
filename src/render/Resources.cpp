#include "vexora/render/Resources.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "vexora/core/Application.h"
#include "vexora/core/Logger.h"

namespace vexora {

namespace {
std::shared_ptr<AssetBundle> g_bundle;
bool g_opened = false;  // the packaged bundle was tried (and logged if missing)

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}
}  // namespace

std::shared_ptr<AssetBundle> Resources::bundle() {
  if (!g_bundle && !g_opened) {
    g_opened = true;
    const auto path = Application::streamingAssetsPath() / "AssetBundles" / std::string(kBundleName);
    std::string error;
    g_bundle = AssetBundle::LoadFromFile(path, &error);
    if (!g_bundle) Logger::Error("no resources bundle at " + path.string() + ": " + error);
  }
  return g_bundle;
}

void Resources::SetBundle(std::shared_ptr<AssetBundle> bundle) {
  g_bundle = std::move(bundle);
  g_opened = g_bundle != nullptr;
}

Object* Resources::Load(std::string_view path, const AssetType& type) {
  auto b = bundle();
  if (!b || path.empty()) return nullptr;
  return b->LoadAsset(path, type);
}

std::vector<Object*> Resources::LoadAll(std::string_view path, const AssetType& type) {
  std::vector<Object*> out;
  auto b = bundle();
  if (!b) return out;
  std::string folder = std::string(kBundleName) + "/" + Lower(path);
  while (!folder.empty() && folder.back() == '/') folder.pop_back();
  for (const std::string& name : b->GetAllAssetNames()) {
    const bool inside = name == folder || (name.size() > folder.size() && name.compare(0, folder.size(), folder) == 0 &&
                                           name[folder.size()] == '/');
    if (!inside) continue;
    for (Object* o : b->LoadAssetWithSubAssets(name, type)) out.push_back(o);
  }
  return out;
}

}  // namespace vexora
