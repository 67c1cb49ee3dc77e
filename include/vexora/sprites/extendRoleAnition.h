#pragma once
// Sprite-name helpers of the frame animations (the class name is spelled
// as the scripts know it).

#include <span>

namespace vexora {

class Sprite;

class extendRoleAnition {
 public:
  // Removes every "(Clone)" from each sprite's name, so that placement
  // entries keyed by the plain names are found for copied sprites. Returns
  // the same sequence; absent sprites in it are skipped.
  static std::span<Sprite* const> ClearClone(std::span<Sprite* const> list);
};

}  // namespace vexora
