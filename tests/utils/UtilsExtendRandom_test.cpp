#include "vexora/utils/UtilsExtendRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "utils/detail/Guid.h"
#include "utils/detail/NameTables.h"
#include "vexora/core/Random.h"

namespace vexora {
namespace {

TEST(UtilsExtendRandom, IntRangeExcludesMax) {
  Random::InitState(7);
  for (int i = 0; i < 200; ++i) {
    EXPECT_EQ(UtilsExtend::RandomRange(5, 6), 5);
    EXPECT_EQ(UtilsExtend::RandomRange(3, 3), 3);
  }
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int v = UtilsExtend::RandomRange(-2, 3);
    ASSERT_GE(v, -2);
    ASSERT_LT(v, 3);
    seen.insert(v);
  }
  EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
}

TEST(UtilsExtendRandom, FloatRangeIncludesBothEnds) {
  // The first draw after this seed is the generator's top value range.
  Random::InitState(14784396);
  EXPECT_EQ(UtilsExtend::RandomRange(0.0f, 1.0f), 1.0f);
  Random::InitState(3);
  for (int i = 0; i < 2000; ++i) {
    const float v = UtilsExtend::RandomRange(-1.5f, 2.5f);
    ASSERT_GE(v, -1.5f);
    ASSERT_LE(v, 2.5f);
  }
}

TEST(UtilsExtendRandom, DrawsFromTheSharedGenerator) {
  Random::InitState(99);
  const int a = Random::Range(0, 1000);
  const float b = Random::Range(0.0f, 10.0f);
  Random::InitState(99);
  EXPECT_EQ(UtilsExtend::RandomRange(0, 1000), a);
  EXPECT_EQ(UtilsExtend::RandomRange(0.0f, 10.0f), b);
}

TEST(UtilsExtendRandom, GuidBytesBecomeTheIdInStandardByteOrder) {
  struct Case {
    detail::GuidBytes random;
    std::int64_t id;
  };
  const Case cases[] = {
      // GUID 00010203-0405-4607-8809-0a0b0c0d0e0f: third, second, first field.
      {{0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f},
       0x4607'0405'0001'0203},
      {{0x12, 0x34, 0x56, 0x78, 0x9a, 0xbc, 0xde, 0xf0, 0xff, 0, 0, 0, 0, 0, 0, 0}, 0x4ef0'9abc'1234'5678},
      {{}, std::int64_t{1} << 62},  // the smallest id
      {{0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff},
       (std::int64_t{1} << 62) + (std::int64_t{1} << 60) - 1},  // the largest
  };
  for (const auto& c : cases) {
    const detail::GuidBytes guid = detail::GuidV4(c.random);
    EXPECT_EQ(guid[6] >> 4, 4);            // version
    EXPECT_EQ(guid[8] & 0xC0, 0x80);       // variant
    EXPECT_EQ(detail::GuidToInt64(guid), c.id) << std::hex << c.id;
  }
}

TEST(UtilsExtendRandom, UuidsArePositiveWithTopDigitFour) {
  std::set<std::int64_t> seen;
  for (int i = 0; i < 1000; ++i) {
    const std::int64_t id = UtilsExtend::UUID();
    ASSERT_GT(id, 0);
    ASSERT_EQ(id >> 60, 4) << std::hex << id;
    seen.insert(id);
  }
  EXPECT_EQ(seen.size(), 1000u);  // 60 random bits: a repeat means a broken source
  // The random source is the operating system's, not the seeded generator.
  Random::InitState(5);
  const std::int64_t first = UtilsExtend::UUID();
  Random::InitState(5);
  EXPECT_NE(UtilsExtend::UUID(), first);
}

template <class Table>
bool Holds(const Table& table, std::string_view entry) {
  return std::find(table.begin(), table.end(), entry) != table.end();
}

// Whether `name` is a surname of the table followed by an entry of `given`.
template <class Table>
bool SplitsInto(std::string_view name, const Table& given) {
  for (std::string_view surname : detail::firName) {
    if (name.starts_with(surname) && Holds(given, name.substr(surname.size()))) return true;
  }
  return false;
}

TEST(UtilsExtendRandom, RandomNameIsSurnameThenGivenName) {
  for (std::uint32_t seed : {1u, 2u, 3u, 1000u, 65535u}) {
    Random::InitState(seed);
    const int surname = Random::Range(0, static_cast<int>(detail::firName.size()));
    const int man = Random::Range(0, static_cast<int>(detail::manSecond.size()));
    Random::InitState(seed);
    EXPECT_EQ(UtilsExtend::RandomName(),
              std::string(detail::firName[surname]) + std::string(detail::manSecond[man]));

    Random::InitState(seed);
    const int surname2 = Random::Range(0, static_cast<int>(detail::firName.size()));
    const int woman = Random::Range(0, static_cast<int>(detail::womanSecond.size()));
    Random::InitState(seed);
    EXPECT_EQ(UtilsExtend::RandomName(false),
              std::string(detail::firName[surname2]) + std::string(detail::womanSecond[woman]));
  }
}

TEST(UtilsExtendRandom, RandomNamesKeepToTheirTables) {
  Random::InitState(11);
  std::set<std::size_t> lengths;
  for (int i = 0; i < 3000; ++i) {
    const std::string man = UtilsExtend::RandomName();
    const std::string woman = UtilsExtend::RandomName(false);
    ASSERT_TRUE(SplitsInto(man, detail::manSecond)) << man;
    ASSERT_TRUE(SplitsInto(woman, detail::womanSecond)) << woman;
    // Every Chinese character of the tables takes three bytes in UTF-8.
    lengths.insert(man.size() / 3);
    lengths.insert(woman.size() / 3);
  }
  // A compound surname with a two-character given name gives four.
  EXPECT_EQ(lengths, (std::set<std::size_t>{2, 3, 4}));
}

}  // namespace
}  // namespace vexora
