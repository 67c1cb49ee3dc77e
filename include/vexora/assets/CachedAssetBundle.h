#pragma once
// The cache key of a bundle request: the bundle's name and the hash of the
// version wanted.

#include <string>

#include "vexora/assets/Hash128.h"

namespace vexora {

struct CachedAssetBundle {
  std::string name;
  Hash128 hash;
};

}  // namespace vexora
