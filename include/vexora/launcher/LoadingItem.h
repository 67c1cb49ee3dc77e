#pragma once
// The progress record that a loading queue hands to its OnUpdate listener
// after each finished item. One record serves a whole run: every report of
// that run passes the same object with updated values, and it lives only as
// long as the run, so a listener that wants to keep the values copies them.

#include <cstdint>

namespace vexora {

struct LoadingItem {
  // At a report: the number of items finished before the reported one (0 at
  // the first report). A listener that wants the number finished uses Index + 1.
  std::int32_t Index = 0;
  // The number of items queued when the run started.
  std::int32_t Length = 0;
  // The counter value of the item just finished.
  std::int64_t Rate = 0;
  // The sum of the counters of the items queued when the run started.
  std::int64_t TotalRate = 0;

  bool operator==(const LoadingItem&) const = default;
};

}  // namespace vexora
