/*
 * Collects sprites from an atlas and checks the bounds of array cuts.
 */
#include "vexora/utils/UtilsExtendSequences.h"

#include <string>

#include "vexora/assets/Sprite.h"
#include "vexora/core/Logger.h"
#include "vexora/render/SpriteAtlas.h"

namespace vexora::UtilsExtend {

std::vector<Sprite*> AllSprite(const SpriteAtlas& atlas, std::string_view name) {
  // Sized for the whole atlas: with a name filter, matches come first and null entries fill the
  // rest.
  std::vector<Sprite*> out(static_cast<std::size_t>(atlas.spriteCount()), nullptr);
  std::size_t filled = 0;
  for (Sprite* s : atlas.GetSprites())
    if (name.empty() || s->name() == name) out[filled++] = s;
  return out;
}

bool detail::CutRangeValid(std::size_t size, int start, int count) {
  // Signs are tested before the casts, which would turn a negative int into a huge size.
  if (start >= 0 && count >= 0 && static_cast<std::size_t>(start) + static_cast<std::size_t>(count) <= size)
    return true;
  Logger::Error("CutArray: " + std::to_string(count) + " elements from " + std::to_string(start) +
                " do not fit an array of " + std::to_string(size));
  return false;
}

void empty() {}

}  // namespace vexora::UtilsExtend
