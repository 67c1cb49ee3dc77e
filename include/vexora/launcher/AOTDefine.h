#pragma once
// The ahead-of-time modules whose metadata images the scripts bundle holds,
// one asset per name, under the name itself.

#include <string>
#include <vector>

namespace vexora {

class AOTDefine {
 public:
  // The build setting "AOTMetaAssemblyNames" of the current engine, in the
  // order written there (the content build writes the same list). Without
  // the setting, the standard list in ordinal order of the file names:
  // "DOTween.dll", "MyScripts.dll", "System.Core.dll",
  // "UnityEngine.AssetBundleModule.dll", "UnityEngine.CoreModule.dll",
  // "Update.dll", "mscorlib.dll". (Image names are no secret; keys and IVs
  // have no default.)
  static const std::vector<std::string>& AOTMetaAssemblyNames();
  static const std::vector<std::string>& DefaultMetaAssemblyNames();
};

}  // namespace vexora
