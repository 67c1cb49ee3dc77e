#pragma once
// Named sorting layers, drawn in the order they were added; "Default" is
// always there, first. A renderer on a name that is not defined sorts as
// "Default". Main thread only.

#include <string>
#include <string_view>
#include <vector>

namespace vexora {

class SortingLayer {
 public:
  // Adds a layer after the others (nothing when it exists); returns its value.
  static int Add(std::string_view name);
  // The layer's position in the drawing order; 0 for an unknown name.
  static int GetLayerValueFromName(std::string_view name);
  static const std::vector<std::string>& layers();
  // Back to "Default" alone (tests).
  static void Reset();
  // Changes whenever the list does, so that renderers can cache a value.
  static unsigned version();
};

}  // namespace vexora
