#include "utils/detail/LocalTime.h"

#include <ctime>
#include <initializer_list>

namespace vexora::detail {
namespace {

void LoadZoneOnce() {
  static const bool loaded = [] {
    ::tzset();
    return true;
  }();
  (void)loaded;
}

bool SameDate(const LocalDateTime& a, const LocalDateTime& b) {
  return a.year == b.year && a.month == b.month && a.day == b.day;
}

}  // namespace

std::optional<LocalDateTime> ToLocal(std::int64_t unixSec) {
  LoadZoneOnce();
  const auto t = static_cast<std::time_t>(unixSec);
  if (static_cast<std::int64_t>(t) != unixSec) return std::nullopt;
  std::tm tm{};
  if (::localtime_r(&t, &tm) == nullptr) return std::nullopt;
  return LocalDateTime{std::int64_t{tm.tm_year} + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                       tm.tm_min, tm.tm_sec, static_cast<std::int64_t>(tm.tm_gmtoff)};
}

std::optional<std::int64_t> LocalDayStart(std::int64_t unixSec) {
  const auto local = ToLocal(unixSec);
  if (!local) return std::nullopt;
  // Local midnight as wall-clock seconds; the instant that shows it depends
  // on the offset in force then, which may differ from the one at unixSec
  // when a clock change falls between. Offsets from 14 h either side of it
  // cover every zone's offset from UTC; of the candidate instants, the
  // earliest one on the same date starts the day.
  const std::int64_t secondsIntoDay = local->hour * 3600 + local->minute * 60 + local->second;
  const std::int64_t wallMidnight = unixSec + local->utcOffset - secondsIntoDay;
  constexpr std::int64_t kWindow = 14 * 3600;
  std::optional<std::int64_t> start;
  for (std::int64_t probe : {unixSec, wallMidnight - kWindow, wallMidnight + kWindow}) {
    const auto around = ToLocal(probe);
    if (!around) continue;
    const std::int64_t candidate = wallMidnight - around->utcOffset;
    const auto atCandidate = ToLocal(candidate);
    if (!atCandidate || !SameDate(*atCandidate, *local)) continue;
    if (!start || candidate < *start) start = candidate;
  }
  if (!start) start = wallMidnight - local->utcOffset;
  return start;
}

}  // namespace vexora::detail
