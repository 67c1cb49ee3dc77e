#pragma once
// The process-wide tag and layer names behind TagManager and LayerMask.
// Main thread only.

#include <array>
#include <string>
#include <vector>

namespace vexora::detail {

struct TagRegistry {
  static constexpr int kLayerCount = 32;

  std::array<std::string, kLayerCount> layers;
  std::vector<std::string> tags;

  // The engine defaults: layers 0 "Default", 1 "TransparentFX",
  // 2 "Ignore Raycast", 4 "Water", 5 "UI"; the seven built-in tags.
  void Reset();

  static TagRegistry& Get();
};

}  // namespace vexora::detail
