/*
 * Checks the UI and input bindings from both ends: scripts change components that C++ then reads,
 * and simulated input reaches script handlers and queries. The fixture builds a button and a label
 * under the canvas, which the scripts look up by path. Input is fed in first and becomes readable
 * once a frame has run.
 */
#include <gtest/gtest.h>

#include "ScriptTestSupport.h"
#include "vexora/input/InputBindings.h"
#include "vexora/input/KeyCode.h"
#include "vexora/ui/Button.h"
#include "vexora/ui/ScrollRect.h"
#include "vexora/ui/Text.h"
#include "vexora/ui/UiBindings.h"
#include "vexora_test/UiFixture.h"

namespace vexora {
namespace {

class UiBindingsTest : public test::UiFixture {
 protected:
  UiBindingsTest() {
    // The scripts member is already constructed when this body runs, so these bindings are added
    // to a live script host, before its first chunk.
    RegisterUiBindings();
    RegisterInputBindings();
    RectTransform* ok = AddRect("ok", canvas(), {0, 0}, {200, 80});
    ok->gameObject()->AddComponent<Button>();
    AddRect("label", canvas(), {0, 200}, {200, 40}, false)->gameObject()->AddComponent<Text>();
  }
  test::SignedScripts scripts;
};

TEST_F(UiBindingsTest, ScriptsWireButtonsAndPlaceRectangles) {
  scripts.MustRun(R"(
    local go = GameObject.Find("Canvas/ok")
    clicks = 0
    Button.Of(go):AddListener(function() clicks = clicks + 1 end)
    Image.Of(go).fillAmount = 0.5
    local rt = RectTransform.Of(go)
    rt:SetAnchoredPosition(10, 20)
    local x, y = rt:GetAnchoredPosition()
    pos = x .. "," .. y
    Text.Of(GameObject.Find("Canvas/label")).text = "下载中"
  )");
  EXPECT_EQ(scripts.Eval("pos"), "10.0,20.0");
  // The middle of the moved button: (640 + 10, 360 + 20).
  Tap({650, 380});
  EXPECT_EQ(scripts.Eval("clicks"), "1");
  EXPECT_EQ(scripts.Eval("Image.Of(GameObject.Find('Canvas/ok')).fillAmount"), "0.5");
  EXPECT_EQ(GameObject::Find("Canvas/label")->GetComponent<Text>()->text(), "下载中");
  // The label has no Button, and Of answers nil instead of raising an error.
  EXPECT_EQ(scripts.Eval("Button.Of(GameObject.Find('Canvas/label'))"), "nil");
}

TEST_F(UiBindingsTest, ScriptsReadKeysAndTouchesOfTheFrame) {
  input().HoldKey(KeyCode::Escape, 1);
  input().TouchPath(0, {{100, 50}});
  Step();
  EXPECT_EQ(scripts.Eval("Input.GetKeyDown(27)"), "true");
  EXPECT_EQ(scripts.Eval("Input.touchCount"), "1");
  // The results go into the global touch because a chunk's locals are gone by the time Eval runs
  // another one.
  scripts.MustRun("local id, x, y, dx, dy, phase = Input.GetTouch(0); touch = id .. ' ' .. x .. ' ' .. y .. ' ' .. phase");
  EXPECT_EQ(scripts.Eval("touch"), "0 100.0 50.0 0");
}

}  // namespace
}  // namespace vexora
