#include "vexora/launcher/CustomLoading.h"

#include <limits>

namespace vexora::detail {
namespace {

// Counters are sizes from outside (a manifest may claim 2^63-1 bytes): the
// total stops at the end of the range instead of overflowing.
std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
  std::int64_t sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

}  // namespace

Routine RunLoading(std::shared_ptr<LoadingRun> run) {
  const auto last = static_cast<std::int32_t>(run->Waiting());
  std::int32_t offset = 0;
  LoadingItem progress{0, last, 0, 0};
  // By index and bounded: a counter is user code and may change the queue.
  for (std::size_t i = 0; i < static_cast<std::size_t>(last) && i < run->Waiting(); ++i)
    progress.TotalRate = SaturatingAdd(progress.TotalRate, run->WaitingCounter(i));

  while (run->Waiting() > 0) {
    std::optional<Routine> work = run->TakeFirst();
    if (work) {
      co_await std::move(*work);
    } else {
      co_await NextFrame{};
    }
    progress.Rate = run->CurrentCounter();
    run->ReportCurrent(progress);
    ++offset;
    progress.Index = offset;
  }
  if (progress.Index == last) run->Complete();
}

}  // namespace vexora::detail
