/*
 * Covers a small array list that starts without a buffer, takes four slots at the first add and
 * doubles when full, and whose contents are read back through Count and the indexer, so unused
 * slots do not show in the comparisons.
 */
#include "vexora/collections/BufferPoolNodeList.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vexora {
namespace {

std::vector<int> Items(const BufferPoolNodeList<int>& list) {
  std::vector<int> out;
  for (int i = 0; i < list.Count(); ++i) out.push_back(list[i]);
  return out;
}

TEST(BufferPoolNodeList, DoublesFromFourAndKeepsTheItems) {
  BufferPoolNodeList<int> list;
  EXPECT_EQ(list.buffer, nullptr);
  std::vector<int> capacities;
  for (int i = 0; i < 9; ++i) {
    list.Add(i);
    capacities.push_back(list.Capacity());
  }
  // Recorded after each add: the fifth and the ninth find the buffer full and double it.
  EXPECT_EQ(capacities, (std::vector<int>{4, 4, 4, 4, 8, 8, 8, 8, 16}));
  EXPECT_EQ(Items(list), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(BufferPoolNodeList, InsertOutsideTheItemsAppends) {
  struct Case {
    int index;
    std::vector<int> expected;
  };
  const std::vector<Case> cases = {
      {0, {9, 1, 2, 3}}, {2, {1, 2, 9, 3}}, {3, {1, 2, 3, 9}},
      {7, {1, 2, 3, 9}}, {-1, {1, 2, 3, 9}},
  };
  for (const auto& c : cases) {
    BufferPoolNodeList<int> list;
    for (int v : {1, 2, 3}) list.Add(v);
    list.Insert(c.index, 9);
    EXPECT_EQ(Items(list), c.expected) << "index " << c.index;
  }
}

TEST(BufferPoolNodeList, MovesItemsThatCannotBeCopied) {
  BufferPoolNodeList<std::unique_ptr<int>> list;
  // Inserting at the front shifts all earlier items, and the fifth insert also grows the buffer
  // from four slots, so both paths must move the pointers; a copy would not compile.
  for (int i = 0; i < 5; ++i) list.Insert(0, std::make_unique<int>(i));
  std::vector<int> values;
  for (int i = 0; i < list.Count(); ++i) values.push_back(*list[i]);
  EXPECT_EQ(values, (std::vector<int>{4, 3, 2, 1, 0}));
}

}  // namespace
}  // namespace vexora
