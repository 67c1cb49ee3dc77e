/*
 * Removes every "(Clone)" from the names of the given sprites in place, skips null entries and
 * returns the same span.
 */
#include "vexora/sprites/extendRoleAnition.h"

#include <string>
#include <string_view>

#include "vexora/assets/Sprite.h"

namespace vexora {

std::span<Sprite* const> extendRoleAnition::ClearClone(std::span<Sprite* const> list) {
  constexpr std::string_view kClone = "(Clone)";
  for (Sprite* s : list) {
    if (!s || s->name().find(kClone) == std::string::npos) continue;
    std::string name = s->name();
    // Repeated marks go too: "Hero(Clone)(Clone)" becomes "Hero".
    for (std::size_t at = name.find(kClone); at != std::string::npos; at = name.find(kClone, at))
      name.erase(at, kClone.size());
    s->SetName(std::move(name));
  }
  return list;
}

}  // namespace vexora
