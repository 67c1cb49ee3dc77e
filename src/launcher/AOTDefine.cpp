/*
 * Supplies the AOT metadata assembly names, taken from the build settings when they contain that
 * key and from a built-in list otherwise.
 */
#include "vexora/launcher/AOTDefine.h"

#include "vexora/core/Application.h"
#include "vexora/core/BuildSettings.h"

namespace vexora {

const std::vector<std::string>& AOTDefine::AOTMetaAssemblyNames() {
  const BuildSettings& settings = Application::buildSettings();
  if (!settings.Has("AOTMetaAssemblyNames")) return DefaultMetaAssemblyNames();
  return settings.AOTMetaAssemblyNames();
}

const std::vector<std::string>& AOTDefine::DefaultMetaAssemblyNames() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const std::vector<std::string> names = {
      "DOTween.dll",          "MyScripts.dll", "System.Core.dll", "UnityEngine.AssetBundleModule.dll",
      "UnityEngine.CoreModule.dll", "Update.dll",    "mscorlib.dll",
  };
  return names;
}

}  // namespace vexora
