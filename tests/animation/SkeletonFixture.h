/*
 * Supplies one skeleton, as JSON text and as parsed data, to the tests of parsing, posing and
 * drawing. Those tests spell out positions, key times and sprite paths taken from it, so a changed
 * number here changes what they must expect.
 */
#pragma once
// A small skeleton for the tests: root -> arm -> hand, two slots, a few
// animations whose poses can be worked out by hand.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "vexora/animation/SkeletonData.h"

namespace vexora::test {

// In the setup pose the hand lies at 10 + 20 = 30 along x. In attack, the stepped key keeps the
// arm level until 0.2, when it jumps up by 10 as the fist closes and hit fires. In idle, the turn
// of 180 and the x scale of 2 put the hand at 10 - 40 = -30.
inline constexpr const char* kArmSkeleton = R"({
  "bones": [
    {"name": "root"},
    {"name": "arm", "parent": "root", "x": 10, "y": 0},
    {"name": "hand", "parent": "arm", "x": 20, "y": 0}
  ],
  "slots": [
    {"name": "body", "bone": "root", "attachment": "body",
     "attachments": {"body": {"sprite": "fig/body", "width": 20, "height": 20}}},
    {"name": "fist", "bone": "hand", "attachment": "open",
     "attachments": {"open": {"sprite": "fig/open", "width": 8, "height": 8},
                     "closed": {"sprite": "fig/closed", "width": 8, "height": 8}}}
  ],
  "events": {"step": {"int": 1, "string": "dust"}, "hit": {}},
  "animations": {
    "walk": {"duration": 1,
             "bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}]}},
             "events": [{"time": 0, "name": "step"}, {"time": 0.5, "name": "step", "string": "right"}]},
    "attack": {"duration": 0.4,
               "bones": {"arm": {"translate": [{"time": 0, "x": 0, "y": 0, "curve": "stepped"},
                                               {"time": 0.2, "x": 0, "y": 10}]}},
               "slots": {"fist": {"attachment": [{"time": 0.2, "name": "closed"}],
                                  "color": [{"time": 0, "color": [1, 1, 1, 1]}, {"time": 0.4, "color": [1, 0, 0, 0.5]}]}},
               "events": [{"time": 0.2, "name": "hit"}]},
    "idle": {"duration": 0.5,
             "bones": {"arm": {"rotate": [{"time": 0, "angle": 180}],
                               "scale": [{"time": 0, "x": 2, "y": 1}]}}}
  }
})";

// Parses anew on each call, so callers do not share a data object. ASSERT macros return without a
// value and cannot be used in a function that returns one; after a failed parse the test is marked
// as failed, but the empty pointer is still returned.
inline std::shared_ptr<const SkeletonData> ArmSkeleton() {
  std::string error;
  std::shared_ptr<const SkeletonData> data = SkeletonData::Parse(kArmSkeleton, "arm", &error);
  EXPECT_TRUE(data) << error;
  return data;
}

}  // namespace vexora::test
