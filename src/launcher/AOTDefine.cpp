#include "vexora/launcher/AOTDefine.h"

#include "vexora/core/Application.h"
#include "vexora/core/BuildSettings.h"

namespace vexora {

const std::vector<std::string>& AOTDefine::AOTMetaAssemblyNames() {
  return Application::buildSettings().AOTMetaAssemblyNames();
}

}  // namespace vexora
