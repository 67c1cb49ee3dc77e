/*
 * Follows a skeleton from JSON text to a pose: parsing bones, slots, events and animations,
 * sampling a timeline of keys, and chaining bone transforms from parent to child. Parsed data is
 * read-only and is handed to a Skeleton, which holds what changes: local bone values, the
 * attachment each slot shows and the overall colour. After a local bone value is written,
 * UpdateWorldTransform carries it down the chain to the world positions. Expected numbers are
 * worked out by hand from small skeletons.
 */
#include "vexora/animation/SkeletonData.h"

#include <gtest/gtest.h>

#include "SkeletonFixture.h"
#include "vexora/animation/Skeleton.h"

namespace vexora {
namespace {

TEST(SkeletonData, ReadsBonesSlotsEventsAndAnimations) {
  auto data = test::ArmSkeleton();
  ASSERT_TRUE(data);
  ASSERT_EQ(data->bones().size(), 3u);
  // Parents are stored as indexes into the bone list: hand is bone 2 and its parent, arm, is bone
  // 1.
  EXPECT_EQ(data->bones()[2].parent, 1);
  EXPECT_EQ(data->slots()[1].attachments.size(), 2u);
  // A slot's attachment is an index into that slot's own list. It is signed because -1 means none,
  // so the cast is only right for a slot that has an attachment, as this one does.
  EXPECT_EQ(data->slots()[1].attachments[static_cast<std::size_t>(data->slots()[1].attachment)].name, "open");
  const auto* walk = data->FindAnimation("walk");
  ASSERT_TRUE(walk);
  ASSERT_EQ(walk->events.size(), 2u);
  EXPECT_EQ(walk->events[0].intValue, 1);
  EXPECT_EQ(walk->events[0].stringValue, "dust");   // from the event's defaults
  EXPECT_EQ(walk->events[1].stringValue, "right");  // overridden by the key
  EXPECT_FLOAT_EQ(data->FindAnimation("attack")->duration, 0.4f);
  // Paths follow slot order and, within a slot, the order of its attachments. The closed fist is
  // included although the setup pose does not show it.
  EXPECT_EQ(data->SpritePaths(), (std::vector<std::string>{"fig/body", "fig/open", "fig/closed"}));
}

TEST(SkeletonData, DurationDefaultsToTheLastKeyOrEvent) {
  // No duration is given. The last rotate key is at 0.3 and the event at 0.7, so the later one,
  // 0.7, sets the length.
  auto data = SkeletonData::Parse(R"({"bones": [{"name": "root"}], "events": {"e": {}},
    "animations": {"a": {"bones": {"root": {"rotate": [{"time": 0.3, "angle": 1}]}},
                         "events": [{"time": 0.7, "name": "e"}]}}})");
  ASSERT_TRUE(data);
  EXPECT_FLOAT_EQ(data->FindAnimation("a")->duration, 0.7f);
}

TEST(SkeletonData, BadInputNamesTheCulpritAndLoadsNothing) {
  struct Case {
    const char* json;
    const char* says;
  };
  const Case cases[] = {
      {R"({"bones": [{"name": "root"}, {"name": "arm", "parent": "torso"}]})", "parent bone 'torso'"},
      // A parent listed after its child is as good as missing.
      {R"({"bones": [{"name": "root"}, {"name": "arm", "parent": "hand"}, {"name": "hand", "parent": "root"}]})",
       "bone 'arm': parent bone 'hand'"},
      {R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root", "attachment": "cape"}]})",
       "slot 's': unknown attachment 'cape'"},
      {R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "leg"}]})", "bone 'leg' is not defined"},
      {R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root", "attachments": {"a": {"sprite": "x"}}}],
          "animations": {"run": {"slots": {"s": {"attachment": [{"time": 0, "name": "b"}]}}}}})",
       "animation 'run', slot 's': unknown attachment 'b'"},
      {R"({"bones": [{"name": "root"}], "animations": {"run": {"bones": {"tail": {"rotate": []}}}}})",
       "animation 'run', bone 'tail' is not defined"},
      {R"({"bones": [{"name": "root"}], "animations": {"run": {"events": [{"time": 0, "name": "boom"}]}}})",
       "event 'boom' is not defined"},
      {R"({"bones": [{"name": "root"}], "animations": {"run": {"bones": {"root": {"rotate":
          [{"time": 0.5, "angle": 0}, {"time": 0.2, "angle": 1}]}}}}})",
       "not go back"},
      {R"({"bones": [{"name": "root"}], "animations": {"run": {"bones": {"root": {"rotate":
          [{"time": 0, "angle": 0, "curve": "bezier"}]}}}}})",
       "curve \"bezier\""},
      {R"({"bones": [{"name": "root", "colour": 1}]})", "unknown member \"colour\""},
      {R"({"bones": []})", "root bone"},
      {R"({"bones": [{"name": "root"}, {"name": "b"}]})", "bone 'b' has no parent"},
      {R"({"bones": [)", "not JSON"},
  };
  for (const Case& c : cases) {
    // New for each case, so the text searched below can only come from this call to Parse.
    std::string error;
    EXPECT_FALSE(SkeletonData::Parse(c.json, "fig", &error)) << c.json;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    // rfind with position 0 can match only at the very start, so this checks that the message
    // opens with the skeleton's name.
    EXPECT_EQ(error.rfind("skeleton 'fig': ", 0), 0u) << error;
  }
}

TEST(Timeline, LinearKeysInterpolateAndSteppedKeysHold) {
  Timeline t;
  // times, values and stepped run in parallel, one entry for each key. Only the first of the four
  // value components carries a number here.
  t.times = {0, 1, 2};
  t.values = {{0, 0, 0, 0}, {10, 0, 0, 0}, {20, 0, 0, 0}};
  // The flag belongs to the key that opens a span. Key 0 interpolates, giving 2.5 at time 0.25;
  // key 1 is stepped, so 10 holds from time 1 until the key at 2.
  t.stepped = {false, true, false};
  struct Case {
    float time;
    float value;
  };
  // 0.999 and 1.99 sit just short of a key, where interpolating gives 9.99 but holding still gives
  // 10. Time 7 is past the last key and keeps that key's 20.
  for (Case c : {Case{0, 0}, Case{0.25f, 2.5f}, Case{0.999f, 9.99f}, Case{1, 10}, Case{1.5f, 10}, Case{1.99f, 10},
                 Case{2, 20}, Case{7, 20}}) {
    std::array<float, 4> v{};
    ASSERT_TRUE(t.Evaluate(c.time, v));
    EXPECT_NEAR(v[0], c.value, 1e-4f) << "at " << c.time;
  }
  t.times = {0.5f, 1, 2};
  std::array<float, 4> v{};
  EXPECT_FALSE(t.Evaluate(0.4f, v));  // before the first key: the pose is left alone
}

TEST(Skeleton, WorldTransformsFollowTheBoneChain) {
  auto data = SkeletonData::Parse(R"({"bones": [
    {"name": "root", "x": 5, "y": 0, "rotation": 90},
    {"name": "upper", "parent": "root", "x": 10, "rotation": 90, "scaleX": 2},
    {"name": "lower", "parent": "upper", "x": 3, "y": 1}]})");
  ASSERT_TRUE(data);
  // The constructor must leave world positions worked out, since the first checks read them with
  // no call to UpdateWorldTransform.
  Skeleton s(std::move(data));
  // These are references, not copies, so the checks at the end of the test see the values that the
  // later update writes.
  const Bone& root = s.bones()[0];
  const Bone& upper = s.bones()[1];
  const Bone& lower = s.bones()[2];
  // root turned 90: its x axis points up. upper sits 10 along it: (5, 10),
  // turned 180 in total, its x axis stretched by 2 pointing left.
  EXPECT_NEAR(root.worldX, 5, 1e-4f);
  EXPECT_NEAR(upper.worldX, 5, 1e-4f);
  EXPECT_NEAR(upper.worldY, 10, 1e-4f);
  // 180 and -180 degrees are the same turn, so only the size of the angle is checked.
  EXPECT_NEAR(std::abs(upper.worldRotation()), 180, 1e-3f);
  // lower at (3, 1) in upper's space: 6 to the left, 1 down (y flipped by the turn).
  EXPECT_NEAR(lower.worldX, -1, 1e-4f);
  EXPECT_NEAR(lower.worldY, 9, 1e-4f);

  // With root no longer turned, upper lies 10 along the plain x axis from (5, 0), which puts it at
  // (15, 0).
  s.bones()[0].rotation = 0;
  s.UpdateWorldTransform();
  EXPECT_NEAR(upper.worldX, 15, 1e-4f);
  EXPECT_NEAR(upper.worldY, 0, 1e-4f);
}

TEST(Skeleton, AttachmentsAndColour) {
  Skeleton s(test::ArmSkeleton());
  EXPECT_TRUE(s.SetAttachment("fist", "closed"));
  EXPECT_EQ(s.FindSlot("fist")->attachment, 1);
  EXPECT_FALSE(s.SetAttachment("fist", "glove"));
  // An unknown slot is refused in the same way as an unknown attachment: by returning false, not
  // by throwing.
  EXPECT_FALSE(s.SetAttachment("cape", "closed"));
  EXPECT_TRUE(s.SetAttachment("fist", ""));
  // -1 marks a slot that shows nothing. SetToSetupPose below brings back index 0, the open fist.
  EXPECT_EQ(s.FindSlot("fist")->attachment, -1);
  s.SetAlpha(0.25f);
  EXPECT_FLOAT_EQ(s.color().a, 0.25f);
  EXPECT_FLOAT_EQ(s.alpha(), 0.25f);
  s.SetToSetupPose();
  EXPECT_EQ(s.FindSlot("fist")->attachment, 0);
  EXPECT_FLOAT_EQ(s.alpha(), 0.25f);  // the skeleton's own colour is not part of the pose
}

}  // namespace
}  // namespace vexora
