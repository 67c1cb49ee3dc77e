/*
 * Checks the name tables as data: their sizes, the length of their entries, the absence of
 * duplicates and the position of known rows. ChineseLength sorts an entry into one character, two
 * characters or malformed, and ExpectWellFormed tallies those classes over a whole table. Slice
 * copies a run of rows so that it can be compared with a literal list. The counts are fixed
 * numbers, so adding or removing a name means changing the expectations here as well.
 */
#include "utils/detail/NameTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "utils/detail/Utf8.h"

namespace vexora {
namespace {

using Rows = std::vector<std::string_view>;

// 1 or 2 when `entry` is that many CJK unified ideographs, else 0.
std::size_t ChineseLength(std::string_view entry) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < entry.size();) {
    const auto cp = detail::utf8::Decode(entry, at);
    // The two ranges are the basic CJK ideograph block and Extension A; an ideograph from a later
    // extension would count as malformed.
    const bool cjk = (cp.value >= 0x4E00 && cp.value <= 0x9FFF) || (cp.value >= 0x3400 && cp.value <= 0x4DBF);
    if (!cjk) return 0;
    // Steps by the decoded byte length, since these ideographs take three bytes each in UTF-8.
    at += cp.length;
    ++count;
  }
  // An empty entry and one of three or more ideographs both end up as 0, the malformed class.
  return count >= 1 && count <= 2 ? count : 0;
}

template <class Table>
Rows Slice(const Table& table, std::size_t from, std::size_t count) {
  // The caller must keep from + count within the table, as nothing here checks it.
  return Rows(table.begin() + static_cast<std::ptrdiff_t>(from),
              table.begin() + static_cast<std::ptrdiff_t>(from + count));
}

template <class Table>
void ExpectWellFormed(const Table& table, std::size_t ones, std::size_t twos, const char* name) {
  std::size_t counts[3] = {0, 0, 0};
  // ChineseLength returns 0, 1 or 2, which is why its result can index the three counters
  // directly.
  for (std::string_view entry : table) ++counts[ChineseLength(entry)];
  EXPECT_EQ(counts[0], 0u) << name << ": entries that are not one or two Chinese characters";
  EXPECT_EQ(counts[1], ones) << name;
  EXPECT_EQ(counts[2], twos) << name;
  // The set compares the text behind the views, so two rows with equal text collapse into one and
  // the sizes differ.
  const std::set<std::string_view> distinct(table.begin(), table.end());
  EXPECT_EQ(distinct.size(), table.size()) << name << " holds an entry twice";
}

TEST(NameTables, SizesLengthsAndNoDuplicates) {
  EXPECT_EQ(detail::firName.size(), 283u);
  EXPECT_EQ(detail::manSecond.size(), 449u);
  EXPECT_EQ(detail::womanSecond.size(), 1444u);
  // The two counts of each table add up to its size: 218 + 65 = 283, 118 + 331 = 449 and 96 + 1348
  // = 1444.
  ExpectWellFormed(detail::firName, 218, 65, "firName");
  ExpectWellFormed(detail::manSecond, 118, 331, "manSecond");
  ExpectWellFormed(detail::womanSecond, 96, 1348, "womanSecond");
}

TEST(NameTables, SingleSurnamesComeBeforeCompoundOnes) {
  for (std::size_t i = 0; i < detail::firName.size(); ++i) {
    // kSingleSurnames is both the number of one-character surnames and the index of the first
    // compound one, so a surname added in the wrong part breaks this split.
    EXPECT_EQ(ChineseLength(detail::firName[i]), i < detail::kSingleSurnames ? 1u : 2u) << i;
  }
}

TEST(NameTables, MenAndWomenShareNoGivenName) {
  for (std::string_view entry : detail::womanSecond) {
    EXPECT_EQ(std::find(detail::manSecond.begin(), detail::manSecond.end(), entry), detail::manSecond.end())
        << entry;
  }
}

TEST(NameTables, KnownRowsInPlace) {
  EXPECT_EQ(Slice(detail::firName, 0, 10), (Rows{"安", "柏", "鲍", "毕", "曹", "岑", "昌", "常", "丁", "酆"}));
  EXPECT_EQ(Slice(detail::firName, detail::kSingleSurnames, 12),
            (Rows{"公冶", "伯赏", "轩辕", "长孙", "司马", "鲜于", "欧阳", "司空", "单于", "夏侯", "上官", "皇甫"}));
  EXPECT_EQ(Slice(detail::firName, 283 - 6, 6), (Rows{"太史", "闻人", "乐羊", "子言", "钟离", "左师"}));

  EXPECT_EQ(Slice(detail::manSecond, 0, 10),
            (Rows{"之玉", "越泽", "锦程", "修杰", "烨伟", "尔曼", "立辉", "致远", "天思", "友绿"}));
  EXPECT_EQ(Slice(detail::manSecond, 449 - 10, 10),
            (Rows{"文涛", "刚", "纲", "晓刚", "洪纲", "砖家", "叫兽", "囧", "婴", "雁"}));
  for (std::string_view one : {"乞", "戾", "嵩", "邑", "瑛", "鸿", "卿"}) {
    EXPECT_NE(std::find(detail::manSecond.begin(), detail::manSecond.end(), one), detail::manSecond.end()) << one;
  }

  EXPECT_EQ(Slice(detail::womanSecond, 0, 10),
            (Rows{"醉易", "紫萱", "紫霜", "紫南", "紫菱", "紫蓝", "紫翠", "紫安", "姿", "芷天"}));
  EXPECT_EQ(Slice(detail::womanSecond, 1444 - 6, 6), (Rows{"觅柔", "雅青", "白亦", "宛凝", "安阳", "苞络"}));
}

}  // namespace
}  // namespace vexora
