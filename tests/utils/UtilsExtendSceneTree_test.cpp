/*
 * Exercises the scene tree helpers on small hierarchies: walks over children, hiding or destroying
 * them, refilling a list from a template child, lookups among scene roots, and giving a panel its
 * own sorting layer. Most tests share a UI fixture that supplies a canvas and simulated taps; the
 * root tests use a plain engine fixture, so that nothing but their own objects appears among the
 * roots. Walks are checked by the order in which the callback saw the names, refills by child
 * count and active state. Destruction is deferred, so the tests step a frame before they expect
 * destroyed children or components to be gone.
 */
#include "vexora/utils/UtilsExtendSceneTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "vexora/core/GameObject.h"
#include "vexora/ui/Canvas.h"
#include "vexora/ui/EventTrigger.h"
#include "vexora/ui/GraphicRaycaster.h"
#include "vexora/ui/PointerEventData.h"
#include "vexora/utils/UtilsExtendEvents.h"
#include "vexora_test/UiFixture.h"

namespace vexora {
namespace {

class UtilsExtendSceneTreeTest : public test::UiFixture {
 protected:
  // A null parent makes the new object a root of the scene.
  static Transform* Child(const char* name, Transform* parent) { return GameObject::Create(name, parent)->transform(); }
  static std::string Name(const Transform& t) { return t.gameObject()->name(); }
  // Names of the active children, in order.
  static std::vector<std::string> Shown(const Transform& content) {
    // Reads each child's own active flag, so the result does not depend on whether the parents are
    // active.
    std::vector<std::string> out;
    for (Transform* c : content.children())
      if (c->gameObject()->activeSelf()) out.push_back(Name(*c));
    return out;
  }
};

using Names = std::vector<std::string>;

TEST_F(UtilsExtendSceneTreeTest, FindAllChildVisitsChildrenBeforeTheirParent) {
  Transform* a = Child("A", nullptr);
  Transform* b = Child("B", a);
  Child("C", b);
  Child("D", a);

  Names visited;
  // The tree is A{B{C}, D}. C comes before B because a child's own children are walked first, and
  // A is absent from the result because the walk covers what lies below the starting object.
  UtilsExtend::FindAllChild(*a, [&](Transform& t) {
    visited.push_back(Name(t));
    return true;
  });
  EXPECT_EQ(visited, (Names{"C", "B", "D"}));

  visited.clear();
  // The overload for a GameObject follows the same order. B's false ends the loop over A's
  // children, so D is not reached; C had already been visited from inside B.
  UtilsExtend::FindAllChild(*a->gameObject(), [&](Transform& t) {
    visited.push_back(Name(t));
    return Name(t) != "B";
  });
  EXPECT_EQ(visited, (Names{"C", "B"}));

  // A false deeper down ends only that level: E's loop stops at F, the walk
  // goes on with E itself and then G.
  Transform* e = Child("E", a);
  Child("F", e);
  Child("F2", e);
  Child("G", a);
  visited.clear();
  UtilsExtend::FindAllChild(*a, [&](Transform& t) {
    visited.push_back(Name(t));
    return Name(t) != "F";
  });
  EXPECT_EQ(visited, (Names{"C", "B", "D", "F", "E", "G"}));

  UtilsExtend::FindAllChild(*a, UtilsExtend::ChildPredicate{});  // absent: nothing
}

TEST_F(UtilsExtendSceneTreeTest, AllChildStopsAtTheFirstFalseOrVisitsAll) {
  Transform* p = Child("P", nullptr);
  for (const char* n : {"1", "2", "3"}) Child(n, p);
  Names visited;
  // The child that answers false has already been visited, so "2" is in the list and "3" is not.
  UtilsExtend::AllChild(*p, [&](Transform& t) {
    visited.push_back(Name(t));
    return Name(t) != "2";
  });
  EXPECT_EQ(visited, (Names{"1", "2"}));

  visited.clear();
  // A callback that returns nothing selects the action form, which has no way to stop early.
  UtilsExtend::AllChild(*p, [&](Transform& t) { visited.push_back(Name(t)); });
  EXPECT_EQ(visited, (Names{"1", "2", "3"}));
  UtilsExtend::AllChild(*p, UtilsExtend::ChildAction{});
}

TEST_F(UtilsExtendSceneTreeTest, CloseAllChildHidesOrDestroysAtTheEndOfTheFrame) {
  Transform* p = Child("P", nullptr);
  Child("1", p);
  Child("2", p)->gameObject()->SetActive(false);
  // The result counts children, not changes: "2" was already inactive and is still included.
  EXPECT_EQ(UtilsExtend::CloseAllChild(*p), 2);
  EXPECT_TRUE(Shown(*p).empty());

  // With true the children are destroyed instead of hidden. They stay attached until the frame
  // ends, hence the same count here and zero after Step.
  EXPECT_EQ(UtilsExtend::CloseAllChild(*p, true), 2);  // still counted this frame
  EXPECT_EQ(p->childCount(), 2);
  Step();
  EXPECT_EQ(p->childCount(), 0);
  EXPECT_EQ(UtilsExtend::CloseAllChild(*p), 0);
}

TEST_F(UtilsExtendSceneTreeTest, RefillReusesChildrenBeforeCloning) {
  RectTransform* content = AddRect("content", canvas(), {0, 0}, {300, 600}, false);
  RectTransform* t = AddRect("T", content, {0, 40}, {100, 30});
  // A scale other than the default makes it visible below whether a clone took over T's local
  // values.
  t->SetLocalScale({2, 2, 1});
  // An earlier, longer fill left two clones.
  int index = 0;
  // The pointer form advances the index itself, 0 to 3. Index 0 is served by T, so three calls
  // need two clones and leave three children, not four.
  for (int i = 0; i < 3; ++i) UtilsExtend::ReloadViewListWithOldChild(*content, &index);
  ASSERT_EQ(content->childCount(), 3);
  EXPECT_EQ(index, 3);

  // A shorter fill shows T and the first clone only.
  Names filled;
  // Noting the sibling index shows which existing child was handed out, not merely that the
  // callback ran.
  auto note = [&](Transform& item) { filled.push_back(std::to_string(item.GetSiblingIndex())); };
  // The form that takes the index by value returns the next index, so its result can be fed into
  // the following call.
  EXPECT_EQ(UtilsExtend::ReloadViewListWithOldChild(*content, 0, note), 1);
  EXPECT_EQ(UtilsExtend::ReloadViewListWithOldChild(*content, 1, note), 2);
  EXPECT_EQ(filled, (Names{"0", "1"}));
  EXPECT_EQ(content->childCount(), 3);
  // The leftover clone is hidden but kept, which lets the longer fill below reuse it instead of
  // cloning again.
  EXPECT_FALSE(content->GetChild(2)->gameObject()->activeSelf());

  // A longer one reuses all three and clones two more with T's local placement.
  for (int i = 0; i < 5; ++i) UtilsExtend::ReloadViewListWithOldChild(*content, i);
  ASSERT_EQ(content->childCount(), 5);
  EXPECT_EQ(Shown(*content).size(), 5u);
  // Index 4 is the second of the two new clones, so the placement is checked on an item that did
  // not exist before this fill.
  Transform* last = content->GetChild(4);
  EXPECT_EQ(last->localScale(), Vector3(2, 2, 1));
  EXPECT_EQ(last->localPosition(), t->localPosition());
}

TEST_F(UtilsExtendSceneTreeTest, RefillWithAnExplicitTemplate) {
  Transform* content = Child("content", nullptr);
  Transform* stock = Child("stock", nullptr);
  Transform* item = Child("item", stock);
  item->SetLocalPosition({0, 5, 0});
  // Moving the parent puts the template at world (100, 5, 0) while its local position stays (0, 5,
  // 0). A clone that kept the world placement would therefore miss the expected (-50, 5, 0).
  stock->SetPosition({100, 0, 0});
  content->SetPosition({-50, 0, 0});
  for (int i = 0; i < 2; ++i) UtilsExtend::ReloadViewListWithOldChild(*content, i, *item);
  ASSERT_EQ(content->childCount(), 2);
  // Local values, not the world placement.
  EXPECT_EQ(content->GetChild(1)->position(), Vector3(-50, 5, 0));
  // An explicit template stays under its own parent and is not used as item 0; both children of
  // content are clones.
  EXPECT_EQ(stock->childCount(), 1);
}

TEST_F(UtilsExtendSceneTreeTest, ReloadViewWithCountAndItsEdges) {
  Transform* content = Child("content", nullptr);
  Child("T", content);
  // T serves as the first item and two clones make up the rest.
  EXPECT_EQ(UtilsExtend::ReloadViewWithCount(*content, 3), 3);
  EXPECT_EQ(Shown(*content).size(), 3u);
  EXPECT_EQ(UtilsExtend::ReloadViewWithCount(*content, 2), 2);
  EXPECT_EQ(Shown(*content).size(), 2u);

  EXPECT_EQ(UtilsExtend::ReloadViewWithCount(*content, -1), -1);  // nothing changes
  EXPECT_EQ(Shown(*content).size(), 2u);
  EXPECT_EQ(UtilsExtend::ReloadViewWithCount(*content, 0), 0);   // every child hidden, T too
  EXPECT_TRUE(Shown(*content).empty());
  EXPECT_EQ(content->childCount(), 3);

  // Without a child to use as the template nothing is made.
  Transform* bare = Child("bare", nullptr);
  // Without a template the index comes back as it was, 0 instead of 1, so a caller can tell that
  // no item was filled.
  EXPECT_EQ(UtilsExtend::ReloadViewListWithOldChild(*bare, 0), 0);
  // The count is returned even though nothing was made; the result says what was asked for, not
  // how many items are shown.
  EXPECT_EQ(UtilsExtend::ReloadViewWithCount(*bare, 4), 4);
  EXPECT_EQ(bare->childCount(), 0);
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "ReloadViewListWithOldChild: 'bare' has no template child"));
  // A negative index is also handed back unchanged, and the log names the parent concerned.
  EXPECT_EQ(UtilsExtend::ReloadViewListWithOldChild(*content, -2), -2);
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "ReloadViewListWithOldChild: negative index -2 under 'content'"));
}

// A scene holding only what the test makes.
class UtilsExtendSceneRootsTest : public test::EngineFixture {
 protected:
  static Transform* Child(const char* name, Transform* parent) { return GameObject::Create(name, parent)->transform(); }
  static std::string Name(const Transform& t) { return t.gameObject()->name(); }
};

TEST_F(UtilsExtendSceneRootsTest, RootsOfTheActiveScene) {
  // The roots are Root{a, b}, Lonely and a second Root{c}. The shared name tests which one a
  // lookup picks, and the childless root tests how the walk carries on from one root to the next.
  Transform* r1 = Child("Root", nullptr);
  Child("a", r1);
  Child("b", r1);
  Child("Lonely", nullptr);
  Transform* r3 = Child("Root", nullptr);
  Child("c", r3);

  // Of two roots with the same name the first one made is returned. The comparison is
  // case-sensitive, as the next check shows.
  EXPECT_EQ(UtilsExtend::GetRootObjInScene("Root"), r1->gameObject());
  EXPECT_EQ(UtilsExtend::GetRootObjInScene("root"), nullptr);
  EXPECT_EQ(UtilsExtend::GetRootObjInScene("a"), nullptr);  // roots only

  // The walk ends after "Lonely", whose walk never asks.
  Names visited;
  // The callback receives the objects below the roots, not the roots. Going on to the next root
  // needs a last answer of true, which a root without children cannot give, so "c" is missing.
  UtilsExtend::GetAllChildInScene([&](Transform& t) {
    visited.push_back(Name(t));
    return true;
  });
  EXPECT_EQ(visited, (Names{"a", "b"}));

  // A last answer of false ends the walk after that root.
  Object::DestroyImmediate(GameObject::Find("Lonely"));
  visited.clear();
  // With Lonely gone the second Root directly follows the first, so it is b's false alone that
  // keeps "c" out.
  UtilsExtend::GetAllChildInScene([&](Transform& t) {
    visited.push_back(Name(t));
    return Name(t) != "b";
  });
  EXPECT_EQ(visited, (Names{"a", "b"}));
  visited.clear();
  UtilsExtend::GetAllChildInScene([&](Transform& t) {
    visited.push_back(Name(t));
    return true;
  });
  EXPECT_EQ(visited, (Names{"a", "b", "c"}));
}

TEST_F(UtilsExtendSceneTreeTest, OverLayerDrawsInItsOwnLayerAndStillTakesPointers) {
  RectTransform* panel = AddRect("panel", canvas(), {0, 0}, {400, 400});
  RectTransform* button = AddRect("button", panel, {0, 0}, {100, 100});
  // Gives the object's RectTransform, or null for an object that has a plain Transform.
  EXPECT_EQ(UtilsExtend::UiRect(*button), button);
  EXPECT_EQ(UtilsExtend::UiRect(*Child("plain", nullptr)), nullptr);

  // The panel gets a canvas of its own that overrides sorting. It also needs its own ray-caster,
  // since its children now belong to that canvas and must still receive pointers.
  UtilsExtend::OverLayer(*panel, 30);
  auto* layer = panel->gameObject()->GetComponent<Canvas>();
  ASSERT_NE(layer, nullptr);
  EXPECT_TRUE(layer->overrideSorting);
  EXPECT_EQ(layer->sortingOrder, 30);
  ASSERT_NE(panel->gameObject()->GetComponent<GraphicRaycaster>(), nullptr);
  // The pointer taken above remains valid across the second call, which is why the new order can
  // be read through it.
  UtilsExtend::OverLayer(*panel, 40);  // again: the same components, the new order
  EXPECT_EQ(panel->gameObject()->GetComponents<Canvas>().size(), 1u);
  EXPECT_EQ(panel->gameObject()->GetComponents<GraphicRaycaster>().size(), 1u);
  EXPECT_EQ(layer->sortingOrder, 40);

  int clicks = 0;
  UtilsExtend::OnEvent(*button, EventTriggerType::PointerClick, [&](PointerEventData&) { ++clicks; });
  Tap(Center(button));
  EXPECT_EQ(clicks, 1);

  UtilsExtend::DisableLayer(*panel);
  // The components are looked up after the frame has ended; `layer` must not be read from here on.
  Step();
  EXPECT_EQ(panel->gameObject()->GetComponent<Canvas>(), nullptr);
  EXPECT_EQ(panel->gameObject()->GetComponent<GraphicRaycaster>(), nullptr);
  Tap(Center(button));  // the root canvas's ray-caster takes over
  EXPECT_EQ(clicks, 2);
}

}  // namespace
}  // namespace vexora
