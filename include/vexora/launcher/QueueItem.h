#pragma once
// One entry of a CustomLoading queue (CustomLoading<TA, TR>::QueueItem).

#include <cstdint>
#include <functional>

#include "vexora/launcher/OnHandle.h"

namespace vexora {

template <class TA, class TR>
struct QueueItem {
  TA value{};
  // Absent: the item takes one frame and is reported with a default result.
  vexora::OnHandle<TA, TR> OnHandle;
  // The item's weight (the updater uses the bundle's size in bytes); absent
  // counts 0. Called once when the run starts and again when the item is
  // reported.
  std::function<std::int64_t()> Counter;
};

}  // namespace vexora
