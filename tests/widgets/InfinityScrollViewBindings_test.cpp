/*
 * Drives the list from a Lua script, to show that its fields, callback and methods can be reached
 * there and that the results agree with the C++ object. The fixture registers components and
 * bindings, then builds a 300 x 400 scroll view with a template of height 100; the script sets it
 * up and leaves globals behind for the checks.
 */
#include <gtest/gtest.h>

#include "ScriptTestSupport.h"
#include "vexora/core/GameObject.h"
#include "vexora/ui/RectTransform.h"
#include "vexora/ui/ScrollRect.h"
#include "vexora/ui/UiBindings.h"
#include "vexora/widgets/InfinityScrollView.h"
#include "vexora/widgets/WidgetsBindings.h"
#include "vexora/widgets/WidgetsComponents.h"
#include "vexora_test/UiFixture.h"

namespace vexora {
namespace {

class InfinityScrollViewBindings : public test::UiFixture {
 protected:
  InfinityScrollViewBindings() {
    RegisterWidgetsComponents();
    RegisterWidgetsBindings();
    RegisterUiBindings();
    RectTransform* scroll = AddRect("Scroll", canvas(), {0, 0}, {300, 400});
    auto* sr = scroll->gameObject()->AddComponent<ScrollRect>();
    content_ = AddRect("Content", scroll, {0, 0}, {0, 0}, false);
    // Anchored and pivoted at the top edge, the content grows downwards when the list lengthens
    // it.
    content_->SetAnchorMin({0, 1});
    content_->SetAnchorMax({1, 1});
    content_->SetPivot({0.5f, 1});
    sr->content = content_;
    list_ = scroll->gameObject()->AddComponent<InfinityScrollView>();
    list_->template_ = AddRect("Item", canvas(), {0, 0}, {280, 100})->gameObject();
  }
  RectTransform* content_;
  InfinityScrollView* list_;
  test::SignedScripts lua_;
};

TEST_F(InfinityScrollViewBindings, ScriptsFillTheListAndSizeRectangles) {
  // The gap and the callback are set before Setup, which already fills the first views. Lua counts
  // from 1, so filled[6] is item 5.
  lua_.MustRun(R"lua(
    local list = InfinityScrollView.Get(GameObject.Find("Canvas/Scroll"))
    filled = {}
    list.itemGap = 0
    list:SetOnFill(function(view, index) filled[#filled + 1] = view.name .. "=" .. index end)
    list:Setup(12)
    views = list.itemGenerate
    skipAt = list:GetLocaltionWithSkip(3)
    local box = GameObject.Find("Canvas/Scroll/Content").transform
    w, h = UiRectExtensions.GetSize(box)
  )lua");
  EXPECT_EQ(lua_.Global("views"), "6");  // ceiling(400 / 100) + 2
  EXPECT_EQ(lua_.Eval("#filled"), "6");
  EXPECT_EQ(lua_.Eval("filled[6]"), "item_5=5");
  EXPECT_EQ(lua_.Global("skipAt"), "3");
  EXPECT_EQ(lua_.Global("h"), "1200.0");
  EXPECT_EQ(list_->totalNumberItem, 12);
}

}  // namespace
}  // namespace vexora
