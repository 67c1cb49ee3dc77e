/*
 * Translates between layer names and indexes through the tag registry, and packs named layers into
 * a bit mask.
 */
#include "vexora/core/LayerMask.h"

#include "core/detail/TagRegistry.h"

namespace vexora {
namespace {

template <class Name>
int MaskOf(std::span<const Name> names) {
  unsigned mask = 0;
  for (const auto& name : names) {
    const int layer = LayerMask::NameToLayer(name);
    // Unknown names come back as -1 and are skipped, since a negative shift is undefined. Layers 0
    // and 5 give 33.
    if (layer >= 0) mask |= 1u << layer;
  }
  return static_cast<int>(mask);
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  // Without this, an empty name would match a layer whose stored name is empty.
  if (name.empty()) return -1;
  const auto& layers = detail::TagRegistry::Get().layers;
  for (int i = 0; i < detail::TagRegistry::kLayerCount; ++i) {
    if (layers[static_cast<std::size_t>(i)] == name) return i;
  }
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer >= detail::TagRegistry::kLayerCount) return {};
  return detail::TagRegistry::Get().layers[static_cast<std::size_t>(layer)];
}

int LayerMask::GetMask(std::span<const std::string_view> names) { return MaskOf(names); }

int LayerMask::GetMask(std::span<const std::string> names) { return MaskOf(names); }

}  // namespace vexora
