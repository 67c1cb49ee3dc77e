#include "vexora/utils/UtilsExtendTime.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "utils/detail/LocalTime.h"
#include "vexora/core/Clock.h"
#include "vexora/core/Engine.h"
#include "vexora/core/Logger.h"
#include "vexora/core/Random.h"
#include "vexora/core/Time.h"

namespace vexora::UtilsExtend {
namespace {

std::int64_t NowMillis() {
  if (Engine* engine = Engine::TryCurrent()) return engine->wallClock().UnixMillis();
  return SystemWallClock{}.UnixMillis();
}

std::int64_t NowNanos() {
  if (Engine* engine = Engine::TryCurrent()) return engine->wallClock().UnixNanos();
  return SystemWallClock{}.UnixNanos();
}

// Floor division: the second that holds a (possibly negative) millisecond.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// a / b rounded to the nearest whole number, halves to even; b > 0.
std::int64_t RoundDivHalfEven(std::int64_t a, std::int64_t b) {
  const std::int64_t whole = FloorDiv(a, b);
  const std::int64_t rest = a - whole * b;  // 0 .. b-1
  if (2 * rest > b || (2 * rest == b && whole % 2 != 0)) return whole + 1;
  return whole;
}

std::string Decimal(std::int64_t v) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, result.ptr);
}

// `v` with at least `width` digits (leading zeros after any sign).
void AppendPadded(std::string& out, std::int64_t v, std::size_t width) {
  std::string digits = Decimal(v < 0 ? -v : v);
  if (v < 0) out += '-';
  if (digits.size() < width) out.append(width - digits.size(), '0');
  out += digits;
}

std::size_t RunLength(std::string_view text, std::size_t pos) {
  std::size_t end = pos;
  while (end < text.size() && text[end] == text[pos]) ++end;
  return end - pos;
}

// A number of hours, minutes or seconds: one letter unpadded, more two digits.
void AppendField(std::string& out, std::int64_t v, std::size_t run) {
  AppendPadded(out, v, run >= 2 ? 2 : 1);
}

std::string FormatLocal(const detail::LocalDateTime& t, std::string_view pattern) {
  std::string out;
  std::size_t i = 0;
  while (i < pattern.size()) {
    const char c = pattern[i];
    if (c == '\'' || c == '"') {
      const std::size_t close = pattern.find(c, i + 1);
      const std::size_t stop = close == std::string_view::npos ? pattern.size() : close;
      out.append(pattern.substr(i + 1, stop - i - 1));
      i = close == std::string_view::npos ? pattern.size() : close + 1;
      continue;
    }
    if (c == '\\') {
      if (i + 1 < pattern.size()) out += pattern[i + 1];
      i += 2;
      continue;
    }
    const std::size_t run = RunLength(pattern, i);
    switch (c) {
      case 'y':
        AppendPadded(out, run <= 2 ? t.year % 100 : t.year, run);
        break;
      case 'M':
      case 'd':
        // Month and day names are not written: their runs stay as text.
        if (run > 2) {
          out.append(run, c);
        } else {
          AppendPadded(out, c == 'M' ? t.month : t.day, run);
        }
        break;
      case 'H': AppendField(out, t.hour, run); break;
      case 'h': AppendField(out, t.hour % 12 == 0 ? 12 : t.hour % 12, run); break;
      case 'm': AppendField(out, t.minute, run); break;
      case 's': AppendField(out, t.second, run); break;
      default: out.append(run, c); break;
    }
    i += run;
  }
  return out;
}

// The start of the reference day, or nullopt (logged) when it has none.
std::optional<std::int64_t> ReferenceDayStart(std::int64_t nowSec, std::string_view caller) {
  const std::int64_t reference = nowSec != 0 ? nowSec : FloorDiv(NowMillis(), 1000);
  auto start = detail::LocalDayStart(reference);
  if (!start) Logger::Error(std::string(caller) + ": time out of range: " + Decimal(reference));
  return start;
}

int SaturatingInt(double v) {
  if (std::isnan(v)) return 0;
  if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  return static_cast<int>(v);
}

}  // namespace

std::int64_t CurTimeOfMills() { return RoundDivHalfEven(NowNanos(), 1'000'000); }

// From the exact time, not from the rounded milliseconds (which would round
// twice: 0.4996 s would become 0.500 s and then, for an odd second, the next).
std::int64_t CurTimeOfSeconds() { return RoundDivHalfEven(NowNanos(), 1'000'000'000); }

float AppRunTimeSec() { return Time::realtimeSinceStartup(); }

std::string TimeStampeToDateTimeString(std::int64_t timeStampSec) {
  return ConvertStringToDateTime(timeStampSec, "yyyy-MM-dd hh:mm:ss");
}

std::string ConvertStringToDateTime(std::int64_t timeStampSec, std::string_view formatString) {
  const auto local = detail::ToLocal(timeStampSec);
  if (!local) {
    Logger::Error("ConvertStringToDateTime: time out of range: " + Decimal(timeStampSec));
    return {};
  }
  return FormatLocal(*local, formatString);
}

bool checkIsToday(std::int64_t sec, std::int64_t nowSec) {
  const auto start = ReferenceDayStart(nowSec, "checkIsToday");
  // Written without sec − start, which could overflow for extreme `sec`.
  return start && sec > *start && sec < *start + OneDaySec;
}

int TimeGapDay(std::int64_t sec, std::int64_t nowSec) {
  const auto start = ReferenceDayStart(nowSec, "TimeGapDay");
  if (!start) return 0;
  const double days = (static_cast<double>(sec) - static_cast<double>(*start)) / 86400.0;
  return SaturatingInt(std::ceil(days));
}

int GetTimestamp() {
  const int r = Random::Range(0, 9999);
  // The 64-bit second: past 2038 a 32-bit one would no longer be the clock.
  const std::string seconds = Decimal(NowMillis() / 1000);
  const std::string text = seconds.substr(seconds.size() > 3 ? seconds.size() - 3 : 0) + Decimal(r);
  int id = 0;
  std::from_chars(text.data(), text.data() + text.size(), id);
  return id;
}

std::string dayStr(std::int64_t& gap) {
  const std::int64_t s = gap;
  const std::int64_t m = s / 60;
  const std::int64_t h = s / 3600;
  const std::int64_t d = s / 86400;
  const std::int64_t mo = d / 30;
  const std::int64_t y = d / 360;
  auto within = [](std::int64_t v, std::int64_t limit) { return v >= -limit && v <= limit; };
  std::string text;
  if (within(s, 59)) {
    text = Decimal(gap) + "秒";
    gap = 0;
  } else if (within(m, 59)) {
    text = Decimal(m) + "分钟";
    gap -= m * 60;
  } else if (within(h, 23)) {
    text = Decimal(h) + "小时";
    gap -= h * 3600;
  } else if (within(d, 29)) {
    text = Decimal(d) + "天";
    gap -= d * 86400;
  } else if (within(mo, 11)) {
    text = Decimal(mo) + "个月";
    gap -= mo * 2592000;
  } else {
    text = Decimal(y) + "年";
    gap -= y * 31104000;
  }
  return text;
}

std::string GetDay(std::int64_t gap) {
  std::string text = dayStr(gap);
  if (gap != 0) text += dayStr(gap);
  return text;
}

}  // namespace vexora::UtilsExtend
