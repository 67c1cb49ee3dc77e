#pragma once
// Unix seconds to and from the local calendar of the C library's time zone.
// The zone is loaded by tzset() on the first call and never reloaded here
// (see UtilsExtendTime.h).

#include <cstdint>
#include <optional>

namespace vexora::detail {

struct LocalDateTime {
  std::int64_t year;
  int month;   // 1–12
  int day;     // 1–31
  int hour;    // 0–23
  int minute;
  int second;
  std::int64_t utcOffset;  // seconds east of UTC in force at that instant
};

// nullopt when the C library cannot represent the instant.
std::optional<LocalDateTime> ToLocal(std::int64_t unixSec);

// The Unix time of the first instant of the local calendar day that holds
// `unixSec`: its local midnight, or the moment a clock change that skips
// midnight lands on. nullopt when the day cannot be represented.
std::optional<std::int64_t> LocalDayStart(std::int64_t unixSec);

}  // namespace vexora::detail
