#pragma once
// The project's tags and layer names, process-wide. Main thread only (no
// locking), like the rest of the object model.
//
// Tags: "Untagged", "Respawn", "Finish", "EditorOnly", "MainCamera",
// "Player", "GameController" from the start; AddTag adds the project's own.
// Tags are case-sensitive. Layers 0..31: 0 "Default", 1 "TransparentFX",
// 2 "Ignore Raycast", 4 "Water", 5 "UI" from the start, the others unnamed;
// SetLayerName names the project's layers. LayerMask reads the names.

#include <string>
#include <string_view>
#include <vector>

namespace vexora {

class TagManager {
 public:
  static constexpr int kLayerCount = 32;

  // Names (or, with "", unnames) a layer. False, and nothing changes, when
  // `layer` is outside 0..31. When two layers share a name, NameToLayer
  // finds the lower one.
  static bool SetLayerName(int layer, std::string_view name);

  // True when the tag was added; false when it is empty or already defined.
  static bool AddTag(std::string_view name);
  static bool IsDefined(std::string_view name);
  // Every defined tag, built-in ones first, then in the order added.
  static std::vector<std::string> Tags();

  // Back to the built-in tags and layer names (tests, tools).
  static void ResetToDefaults();
};

}  // namespace vexora
