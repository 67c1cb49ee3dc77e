// The geometry, scene-tree, event, tween and skeleton themes of UtilsExtend
// as the gameplay scripts call them.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ScriptTestSupport.h"
#include "vexora/animation/AnimationBindings.h"
#include "vexora/animation/SkeletonAnimation.h"
#include "vexora/animation/SkeletonData.h"
#include "vexora/core/GameObject.h"
#include "vexora/tween/TweenBindings.h"
#include "vexora/ui/Text.h"
#include "vexora/ui/UiBindings.h"
#include "vexora_test/UiFixture.h"

namespace vexora {
namespace {

// Adds the UI, tween and animation bindings to the UI fixture, because the chunks below use Text,
// SetEase and skeleton handles next to UtilsExtend itself. The script host member is built before
// the constructor body registers them.
class UtilsSceneBindings : public test::UiFixture {
 protected:
  UtilsSceneBindings() {
    RegisterUiBindings();
    RegisterTweenBindings();
    RegisterAnimationBindings();
  }
  test::SignedScripts scripts;
};

TEST_F(UtilsSceneBindings, GeometryTakesAndGivesTables) {
  scripts.MustRun(R"lua(
    local x, y = UtilsExtend.XY(3 * 65536 + 65534)
    cell = x .. "," .. y
    local p = UtilsExtend.Parabola({x = 0, y = 0, z = 0}, {x = 10, y = 0, z = 0}, 5, 1.5)
    arc = p.x .. "," .. p.y .. "," .. p.z
    local around = UtilsExtend.EightRound({x = 10, y = 10}, 2)
    first = around[1].x .. "," .. around[1].y .. " of " .. #around
    far = UtilsExtend.DistanceRound(1 * 65536 + 1, 4 * 65536 + 5)
    same = tostring(UtilsExtend.RoundEqual(1.0, 1.000001))
    local q = UtilsExtend.AngleByVector({x = 0, y = 0}, {x = 0, y = 1}, -90)
    level = tostring(UtilsExtend.RoundEqual(q, {x = 0, y = 0, z = 0, w = 1}))
  )lua");
  // A cell packs x above the low 16 bits and y into them as a signed number: 3 * 65536 + 65534
  // unpacks to x = 3 and y = 65534 - 65536 = -2.
  EXPECT_EQ(scripts.Global("cell"), "3,-2");
  // At t = 1.5 the x coordinate stops at the end point, 10, but the height goes on along the
  // curve: 4 * 5 * (1.5 - 2.25) = -15.
  EXPECT_EQ(scripts.Global("arc"), "10.0,-15.0,0.0");
  // The first of the eight neighbours lies 2 below the centre in y, and whole coordinates print
  // without a fraction.
  EXPECT_EQ(scripts.Global("first"), "10,8 of 8");
  // The distance stays squared: cells (1, 1) and (4, 5) differ by 3 and 4, so the result is 9 + 16
  // = 25, not 5.
  EXPECT_EQ(scripts.Global("far"), "25.0");
  EXPECT_EQ(scripts.Global("same"), "true");
  // The direction (0, 1) points at 90 degrees, and the offset of -90 brings it back to zero, the
  // identity rotation. RoundEqual accepts quaternion tables as well as numbers.
  EXPECT_EQ(scripts.Global("level"), "true");
}

TEST_F(UtilsSceneBindings, ScriptPredicatesStopTheWalks) {
  // The tree is A with children B and D, and C below B.
  Transform* a = GameObject::Create("A")->transform();
  Transform* b = GameObject::Create("B", a)->transform();
  GameObject::Create("C", b);
  GameObject::Create("D", a);
  scripts.MustRun(R"lua(
    local seen = {}
    UtilsExtend.FindAllChild(GameObject.Find("A"), function(t) seen[#seen + 1] = t.name end)
    all = table.concat(seen, " ")
    seen = {}
    UtilsExtend.FindAllChild(GameObject.Find("A"), function(t)
      seen[#seen + 1] = t.name
      return t.name ~= "B"
    end)
    stopped = table.concat(seen, " ")
    seen = {}
    UtilsExtend.AllChild(GameObject.Find("A").transform, function(t)
      seen[#seen + 1] = t.name
      return false
    end)
    direct = table.concat(seen, " ")
  )lua");
  // FindAllChild visits children before their parent and leaves out the starting object, so C
  // comes before B. A predicate that returns nothing lets the walk go on; only false stops it,
  // which is why D is missing from the second list. AllChild meets B first and stops there.
  EXPECT_EQ(scripts.Global("all"), "C B D");
  EXPECT_EQ(scripts.Global("stopped"), "C B");
  EXPECT_EQ(scripts.Global("direct"), "B");
}

TEST_F(UtilsSceneBindings, ListRefillAndPointerEventsFromScripts) {
  RectTransform* content = AddRect("content", canvas(), {0, 0}, {400, 400}, false);
  // The list starts with this single item, so reaching a count of 3 means two more rows have to be
  // made.
  AddRect("item", content, {0, 0}, {100, 100});
  scripts.MustRun(R"lua(
    local content = GameObject.Find("Canvas/content")
    shown = UtilsExtend.ReloadViewWithCount(content, 3)
    local n = 0
    for i = 0, 1 do
      n = UtilsExtend.ReloadViewListWithOldChild(content, n, function(item) item.gameObject.name = "row" .. i end)
    end
    next_index = n
    clicks = ""
    -- the rows overlap: the last active one (row1) is on top
    UtilsExtend.OnEvent(content.transform:GetChild(1), "PointerClick", function(e)
      clicks = clicks .. e.pointerId .. "@" .. e.position.x .. "," .. e.position.y
    end)
    UtilsExtend.OnEvent(content.transform:GetChild(1), 4, function(e) clicks = clicks .. "replaced" .. e.pointerId end)
  )lua");
  EXPECT_EQ(scripts.Global("shown"), "3");
  // Each call hands one row to the callback and returns the next index, 0 to 1 to 2. The third row
  // is handed to no callback and ends up inactive, though it still counts as a child.
  EXPECT_EQ(scripts.Global("next_index"), "2");
  EXPECT_EQ(content->childCount(), 3);
  EXPECT_EQ(content->GetChild(1)->gameObject()->name(), "row1");
  EXPECT_FALSE(content->GetChild(2)->gameObject()->activeSelf());
  Tap({640, 360});
  // Event 4 and "PointerClick" are the same event, and a second registration replaces the first.
  // One tap therefore runs only the later handler, with pointer id 0.
  EXPECT_EQ(scripts.Global("clicks"), "replaced0");

  scripts.MustRun(R"lua(
    ok, why = pcall(function() UtilsExtend.OnEvent(GameObject.Find("Canvas/content"), "Wiggle", print) end)
  )lua");
  EXPECT_EQ(scripts.Global("ok"), "false");
  // An unknown event name raises a script error instead of being ignored.
  EXPECT_NE(scripts.Global("why").find("event type"), std::string::npos) << scripts.Global("why");
}

TEST_F(UtilsSceneBindings, NumToAndTimersFromScripts) {
  // NumTo is given only the target, so the start value comes from this text, read as 1200 despite
  // its comma.
  AddRect("gold", canvas(), {0, 200}, {200, 40}, false)->gameObject()->AddComponent<Text>()->SetText("1,200");
  scripts.MustRun(R"lua(
    local gold = GameObject.Find("Canvas/gold")
    UtilsExtend.NumTo(gold, 1500, 1.0):SetEase("Linear")
    fired = false
    UtilsExtend.WaitForSeconds(Text.Of(gold), 0.3):OnComplete(function() fired = true end)
  )lua");
  // 25 steps of 0.02 s make 0.5 s, half of the linear tween: 1200 + 300 * 0.5 = 1350. The 0.3 s
  // timer has fired by then. The 30 further steps bring the total to 1.1 s, past the end.
  Steps(25, 0.02);
  EXPECT_EQ(scripts.Eval("Text.Of(GameObject.Find('Canvas/gold')).text"), "1,350");
  EXPECT_EQ(scripts.Global("fired"), "true");
  Steps(30, 0.02);
  EXPECT_EQ(scripts.Eval("Text.Of(GameObject.Find('Canvas/gold')).text"), "1,500");
}

TEST_F(UtilsSceneBindings, SkeletonPlayGivesAHandleWithOneShotHooks) {
  std::string error;
  std::shared_ptr<const SkeletonData> data = SkeletonData::Parse(R"({"bones": [{"name": "root"}],
      "animations": {"walk": {"duration": 1}, "die": {"duration": 0.5}}})",
                                  "figure", &error);
  ASSERT_TRUE(data) << error;
  GameObject::Create("hero")->AddComponent<SkeletonAnimation>()->SetSkeletonData(data);
  scripts.MustRun(R"lua(
    local hero = GameObject.Find("hero")
    local walk = UtilsExtend.PlayLoop(hero, "walk")
    completes = 0
    UtilsExtend.OnComplete(walk, function() completes = completes + 1 end)
    name = walk.name
    ended = ""
    die = UtilsExtend.PlayDelay(hero, "die", function(anim, track) ended = anim .. track end)
    missing = tostring(UtilsExtend.Play(hero, "fly"))
  )lua");
  EXPECT_EQ(scripts.Global("name"), "walk");
  // Asking for an animation the skeleton lacks gives nil, not an error.
  EXPECT_EQ(scripts.Global("missing"), "nil");
  Steps(120, 0.02);  // walk's first loop ends, die plays once
  EXPECT_EQ(scripts.Global("completes"), "1");
  // The hook receives the animation name and the track number, here "die" and 0. The 2.4 s that
  // were stepped leave room for walk's 1 s and die's 0.5 s.
  EXPECT_EQ(scripts.Global("ended"), "die0");
  Step();
  // The script may hold a handle longer than its animation lives. After that, alive reads false
  // and name reads nil.
  EXPECT_EQ(scripts.Eval("die.alive"), "false");
  EXPECT_EQ(scripts.Eval("die.name"), "nil");
  scripts.MustRun("UtilsExtend.OnEnd(die, function() end)");  // a gone handle is ignored
}

}  // namespace
}  // namespace vexora
