#include "vexora/utils/UtilsExtendTime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "vexora/core/Random.h"
#include "vexora/core/Time.h"
#include "vexora_test/EngineFixture.h"

namespace vexora {
namespace {

using Int64Limits = std::numeric_limits<std::int64_t>;

// Sets TZ for the lifetime of the object and reloads the C library's zone,
// restoring the previous setting afterwards.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const std::string& tz) {
    if (const char* old = std::getenv("TZ")) old_ = old;
    ::setenv("TZ", tz.c_str(), 1);
    ::tzset();
  }
  ~ScopedTimeZone() {
    if (old_) {
      ::setenv("TZ", old_->c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
  }
  ScopedTimeZone(const ScopedTimeZone&) = delete;
  ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

 private:
  std::optional<std::string> old_;
};

struct Zone {
  const char* tz;
  std::int64_t offset;  // seconds east of UTC, constant in the years used
};

// UTC+8 as a POSIX rule and, when tzdata is installed, as the zone file.
std::vector<Zone> Utc8Zones() {
  std::vector<Zone> zones{{"CST-8", 8 * 3600}};
  if (std::filesystem::exists("/usr/share/zoneinfo/Asia/Shanghai")) {
    zones.push_back({"Asia/Shanghai", 8 * 3600});
  }
  return zones;
}

std::vector<Zone> AllZones() {
  auto zones = Utc8Zones();
  zones.push_back({"UTC", 0});
  return zones;
}

// 2024-05-02 00:00 UTC; local midnight of that date is this minus the offset.
constexpr std::int64_t kMay2Utc = 1714608000;
constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kDay = 86400;

class UtilsExtendTime : public test::EngineFixture {
 protected:
  // The wall clock reads `unixMillis` now, wherever the frame clock stands.
  void SetNowMillis(std::int64_t unixMillis) {
    clock().SetUnixOrigin(unixMillis - static_cast<std::int64_t>(clock().Now() * 1000));
  }
  void SetNowSec(std::int64_t unixSec) { SetNowMillis(unixSec * 1000); }
};

TEST_F(UtilsExtendTime, CurrentTimeComesFromTheWallClock) {
  SetNowMillis(1'700'000'000'123);
  EXPECT_EQ(UtilsExtend::CurTimeOfMills(), 1'700'000'000'123);
  clock().Advance(2.5);
  EXPECT_EQ(UtilsExtend::CurTimeOfMills(), 1'700'000'002'623);
}

TEST_F(UtilsExtendTime, CurTimeOfSecondsRoundsHalvesToEven) {
  struct Case {
    std::int64_t millis;
    std::int64_t seconds;
  };
  const Case cases[] = {
      {1'700'000'000'000, 1'700'000'000},
      {1'700'000'000'400, 1'700'000'000},  // 0.4 s after: that second
      {1'700'000'000'499, 1'700'000'000},
      {1'700'000'000'500, 1'700'000'000},  // half, even second stays
      {1'700'000'001'500, 1'700'000'002},  // half, odd second goes up
      {1'700'000'000'501, 1'700'000'001},
      {1'700'000'000'600, 1'700'000'001},  // 0.6 s after: the next second
      {1'700'000'000'999, 1'700'000'001},
      {-500, 0},
      {-1'500, -2},
      {-1'400, -1},
      {-1'600, -2},
  };
  for (const auto& c : cases) {
    SetNowMillis(c.millis);
    EXPECT_EQ(UtilsExtend::CurTimeOfSeconds(), c.seconds) << c.millis;
  }
}

TEST_F(UtilsExtendTime, CurTimeOfMillsRoundsToTheNearestMillisecondHalvesToEven) {
  ASSERT_EQ(clock().Now(), 0.0);
  SetNowMillis(1'700'000'000'122);
  struct Case {
    double at;  // seconds on the manual clock
    std::int64_t millis;
  };
  const Case cases[] = {
      {0.0, 1'700'000'000'122},    {0.0004, 1'700'000'000'122}, {0.0005, 1'700'000'000'122},  // 122.5: even stays
      {0.0006, 1'700'000'000'123}, {0.0015, 1'700'000'000'124},                              // 123.5: odd goes up
      {0.0025, 1'700'000'000'124},  // 124.5
  };
  for (const auto& c : cases) {
    clock().Set(c.at);
    EXPECT_EQ(UtilsExtend::CurTimeOfMills(), c.millis) << c.at;
  }
}

TEST_F(UtilsExtendTime, CurTimeOfSecondsRoundsTheExactTimeNotTheMilliseconds) {
  ASSERT_EQ(clock().Now(), 0.0);
  SetNowMillis(1'700'000'001'000);  // an odd second
  clock().Set(0.4996);              // 0.4996 s after it: would be 0.500 s in whole milliseconds
  EXPECT_EQ(UtilsExtend::CurTimeOfSeconds(), 1'700'000'001);
  clock().Set(0.5);
  EXPECT_EQ(UtilsExtend::CurTimeOfSeconds(), 1'700'000'002);
  clock().Set(1.4999);
  EXPECT_EQ(UtilsExtend::CurTimeOfSeconds(), 1'700'000'002);
  clock().Set(1.5);  // 1'700'000'002.5: even stays
  EXPECT_EQ(UtilsExtend::CurTimeOfSeconds(), 1'700'000'002);
}

TEST(UtilsExtendTimeWithoutEngine, NowIsTheSystemClock) {
  const auto system = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
  EXPECT_NEAR(static_cast<double>(UtilsExtend::CurTimeOfMills()), static_cast<double>(system), 60'000.0);
}

TEST_F(UtilsExtendTime, AppRunTimeSecIsRealTimeUnscaled) {
  Step(1.5);
  EXPECT_FLOAT_EQ(UtilsExtend::AppRunTimeSec(), 1.5f);
  Time::SetTimeScale(0.25f);
  Step(2.0);
  EXPECT_FLOAT_EQ(UtilsExtend::AppRunTimeSec(), 3.5f);
  EXPECT_FLOAT_EQ(Time::time(), 2.0f);  // the scaled clock did fall behind
}

TEST_F(UtilsExtendTime, DateTextsUseTheTwelveHourClockWithoutMarker) {
  struct Case {
    std::int64_t localWall;  // the local time as if it were UTC
    const char* text;
  };
  // 2024-05-01 at various local hours.
  const std::int64_t may1 = kMay2Utc - kDay;
  const Case cases[] = {
      {may1 + 15 * kHour + 30 * 60, "2024-05-01 03:30:00"},
      {may1 + 20 * kHour + 5 * 60 + 9, "2024-05-01 08:05:09"},
      {may1, "2024-05-01 12:00:00"},               // midnight is 12
      {may1 + 12 * kHour, "2024-05-01 12:00:00"},  // and so is noon
      {may1 + 9 * kHour + 1, "2024-05-01 09:00:01"},
      {may1 + 23 * kHour + 59 * 60 + 59, "2024-05-01 11:59:59"},
  };
  for (const Zone& zone : AllZones()) {
    ScopedTimeZone tz(zone.tz);
    for (const auto& c : cases) {
      EXPECT_EQ(UtilsExtend::TimeStampeToDateTimeString(c.localWall - zone.offset), c.text) << zone.tz;
    }
  }
}

TEST_F(UtilsExtendTime, EpochInLocalTime) {
  for (const Zone& zone : Utc8Zones()) {
    ScopedTimeZone tz(zone.tz);
    EXPECT_EQ(UtilsExtend::TimeStampeToDateTimeString(0), "1970-01-01 08:00:00") << zone.tz;
  }
  ScopedTimeZone utc("UTC");
  EXPECT_EQ(UtilsExtend::TimeStampeToDateTimeString(0), "1970-01-01 12:00:00");
  EXPECT_EQ(UtilsExtend::ConvertStringToDateTime(0, "yyyy-MM-dd HH:mm:ss"), "1970-01-01 00:00:00");
}

TEST_F(UtilsExtendTime, PatternLetters) {
  ScopedTimeZone tz("CST-8");
  const std::int64_t t = 1714565109;  // 2024-05-01 20:05:09 in UTC+8
  const std::int64_t early = 1709308805;  // 2024-03-02 00:00:05 in UTC+8
  struct Case {
    std::int64_t time;
    const char* pattern;
    const char* text;
  };
  const Case cases[] = {
      {t, "yyyy-MM-dd HH:mm:ss", "2024-05-01 20:05:09"},
      {t, "yyyy/M/d H:m:s", "2024/5/1 20:5:9"},
      {t, "yy.MM.dd h:mm", "24.05.01 8:05"},
      {t, "y", "24"},
      {t, "yyyyy", "02024"},
      {early, "yyyy-M-d H:mm:ss", "2024-3-2 0:00:05"},
      {early, "hh h", "12 12"},
      {t, "yyyy年MM月dd日 HH时", "2024年05月01日 20时"},
      {t, "'HH:mm' HH:mm", "HH:mm 20:05"},
      {t, "\"dd\"dd", "dd01"},
      {t, "\\hhh", "h08"},  // the escaped letter leaves "hh"
      {t, "MMM ddd", "MMM ddd"},    // names are not written
      {t, "HH tt zz", "20 tt zz"},  // unknown letters stay
      {t, "'open", "open"},         // an unclosed quote runs to the end
      {t, "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UtilsExtend::ConvertStringToDateTime(c.time, c.pattern), c.text) << c.pattern;
  }
  EXPECT_EQ(UtilsExtend::ConvertStringToDateTime(t), "2024-05-01 08:05:09");
}

TEST_F(UtilsExtendTime, EachInstantUsesTheOffsetInForceThen) {
  // Central Europe: UTC+1, summer time UTC+2. An offset fixed at the epoch
  // would write summer times an hour early.
  ScopedTimeZone tz("CET-1CEST,M3.5.0,M10.5.0/3");
  EXPECT_EQ(UtilsExtend::ConvertStringToDateTime(1719828000, "yyyy-MM-dd HH:mm"), "2024-07-01 12:00");
  EXPECT_EQ(UtilsExtend::ConvertStringToDateTime(1704106800, "yyyy-MM-dd HH:mm"), "2024-01-01 12:00");
  EXPECT_EQ(UtilsExtend::ConvertStringToDateTime(0, "yyyy-MM-dd HH:mm"), "1970-01-01 01:00");
}

TEST_F(UtilsExtendTime, ShanghaiSummerTimeOf1988) {
  if (!std::filesystem::exists("/usr/share/zoneinfo/Asia/Shanghai")) GTEST_SKIP() << "no tzdata";
  ScopedTimeZone tz("Asia/Shanghai");
  // China kept summer time (UTC+9) from 1986 to 1991.
  EXPECT_EQ(UtilsExtend::ConvertStringToDateTime(583729200, "yyyy-MM-dd HH:mm"), "1988-07-01 12:00");
}

TEST_F(UtilsExtendTime, TimeOutsideTheCalendarIsLoggedAndEmpty) {
  ScopedTimeZone tz("UTC");
  EXPECT_EQ(UtilsExtend::ConvertStringToDateTime(Int64Limits::max()), "");
  EXPECT_EQ(UtilsExtend::TimeStampeToDateTimeString(Int64Limits::min()), "");
  EXPECT_EQ(log_.Lines(LogLevel::Error).size(), 2u);
}

TEST_F(UtilsExtendTime, CheckIsTodayAgainstTheClock) {
  for (const Zone& zone : AllZones()) {
    ScopedTimeZone tz(zone.tz);
    const std::int64_t midnight = kMay2Utc - zone.offset;  // 2024-05-02 00:00 local
    SetNowSec(midnight + 3 * kHour);
    struct Case {
      std::int64_t sec;
      bool today;
    };
    const Case cases[] = {
        {midnight + 1, true},
        {midnight, false},  // the day's own midnight does not count
        {midnight + kDay - 1, true},
        {midnight + kDay, false},
        {midnight - 1, false},
        {Int64Limits::max(), false},
        {Int64Limits::min(), false},
    };
    for (const auto& c : cases) {
      EXPECT_EQ(UtilsExtend::checkIsToday(c.sec), c.today) << zone.tz << " " << c.sec - midnight;
    }
  }
}

TEST_F(UtilsExtendTime, ReferenceTimeOverridesTheClock) {
  SetNowSec(kMay2Utc + 100 * kDay);  // far from the reference day
  for (const Zone& zone : Utc8Zones()) {
    ScopedTimeZone tz(zone.tz);
    const std::int64_t may2 = kMay2Utc - zone.offset;
    const std::int64_t now = may2 + 3 * kHour;
    EXPECT_TRUE(UtilsExtend::checkIsToday(may2 + 10 * kHour, now)) << zone.tz;
    EXPECT_FALSE(UtilsExtend::checkIsToday(may2 - kDay + 10 * kHour, now)) << zone.tz;
    EXPECT_EQ(UtilsExtend::TimeGapDay(may2 + 10 * kHour, now), 1) << zone.tz;
  }
  // 03:00 on 2 May in UTC+8 is still 1 May in UTC: the day follows the zone.
  ScopedTimeZone utc("UTC");
  const std::int64_t now = kMay2Utc - 8 * kHour + 3 * kHour;
  EXPECT_TRUE(UtilsExtend::checkIsToday(kMay2Utc - kDay + 10 * kHour, now));
  EXPECT_FALSE(UtilsExtend::checkIsToday(kMay2Utc + 2 * kHour, now));
}

TEST_F(UtilsExtendTime, TimeGapDayCountsWholeDaysFromTheDayStart) {
  struct Case {
    std::int64_t fromStart;
    int gap;
  };
  const Case cases[] = {
      {6 * kHour, 1},   {1, 1},          {kDay, 1},  {30 * kHour, 2}, {kDay + 1, 2},
      {2 * kDay + 1, 3}, {0, 0},          {-kHour, 0}, {-kDay + 1, 0},  {-kDay, -1},
      {-25 * kHour, -1}, {-2 * kDay - 1, -2},
  };
  for (const Zone& zone : AllZones()) {
    ScopedTimeZone tz(zone.tz);
    const std::int64_t start = kMay2Utc - zone.offset;
    for (const auto& c : cases) {
      EXPECT_EQ(UtilsExtend::TimeGapDay(start + c.fromStart, start + 5 * kHour), c.gap)
          << zone.tz << " " << c.fromStart;
      SetNowSec(start + 23 * kHour);
      EXPECT_EQ(UtilsExtend::TimeGapDay(start + c.fromStart), c.gap) << zone.tz << " " << c.fromStart;
    }
  }
  EXPECT_EQ(UtilsExtend::TimeGapDay(Int64Limits::max(), kMay2Utc), std::numeric_limits<int>::max());
  EXPECT_EQ(UtilsExtend::TimeGapDay(Int64Limits::min(), kMay2Utc), std::numeric_limits<int>::min());
}

TEST_F(UtilsExtendTime, DayStartFollowsClockChanges) {
  // 31 March 2024 in Central Europe has 23 hours: midnight is still at
  // UTC+1 although the reference time is in summer time (UTC+2).
  ScopedTimeZone tz("CET-1CEST,M3.5.0,M10.5.0/3");
  const std::int64_t midnight = 1711839600;  // 2024-03-31 00:00 UTC+1
  const std::int64_t evening = midnight + 20 * kHour;
  EXPECT_FALSE(UtilsExtend::checkIsToday(midnight, evening));
  EXPECT_TRUE(UtilsExtend::checkIsToday(midnight + 1, evening));
  EXPECT_EQ(UtilsExtend::TimeGapDay(midnight + 1, evening), 1);
  EXPECT_EQ(UtilsExtend::TimeGapDay(midnight, evening), 0);
}

TEST_F(UtilsExtendTime, DayStartWhenMidnightIsSkipped) {
  // A zone whose clocks jump from 00:00 to 01:00 on 1 April: that day starts
  // at 01:00, the moment of the change.
  ScopedTimeZone tz("XST3XDT,M4.1.0/0,M10.1.0/0");
  // 2024-04-07 (first Sunday of April) 00:00 at UTC−3 is 03:00 UTC.
  const std::int64_t change = 1712458800;
  EXPECT_EQ(UtilsExtend::ConvertStringToDateTime(change, "yyyy-MM-dd HH:mm"), "2024-04-07 01:00");
  EXPECT_EQ(UtilsExtend::ConvertStringToDateTime(change - 1, "yyyy-MM-dd HH:mm:ss"), "2024-04-06 23:59:59");
  EXPECT_EQ(UtilsExtend::TimeGapDay(change, change + 5 * kHour), 0);
  EXPECT_TRUE(UtilsExtend::checkIsToday(change + 1, change + 5 * kHour));
  EXPECT_FALSE(UtilsExtend::checkIsToday(change - 1, change + 5 * kHour));
}

TEST_F(UtilsExtendTime, GetTimestampJoinsClockDigitsAndRandomNumber) {
  // Seeds whose first Range(0, 9999) is 4567 and 5.
  constexpr std::uint32_t kSeed4567 = 2112;
  constexpr std::uint32_t kSeed5 = 14680;
  struct Case {
    std::int64_t clockSec;
    std::uint32_t seed;
    int id;
  };
  const Case cases[] = {
      {1700000123, kSeed4567, 1234567},
      {1700000123, kSeed5, 1235},
      {1700000003, kSeed4567, 34567},  // "003" loses its zeros when read
      {1700000000, kSeed5, 5},
      {42, kSeed5, 425},                 // fewer than three digits: all of them
      {4102444800, kSeed5, 8005},        // 2100-01-01, beyond 32-bit seconds
  };
  for (const auto& c : cases) {
    SetNowMillis(c.clockSec * 1000 + 999);  // whole seconds, not rounded
    Random::InitState(c.seed);
    EXPECT_EQ(UtilsExtend::GetTimestamp(), c.id) << c.clockSec << " " << c.seed;
  }
}

TEST(UtilsExtendDuration, GetDayWritesAtMostTwoUnits) {
  struct Case {
    std::int64_t gap;
    const char* text;
  };
  const Case cases[] = {
      {0, "0秒"},
      {59, "59秒"},
      {60, "1分钟"},
      {61, "1分钟1秒"},
      {3599, "59分钟59秒"},
      {3600, "1小时"},
      {3725, "1小时2分钟"},  // the last 5 s are dropped
      {86399, "23小时59分钟"},
      {86400, "1天"},
      {90000, "1天1小时"},
      {2591999, "29天23小时"},
      {2592000, "1个月"},
      {31103999, "11个月29天"},
      {31104000, "1年"},
      {40000000, "1年3个月"},
      {-59, "-59秒"},
      {-90, "-1分钟-30秒"},
      {-90000, "-1天-1小时"},
      {2147483647, "69年15天"},
      // Beyond 32 bits the count of years is still right.
      {4294967296, "138年1个月"},
      {Int64Limits::max(), "296533308798年20天"},
      {Int64Limits::min(), "-296533308798年-20天"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UtilsExtend::GetDay(c.gap), c.text) << c.gap;
  }
  EXPECT_EQ(UtilsExtend::GetDay(std::int32_t{3725}), "1小时2分钟");
}

TEST(UtilsExtendDuration, DayStrLeavesTheRemainder) {
  struct Case {
    std::int64_t gap;
    const char* text;
    std::int64_t rest;
  };
  const Case cases[] = {
      {45, "45秒", 0},
      {3725, "1小时", 125},
      {125, "2分钟", 5},
      {-90, "-1分钟", -30},
      {40000000, "1年", 8896000},
      {2592001, "1个月", 1},
  };
  for (const auto& c : cases) {
    std::int64_t gap = c.gap;
    EXPECT_EQ(UtilsExtend::dayStr(gap), c.text) << c.gap;
    EXPECT_EQ(gap, c.rest) << c.gap;
  }
}

}  // namespace
}  // namespace vexora
