#pragma once
// The engine's built-in resource folder: the bundle "resources" that the
// content build makes from a Resources/ folder, shipped in the packaged data
// folder as AssetBundles/resources. Paths are relative to that folder,
// without the file extension ("ui/icons"), in any letter case; a sprite
// inside a texture or an atlas is reached by its name after the asset's
// path ("tiles/water").
//
// The bundle is opened on first use (a missing or bad bundle is logged
// once for its folder and every load reads absent; an engine with another
// packaged folder tries again); SetBundle replaces it (tools, tests).
// Loaded assets belong to the bundle and live while it stays set.
// Main thread only.

#include <memory>
#include <string_view>
#include <vector>

#include "vexora/assets/AssetBundle.h"
#include "vexora/assets/AssetType.h"

namespace vexora {

class Resources {
 public:
  static constexpr std::string_view kBundleName = "resources";

  // Absent (without a log line) when nothing is at the path.
  static Object* Load(std::string_view path, const AssetType& type = AssetType::Any());
  template <class T>
  static T* Load(std::string_view path) {
    return static_cast<T*>(Load(path, AssetType::Of<T>()));
  }
  // Every asset (and sub-asset) of the type at the path or below it, in
  // the bundle's order; "" is the whole folder.
  static std::vector<Object*> LoadAll(std::string_view path, const AssetType& type = AssetType::Any());
  template <class T>
  static std::vector<T*> LoadAll(std::string_view path) {
    std::vector<T*> out;
    for (Object* o : LoadAll(path, AssetType::Of<T>())) out.push_back(static_cast<T*>(o));
    return out;
  }

  // Replaces the bundle; nullptr goes back to opening the packaged one on
  // next use.
  static void SetBundle(std::shared_ptr<AssetBundle> bundle);
  static std::shared_ptr<AssetBundle> bundle();
};

}  // namespace vexora
