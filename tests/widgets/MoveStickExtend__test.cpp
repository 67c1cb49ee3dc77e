/*
 * Checks how a stick angle in degrees maps to one of eight grid steps, on both sides of each
 * sector boundary.
 */
#include "vexora/widgets/MoveStickExtend_.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace vexora {
namespace {

TEST(MoveStickExtend_, EachSectorIncludesItsUpperBound) {
  struct Case {
    float angle;
    Vector2Int step;
  };
  // Sectors are 45 degrees wide around multiples of 45: 22.5 still steps right, 22.6 goes
  // diagonal. NaN fails every comparison and must give (1, -1).
  const Case cases[] = {
      {0, {1, 0}},       {22.5f, {1, 0}},    {22.6f, {1, 1}},     {67.5f, {1, 1}},     {67.6f, {0, 1}},
      {112.5f, {0, 1}},  {112.6f, {-1, 1}},  {157.5f, {-1, 1}},   {157.6f, {-1, 0}},   {202.5f, {-1, 0}},
      {202.6f, {-1, -1}}, {247.5f, {-1, -1}}, {247.6f, {0, -1}},  {292.5f, {0, -1}},   {292.6f, {1, -1}},
      {337.5f, {1, -1}}, {337.6f, {1, 0}},   {359.9f, {1, 0}},    {-10, {1, 0}},
      {std::numeric_limits<float>::quiet_NaN(), {1, -1}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MoveStickExtend_::AngleSpliter(c.angle), c.step) << c.angle;
  }
}

}  // namespace
}  // namespace vexora
