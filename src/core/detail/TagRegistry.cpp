#include "core/detail/TagRegistry.h"

namespace vexora::detail {

void TagRegistry::Reset() {
  layers = {};
  layers[0] = "Default";
  layers[1] = "TransparentFX";
  layers[2] = "Ignore Raycast";
  layers[4] = "Water";
  layers[5] = "UI";
  tags = {"Untagged", "Respawn", "Finish", "EditorOnly", "MainCamera", "Player", "GameController"};
}

TagRegistry& TagRegistry::Get() {
  // Built on first use, so objects created by static initialisers see the defaults.
  static TagRegistry registry = [] {
    TagRegistry r;
    r.Reset();
    return r;
  }();
  return registry;
}

}  // namespace vexora::detail
