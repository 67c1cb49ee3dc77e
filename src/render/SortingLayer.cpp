/*
 * Keeps the ordered list of sorting layer names, where a layer's value is its index. Each change
 * to the list raises a version number, which lets Renderer cache a layer value until the list
 * changes.
 */
#include "vexora/render/SortingLayer.h"

#include <algorithm>

namespace vexora {

namespace {
std::vector<std::string>& List() {
  static std::vector<std::string> layers{"Default"};
  return layers;
}
unsigned g_version = 1;
}  // namespace

// Adding an existing name returns its index and leaves the version alone.
int SortingLayer::Add(std::string_view name) {
  auto& list = List();
  auto it = std::find(list.begin(), list.end(), name);
  if (it != list.end()) return static_cast<int>(it - list.begin());
  list.emplace_back(name);
  ++g_version;
  return static_cast<int>(list.size()) - 1;
}

// An unknown name gives 0, the same value as the first layer.
int SortingLayer::GetLayerValueFromName(std::string_view name) {
  const auto& list = List();
  auto it = std::find(list.begin(), list.end(), name);
  return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

const std::vector<std::string>& SortingLayer::layers() { return List(); }

void SortingLayer::Reset() {
  List().assign(1, "Default");
  ++g_version;
}

unsigned SortingLayer::version() { return g_version; }

}  // namespace vexora
