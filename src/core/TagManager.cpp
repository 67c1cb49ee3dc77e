/*
 * Names layers and keeps the list of tags, with all of it held in the registry behind
 * TagRegistry::Get() and none here.
 */
#include "vexora/core/TagManager.h"

#include <algorithm>

#include "core/detail/TagRegistry.h"

namespace vexora {

bool TagManager::SetLayerName(int layer, std::string_view name) {
  if (layer < 0 || layer >= kLayerCount) return false;
  detail::TagRegistry::Get().layers[static_cast<std::size_t>(layer)] = std::string(name);
  return true;
}

// Refuses an empty name or one already in the list, so it adds no duplicate; the comparison is
// case-sensitive.
bool TagManager::AddTag(std::string_view name) {
  if (name.empty() || IsDefined(name)) return false;
  detail::TagRegistry::Get().tags.emplace_back(name);
  return true;
}

bool TagManager::IsDefined(std::string_view name) {
  const auto& tags = detail::TagRegistry::Get().tags;
  return std::find(tags.begin(), tags.end(), name) != tags.end();
}

std::vector<std::string> TagManager::Tags() { return detail::TagRegistry::Get().tags; }

void TagManager::ResetToDefaults() { detail::TagRegistry::Get().Reset(); }

}  // namespace vexora
