#include "vexora/collections/WeightUtil.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "vexora/core/Random.h"

namespace vexora {
namespace {

// Seeds the shared generator so that its next Range(0, total) is r. The
// picker draws exactly one such number, so this chooses its r.
void NextDrawIs(int r, int total) {
  for (std::uint32_t seed = 1;; ++seed) {
    Random::InitState(seed);
    if (Random::Range(0, total) == r) {
      Random::InitState(seed);
      return;
    }
  }
}

// What the picker gives for each r from 0 to total - 1.
std::vector<std::string> DrawsByR(WeightUtil<std::string>& picker, int total) {
  std::vector<std::string> out;
  for (int r = 0; r < total; ++r) {
    NextDrawIs(r, total);
    out.push_back(picker.GetOne());
  }
  return out;
}

using Names = std::vector<std::string>;

TEST(WeightUtil, EachValueCoversAsManyDrawsAsItsWeight) {
  WeightUtil<std::string> picker;
  picker.SetVal("A", 1);
  picker.SetVal("B", 3);
  EXPECT_EQ(DrawsByR(picker, 4), (Names{"A", "B", "B", "B"}));
  EXPECT_TRUE(picker.CanPop());
}

TEST(WeightUtil, DrawsWalkTheEntriesByAscendingWeightInInsertionOrderOfTies) {
  WeightUtil<std::string> picker;
  picker.SetVal("five", 5);
  picker.SetVal("one", 1);
  picker.SetVal("three", 3);
  EXPECT_EQ(DrawsByR(picker, 9),
            (Names{"one", "three", "three", "three", "five", "five", "five", "five", "five"}));

  // Added later, re-sorted at the next draw; ties keep their order.
  picker.SetVal("three again", 3);
  picker.SetVal("zero", 0);
  picker.SetVal("one again", 1);
  EXPECT_EQ(DrawsByR(picker, 13),
            (Names{"one", "one again", "three", "three", "three", "three again", "three again",
                   "three again", "five", "five", "five", "five", "five"}));
}

TEST(WeightUtil, PopRemovesTheDrawnEntryAndItsWeight) {
  WeightUtil<std::string> picker;
  picker.SetVal("B", 3);  // same value twice: two entries
  picker.SetVal("A", 1);
  picker.SetVal("B", 3);
  NextDrawIs(2, 7);  // the first B
  EXPECT_EQ(picker.Pop(), "B");
  EXPECT_EQ(DrawsByR(picker, 4), (Names{"A", "B", "B", "B"}));
  NextDrawIs(3, 4);
  EXPECT_EQ(picker.Pop(), "B");
  // Only A is left: weight 1, every draw gives it.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(picker.GetOne(), "A");
  EXPECT_EQ(picker.Pop(), "A");
  EXPECT_FALSE(picker.CanPop());
  EXPECT_EQ(picker.Pop(), "");
  EXPECT_EQ(picker.GetOne(), "");
}

TEST(WeightUtil, WeightZeroIsNeverDrawnAndAZeroTotalDrawsNothing) {
  WeightUtil<std::string> picker;
  picker.SetVal("never", 0);
  EXPECT_EQ(picker.GetOne(), "");
  EXPECT_EQ(picker.Pop(), "");
  EXPECT_TRUE(picker.CanPop());  // the entry stays

  picker.SetVal("always", 2);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(picker.GetOne(), "always");
}

TEST(WeightUtil, NegativeWeightsCanLeaveTheDrawEmpty) {
  WeightUtil<int> picker;
  picker.SetVal(7, -2);
  picker.SetVal(8, 1);  // total -1: r is 0, and no running sum exceeds it
  EXPECT_EQ(picker.GetOne(), 0);
  EXPECT_EQ(picker.Pop(), 0);
  EXPECT_TRUE(picker.CanPop());
}

}  // namespace
}  // namespace vexora
