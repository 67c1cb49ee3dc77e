#include "vexora/utils/UtilsExtendRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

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

// Draws of both kinds, interleaved, after seeding the shared generator.
std::vector<double> Draws(std::uint32_t seed) {
  Random::InitState(seed);
  std::vector<double> out;
  for (int i = 0; i < 50; ++i) {
    out.push_back(UtilsExtend::RandomRange(0, 1'000'000));
    out.push_back(UtilsExtend::RandomRange(0.0f, 10.0f));
  }
  return out;
}

TEST(UtilsExtendRandom, DrawsFromTheSharedGenerator) {
  // Seeding the engine's generator fixes the sequence; another seed changes it.
  EXPECT_EQ(Draws(99), Draws(99));
  EXPECT_NE(Draws(99), Draws(100));
}

TEST(UtilsExtendRandom, IntDrawsAreUniform) {
  // 20,000 draws over 10 values: Pearson's statistic with 9 degrees of
  // freedom stays below 27.88 (p = 0.001) for a uniform source.
  Random::InitState(2024);
  std::vector<int> counts(10, 0);
  const int n = 20'000;
  for (int i = 0; i < n; ++i) ++counts[static_cast<std::size_t>(UtilsExtend::RandomRange(0, 10))];
  double chi2 = 0;
  for (int c : counts) chi2 += (c - n / 10.0) * (c - n / 10.0) / (n / 10.0);
  EXPECT_LT(chi2, 27.88);
  // The float range: mean near the middle, both halves used alike.
  Random::InitState(2025);
  double sum = 0;
  int low = 0;
  for (int i = 0; i < n; ++i) {
    const float v = UtilsExtend::RandomRange(-1.0f, 3.0f);
    sum += v;
    low += v < 1.0f ? 1 : 0;
  }
  // Standard deviation of the mean: 4 / sqrt(12 n) = 0.008; of the count: 71.
  EXPECT_NEAR(sum / n, 1.0, 0.04);
  EXPECT_NEAR(low, n / 2, 400);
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

// Marks every table entry that some split of `name` into surname and given
// name uses. Entries are one or two characters of three UTF-8 bytes each.
void MarkSplits(std::string_view name, const std::set<std::string_view>& given,
                std::set<std::string_view>& surnames, std::set<std::string_view>& givens) {
  static const std::set<std::string_view> all(detail::firName.begin(), detail::firName.end());
  for (std::size_t length : {3u, 6u}) {
    if (name.size() <= length) continue;
    const auto surname = all.find(name.substr(0, length));
    const auto rest = given.find(name.substr(length));
    if (surname == all.end() || rest == given.end()) continue;
    surnames.insert(*surname);
    givens.insert(*rest);
  }
}

TEST(UtilsExtendRandom, EveryEntryOfTheTablesIsDrawn) {
  // Uniform draws reach every entry: 40,000 names give each surname about
  // 140 chances, each woman's given name about 28 (missing one: below 1e-9).
  Random::InitState(31);
  std::set<std::string_view> surnames;
  std::set<std::string_view> men;
  std::set<std::string_view> women;
  const std::set<std::string_view> manTable(detail::manSecond.begin(), detail::manSecond.end());
  const std::set<std::string_view> womanTable(detail::womanSecond.begin(), detail::womanSecond.end());
  for (int i = 0; i < 40'000; ++i) {
    MarkSplits(UtilsExtend::RandomName(), manTable, surnames, men);
    MarkSplits(UtilsExtend::RandomName(false), womanTable, surnames, women);
  }
  EXPECT_EQ(surnames.size(), detail::firName.size());
  EXPECT_EQ(men.size(), detail::manSecond.size());
  EXPECT_EQ(women.size(), detail::womanSecond.size());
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
