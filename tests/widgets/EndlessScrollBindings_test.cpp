/*
 * Runs the recycling list with its callbacks written in Lua. The fixture builds a vertical list
 * and removes the C++ callbacks, then a script supplies sizes, fills and pulls, and the tests
 * compare its globals with the list's own state.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "EndlessScrollFixture.h"
#include "ScriptTestSupport.h"
#include "vexora/ui/UiBindings.h"
#include "vexora/widgets/WidgetsBindings.h"

namespace vexora {
namespace {

// The gameplay scripts' side: sizes, fills and pulls answered in Lua.
class EndlessScrollBindings : public test::EndlessScrollFixture {
 protected:
  EndlessScrollBindings() {
    RegisterUiBindings();
    RegisterWidgetsBindings();
    Build(Type::Vertical);
    // Build installs C++ callbacks; with them cleared, sizes, fills and pulls can come from the
    // script alone.
    list->OnHeight = nullptr;
    list->OnFill = nullptr;
    list->OnPull = nullptr;
    lua_ = std::make_unique<test::SignedScripts>();
  }
  std::unique_ptr<test::SignedScripts> lua_;
};

TEST_F(EndlessScrollBindings, ScriptsSizeFillAndPullTheList) {
  lua_->MustRun(R"lua(
    filled = {}
    pulled = {}
    local list = EndlessScroll.Get(GameObject.Find("List"))
    list.TopPadding = 10
    list.ItemSpacing = 5
    list.IsPullTop = true
    list.TopPullLabel = "下拉刷新"
    list.OnHeight = function(i) if i == 0 then return 100 end return 50 end
    list.OnFill = function(i, view) filled[#filled + 1] = i .. "=" .. view.name end
    list.OnPull = function(d) pulled[#pulled + 1] = d end
    list:InitData(3)
    count = list.count
    top = EndlessScroll.Top
    function Joined(t) return table.concat(t, ",") end
  )lua");
  EXPECT_EQ(lua_->Global("count"), "3");
  EXPECT_EQ(lua_->Eval("Joined(filled)"), "0=0,1=1,2=2");
  // Padding 10 + item 0's height 100 + spacing 5 = 115, negative because a vertical list runs
  // downwards.
  EXPECT_FLOAT_EQ(list->itemPosition(1), -115);
  EXPECT_FLOAT_EQ(AxisSize(list->view(0)), 100);
  EXPECT_EQ(list->TopPullLabel, "下拉刷新");
  // A pull past twice the label offset, released: the script hears Top.
  list->InitData(30);
  // The finger stays down after the swipe, so the pull is reported by the separate PointerUp. The
  // joined list equals a single Top, which also rules out a second report.
  Swipe({0, -400}, 12, [] {}, false);
  PointerUp();
  EXPECT_EQ(lua_->Eval("Joined(pulled)"), lua_->Global("top"));
  lua_->MustRun(R"lua(
    local list = EndlessScroll.Get(GameObject.Find("List"))
    list:Recycle(0)
    after = list.count
    list:RecycleAll()
    none = list.count
  )lua");
  // Recycle(0) takes one of the 30 items out of the count, and RecycleAll leaves none.
  EXPECT_EQ(lua_->Global("after"), "29");
  EXPECT_EQ(lua_->Global("none"), "0");
}

TEST_F(EndlessScrollBindings, ASizeThatIsNoNumberCountsAsZeroAndIsLogged) {
  lua_->MustRun(R"lua(
    local list = EndlessScroll.Get(GameObject.Find("List"))
    list.OnHeight = function(i) if i == 1 then return "tall" end return 40 end
    list:InitData(3)
  )lua");
  // Item 1 has height 0, so item 2 starts right after the 40 of item 0; padding and spacing are
  // left at their defaults.
  EXPECT_FLOAT_EQ(list->itemPosition(2), -40);
  EXPECT_TRUE(log_.Contains("EndlessScroll.OnHeight gave no number for item 1"));
}

}  // namespace
}  // namespace vexora
