#pragma once
// UtilsExtend, time theme: Unix time from the engine's wall clock, local
// date texts, tests against the local calendar day, a short numeric id and
// the Chinese duration texts of countdowns (1小时2分钟).
//
// Timestamps are Unix times (seconds or milliseconds since 1970-01-01 00:00
// UTC) in 64-bit integers; durations are whole seconds.
//
// Local time is the C library's time zone: TZ, or /etc/localtime when TZ is
// unset. It is loaded once, by tzset(), the first time one of these
// functions needs it. Every conversion then applies the offset that the zone
// gives for the instant converted, so daylight saving and historical offset
// changes are honoured (a single offset taken at the epoch would misplace
// such times by the difference). A later change of TZ takes effect only
// when the process calls tzset() again; nothing here calls it after the
// first use.
//
// "Now" is the current engine's wall clock (EngineOptions::wall_clock, a
// ManualClock in tests), or the system clock when no engine exists.

#include <cstdint>
#include <string>
#include <string_view>

namespace vexora::UtilsExtend {

inline constexpr std::int64_t OneMinSec = 60;
inline constexpr std::int64_t OneHourSec = 3600;
inline constexpr std::int64_t OneDaySec = 86400;
inline constexpr std::int64_t OneMinMills = 60000;
inline constexpr std::int64_t OneHourMills = 3600000;
inline constexpr std::int64_t OneDayMills = 86400000;

// --- Now -----------------------------------------------------------------

// The current Unix time in milliseconds, as the wall clock gives it.
std::int64_t CurTimeOfMills();
// The current Unix time in seconds, rounded to the nearest second, not
// truncated: 0.6 s after a second already gives the next one. An exact
// half goes to the even neighbour.
std::int64_t CurTimeOfSeconds();
// The engine's real-time clock: seconds since the application started,
// not scaled by Time::timeScale. Needs a current engine.
float AppRunTimeSec();

// --- Date texts ------------------------------------------------------------

// ConvertStringToDateTime with "yyyy-MM-dd hh:mm:ss": the hour on the
// 12-hour clock and no AM/PM marker (15:30 is written 03:30).
std::string TimeStampeToDateTimeString(std::int64_t timeStampSec);

// The local time of `timeStampSec` written with `formatString`:
//   y    year mod 100            yy   year mod 100, two digits
//   yyy  year, at least 3 digits yyyy year, at least 4 digits (yyyyy: 5 ...)
//   M/MM month 1–12              d/dd day 1–31
//   H/HH hour 0–23               h/hh hour 1–12
//   m/mm minute                  s/ss second
// The one-letter forms have no leading zero; longer runs of H, h, m and s
// write two digits. Text inside '…' or "…" (an unclosed quote runs to the
// end) and the character after a "\" are copied without their marks; every
// other character, including runs of three or more M or d, is copied as it
// stands. A time that the C library cannot convert (beyond its year range)
// is logged at error level and gives "".
std::string ConvertStringToDateTime(std::int64_t timeStampSec,
                                    std::string_view formatString = "yyyy-MM-dd hh:mm:ss");

// --- Calendar days -------------------------------------------------------

// The reference day is the local calendar day of `nowSec`, or of the wall
// clock's current instant when `nowSec` is 0. Its start is the Unix time of
// its local midnight (where a clock change skips midnight, the first instant
// of that day).

// Whether 0 < sec − day start < OneDaySec. Local midnight itself does not
// count as part of its day.
bool checkIsToday(std::int64_t sec, std::int64_t nowSec = 0);
// ceil((sec − day start) / 86400): 1 later in the reference day, 2 in the
// next day, 0 at the day start or in the 24 hours before it. Saturates at
// the 32-bit range.
int TimeGapDay(std::int64_t sec, std::int64_t nowSec = 0);

// --- Ids and durations ---------------------------------------------------

// A short numeric id: the last three decimal digits of the current Unix
// second followed by a random 0–9998 from the shared generator (Random),
// without leading zeros: 1700000123 s and 4567 give 1234567, and 5 gives
// 1235.
int GetTimestamp();

// The largest unit of the duration `gap` (seconds) as text, leaving the
// remainder in `gap`. Within ±59 s: "{gap}秒" and the remainder 0; then the
// first of minutes (|m| ≤ 59) "分钟", hours (≤ 23) "小时", days (≤ 29) "天",
// months of 30 days (≤ 11) "个月", else years of 360 days "年", each count
// truncated toward zero and written in decimal with its sign. All of it is
// computed in 64 bits, so durations beyond the 32-bit range of seconds give
// their true count of years.
std::string dayStr(std::int64_t& gap);

// A duration in at most two units: dayStr once, and once more on a
// non-zero remainder; what is left after the second unit is dropped, never
// rounded (3725 → "1小时2分钟", −90 → "-1分钟-30秒").
std::string GetDay(std::int64_t gap);
inline std::string GetDay(std::int32_t gap) { return GetDay(static_cast<std::int64_t>(gap)); }

}  // namespace vexora::UtilsExtend
