#pragma once
// The ahead-of-time modules whose metadata images the scripts bundle holds,
// one asset per name, under the name itself.

#include <string>
#include <vector>

namespace vexora {

class AOTDefine {
 public:
  // The build setting "AOTMetaAssemblyNames" of the current engine, in the
  // order written there (the content build writes the same list). Throws
  // SettingsError when the setting is missing.
  static const std::vector<std::string>& AOTMetaAssemblyNames();
};

}  // namespace vexora
