#pragma once
// Where assets go when their bundle is unloaded without destroying them:
// they live on, unowned by any bundle, until the process ends.

#include <memory>
#include <vector>

#include "vexora/core/Object.h"

namespace vexora::detail {

void KeepAssets(std::vector<std::unique_ptr<Object>> objects);

}  // namespace vexora::detail
