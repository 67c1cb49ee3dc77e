/*
 * Runs Lua scripts against live widgets to check the script side of the bindings: finding a
 * component, setting callbacks, calling methods and passing tables. A script stores what it sees
 * in Lua globals, the test then drives touches and frames from C++, and the globals are read back
 * as text. Locals would be lost when a chunk ends, so whatever a later check needs is left global.
 */
#include "vexora/widgets/WidgetsBindings.h"

#include <gtest/gtest.h>

#include "ScriptTestSupport.h"
#include "vexora/core/GameObject.h"
#include "vexora/ui/Toggle.h"
#include "vexora/widgets/BtnPress.h"
#include "vexora/widgets/MoveStick.h"
#include "vexora/utils/UtilsBindings.h"
#include "vexora/widgets/MultiSelectEventTool.h"
#include "vexora/widgets/ToggleColorChange.h"
#include "vexora_test/UiFixture.h"

namespace vexora {
namespace {

class WidgetsBindings : public test::UiFixture {
 protected:
  WidgetsBindings() { RegisterWidgetsBindings(); }
  test::SignedScripts lua_;
};

TEST_F(WidgetsBindings, ScriptsFollowAFloatingStick) {
  RectTransform* area = AddRect("area", canvas(), {0, 0}, {600, 400}, false);
  RectTransform* base = AddRect("stick", area, {0, 0}, {100, 100});
  AddRect("knob", base, {0, 0}, {40, 40});
  base->gameObject()->AddComponent<MoveStick>();
  Step();
  lua_.MustRun(R"lua(
    stick = MoveStick.Get(GameObject.Find("stick"))
    radius = stick:GetRadius()
    began, ended, angle, dx, dy = 0, 0, nil, nil, nil
    stick.onBeginDrag = function() began = began + 1 end
    stick.onEndDrag = function() ended = ended + 1 end
    stick.onDraging = function(a) angle = a end
    stick.dragDirection = function(x, y) dx, dy = x, y end
    has = stick.onDraging
    sx, sy = MoveStickExtend_.AngleSpliter(100)
  )lua");
  EXPECT_EQ(lua_.Global("radius"), "50.0");
  // Reading a callback property tells only whether one is set, as a boolean; it does not give the
  // function back.
  EXPECT_EQ(lua_.Global("has"), "true");
  // 100 degrees falls in the upward sector, whose step is (0, 1).
  EXPECT_EQ(lua_.Global("sx"), "0");
  EXPECT_EQ(lua_.Global("sy"), "1");
  // One touch over three frames: down at the centre, 30 px right, then 30 px up. The expected 90
  // degrees and (0, 1) fit that last move from (670, 360); measured from the first touch the angle
  // would be 45.
  for (Vector2 p : {Vector2(640, 360), Vector2(670, 360), Vector2(670, 390)}) {
    input().At(0).touches.push_back({0, p});
    Step();
  }
  // No touch is added for these frames, so the finger counts as lifted and the drag ends once.
  Steps(2);
  EXPECT_EQ(lua_.Global("began"), "1");
  EXPECT_EQ(lua_.Global("ended"), "1");
  // The angle is a float, so it is rounded before being compared as text.
  EXPECT_EQ(lua_.Eval("math.floor(angle + 0.5)"), "90");
  EXPECT_EQ(lua_.Eval("dx == 0 and dy == 1"), "true");

  // Assigning nil takes the callback off, and the property then reads false.
  lua_.MustRun("stick:SetOpen(false) stick.onDraging = nil has = stick.onDraging");
  EXPECT_FALSE(base->gameObject()->GetComponent<MoveStick>()->open);
  EXPECT_EQ(lua_.Global("has"), "false");
}

TEST_F(WidgetsBindings, ScriptsRepeatAPressAndRecolourAToggle) {
  RectTransform* plus = AddRect("plus", canvas(), {0, 0}, {100, 60});
  lua_.MustRun(R"lua(
    count, ups = 0, 0
    press = UtilsExtend.OnPress(GameObject.Find("plus").transform, function() count = count + 1 end, 50)
    press:OnPressCancel(function() ups = ups + 1 end)
  )lua");
  auto* press = plus->gameObject()->GetComponent<BtnPress>();
  ASSERT_NE(press, nullptr);
  EXPECT_EQ(press->gapMills, 50);
  // Each frame lasts 20 ms, so a gap of 50 ms is first passed at 60 ms and, counted from there,
  // again at 120 ms. With the press itself that makes three calls.
  for (int i = 0; i < 7; ++i) {  // 0 .. 120 ms: at 0, 60 and 120
    input().At(0).touches.push_back({0, Center(plus)});
    Step();
  }
  PointerUp();
  EXPECT_EQ(lua_.Global("count"), "3");
  EXPECT_EQ(lua_.Global("ups"), "1");

  RectTransform* tab = AddRect("tab", canvas(), {300, 0}, {100, 60});
  tab->gameObject()->AddComponent<Toggle>();
  auto* colours = tab->gameObject()->AddComponent<ToggleColorChange>();
  colours->off = Color(1, 0, 0, 1);
  colours->gs = {tab->gameObject()->GetComponent<Graphic>()};
  // Calls Notify from the script without touching the toggle, so the off colour is applied while
  // the toggle keeps its state.
  lua_.MustRun(R"lua(ToggleColorChange.Get(GameObject.Find("tab")):Notify(false))lua");
  EXPECT_EQ(tab->gameObject()->GetComponent<Graphic>()->color(), Color(1, 0, 0, 1));
}

TEST_F(WidgetsBindings, OnPressJoinsTheOtherUtilsExtendFunctions) {
  RegisterUtilsBindings();
  // A separate script state is opened after both registrations. Two modules add functions to
  // UtilsExtend, and the script calls one of each to show that neither replaces the other's table.
  test::SignedScripts lua;  // opened with both modules
  AddRect("plus", canvas(), {0, 0}, {100, 60});
  lua.MustRun(R"lua(
    press = UtilsExtend.OnPress(GameObject.Find("plus").transform, function() end)
    shown = UtilsExtend.NumShow(12345)
  )lua");
  // OnPress returns the same BtnPress that Get finds, and the two script values compare equal.
  EXPECT_EQ(lua.Eval("press == BtnPress.Get(GameObject.Find('plus'))"), "true");
  EXPECT_FALSE(lua.Global("shown").empty());
}

TEST_F(WidgetsBindings, ScriptsReadAndSetTheSelection) {
  GameObject* filter = GameObject::Create("filter");
  auto* tool = filter->AddComponent<MultiSelectEventTool>();
  tool->myValues.Add("战士");
  tool->myValues.Add("道士");
  lua_.MustRun(R"lua(
    local tool = MultiSelectEventTool.Get(GameObject.Find("filter"))
    first, count = tool.myValues[1], #tool.myValues
    tool:SetValues({"法师"})
    ok, err = pcall(function() tool:SetValues({"战士", 1}) end)
  )lua");
  EXPECT_EQ(lua_.Global("first"), "战士");
  EXPECT_EQ(lua_.Global("count"), "2");
  EXPECT_EQ(lua_.Global("ok"), "false");
  EXPECT_EQ(tool->myValues, (MyList<std::string>{"法师"})) << "a bad table changes nothing";
}

}  // namespace
}  // namespace vexora
