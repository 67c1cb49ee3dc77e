/*
 * Checks a list of equal-sized items that reuses its views in four growing directions, with
 * optional extra objects between the items. Build prepares the scroll view, content and template
 * but leaves Setup to the test, so fields can still be changed first. ScrollTo or real drags then
 * move the content, and a frame lets the list reassign its views. Distance, ScrollTo and Toward
 * hide the direction behind one signed axis, and ExpectVisibleItemsShown compares the active views
 * with a layout worked out independently in ItemSlots.
 */
#include "vexora/widgets/InfinityScrollView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "vexora/core/GameObject.h"
#include "vexora/core/LogCapture.h"
#include "vexora/core/Template.h"
#include "vexora/ui/RectTransform.h"
#include "vexora/ui/ScrollRect.h"
#include "vexora/widgets/WidgetsComponents.h"
#include "vexora_test/UiFixture.h"

namespace vexora {
namespace {

// One growing direction. The type decides which of the two axis settings counts; the other is just
// given a value.
struct Direction {
  const char* name;
  InfinityType type;
  VerticalType vertical;
  HorizontalType horizontal;
};

const Direction kTopToBottom{"TopToBottom", InfinityType::Vertical, VerticalType::TopToBottom, HorizontalType::LeftToRight};
const Direction kBottomToTop{"BottomToTop", InfinityType::Vertical, VerticalType::BottomToTop, HorizontalType::LeftToRight};
const Direction kLeftToRight{"LeftToRight", InfinityType::Horizontal, VerticalType::TopToBottom, HorizontalType::LeftToRight};
const Direction kRigthToLeft{"RigthToLeft", InfinityType::Horizontal, VerticalType::TopToBottom, HorizontalType::RigthToLeft};

bool Vertical(const Direction& d) { return d.type == InfinityType::Vertical; }
// +1 when the list grows along +x/+y, -1 when it grows along -x/-y.
float Sign(const Direction& d) {
  // Screen y points up, so a list from top to bottom grows towards negative y.
  if (Vertical(d)) return d.vertical == VerticalType::TopToBottom ? -1.0f : 1.0f;
  return d.horizontal == HorizontalType::RigthToLeft ? -1.0f : 1.0f;
}

// A scroll view 300 x 500 (vertical) or 500 x 300 (horizontal) in the
// middle of the screen, its content pinned to the list's start, and an
// item template of 90 with a gap of 10, so one step is 100 canvas units.
class InfinityScrollViewTest : public test::UiFixture {
 protected:
  static constexpr float kItem = 90, kGap = 10, kStep = 100, kViewport = 500;

  void Build(const Direction& d, std::vector<int> skips = {}) {
    dir_ = d;
    const bool v = Vertical(d);
    scroll_ = AddRect("Scroll", canvas(), {0, 0}, v ? Vector2(300, kViewport) : Vector2(kViewport, 300));
    scrollRect_ = scroll_->gameObject()->AddComponent<ScrollRect>();
    content_ = AddRect("Content", scroll_, {0, 0}, {0, 0}, false);
    // The content's pivot and anchors at the list's start.
    Vector2 amin, amax, pivot;
    // Pivot and anchors lie on the edge where the list starts, so a longer content extends in the
    // growing direction and an anchored position of 0 means not scrolled.
    if (v) {
      const float y = d.vertical == VerticalType::TopToBottom ? 1.0f : 0.0f;
      amin = {0, y}, amax = {1, y}, pivot = {0.5f, y};
    } else {
      const float x = d.horizontal == HorizontalType::RigthToLeft ? 1.0f : 0.0f;
      amin = {x, 0}, amax = {x, 1}, pivot = {x, 0.5f};
    }
    content_->SetAnchorMin(amin);
    content_->SetAnchorMax(amax);
    content_->SetPivot(pivot);
    content_->SetSizeDelta({0, 0});
    content_->SetAnchoredPosition({0, 0});
    scrollRect_->content = content_;
    scrollRect_->horizontal = !v;
    scrollRect_->vertical = v;

    item_ = AddRect("Item", canvas(), {0, 0}, v ? Vector2(280, kItem) : Vector2(kItem, 280));
    if (v) {
      item_->SetAnchorMin({0.5f, 1});
      item_->SetAnchorMax({0.5f, 1});
    } else {
      item_->SetAnchorMin({0, 0.5f});
      item_->SetAnchorMax({0, 0.5f});
    }
    list_ = scroll_->gameObject()->AddComponent<InfinityScrollView>();
    list_->template_ = item_->gameObject();
    list_->type = d.type;
    list_->verticalType = d.vertical;
    list_->horizontalType = d.horizontal;
    list_->itemGap = kGap;
    // The view's name is copied at the moment of the fill, so renaming the view later does not
    // change the record.
    list_->OnFill = [this](GameObject* view, int index) { fills_.push_back({view->name(), index}); };
    // The two lists run in parallel: the object at position k stands before the item whose index
    // is at position k.
    for (int s : skips) {
      list_->list_skip_Index.push_back(s);
      list_->list_skip_Object.emplace_back(AddRect("header_" + std::to_string(s), canvas(), {0, 0},
                                                   v ? Vector2(280, kItem) : Vector2(kItem, 280))->gameObject());
    }
  }

  // The content moves against the growing direction, hence the minus: with a list from top to
  // bottom, Sign is -1 and a content at y = 250 gives a distance of 250.
  float Distance() const {
    const Vector2 p = content_->anchoredPosition();
    return -Sign(dir_) * (Vertical(dir_) ? p.y : p.x);
  }
  float AxisOf(const Transform* t) const { return Vertical(dir_) ? t->localPosition().y : t->localPosition().x; }
  // The inverse of Distance. It places the content directly, without a drag, so it can also go
  // past either end.
  void ScrollTo(float distance) {
    const float at = -Sign(dir_) * distance;
    content_->SetAnchoredPosition(Vertical(dir_) ? Vector2(0, at) : Vector2(at, 0));
  }
  // A screen point inside the viewport and the same point moved `along`
  // pixels in the list's growing direction.
  Vector2 Inside() const { return Center(scroll_); }
  Vector2 Toward(Vector2 from, float along) const {
    return Vertical(dir_) ? Vector2(from.x, from.y + Sign(dir_) * along) : Vector2(from.x + Sign(dir_) * along, from.y);
  }

  // Layout positions worked out by walking the list: each extra object
  // comes just before the data item its index names.
  std::map<int, int> ItemSlots(int count) const {
    std::vector<int> skips = list_->list_skip_Index;
    // The walk below takes the indices in ascending order, so they are sorted first. With an extra
    // object at 2, items 0, 1 and 2 get positions 0, 1 and 3.
    std::sort(skips.begin(), skips.end());
    std::map<int, int> slots;
    int slot = 0;
    std::size_t next = 0;
    for (int i = 0; i < count; ++i) {
      while (next < skips.size() && skips[next] <= i) ++slot, ++next;
      slots[i] = slot++;
    }
    return slots;
  }

  // Every item that overlaps the viewport is shown by exactly one active
  // view named after it, at its layout position.
  void ExpectVisibleItemsShown(const std::string& when) {
    SCOPED_TRACE(std::string(dir_.name) + ", " + when);
    const int count = list_->totalNumberItem;
    const float d = Distance();
    int visible = 0;
    for (auto [item, slot] : ItemSlots(count)) {
      const float begin = static_cast<float>(slot) * kStep;
      // An item that merely touches an edge of the viewport does not count as visible, so no view
      // is demanded for it.
      if (begin >= d + kViewport || begin + kItem <= d) continue;
      ++visible;
      int shown = 0;
      for (int c = 0; c < content_->childCount(); ++c) {
        const Transform* t = content_->GetChild(c);
        // Inactive views are passed over, since a hidden one may still carry the name of an item
        // it showed earlier.
        if (!t->gameObject()->activeSelf() || t->gameObject()->name() != "item_" + std::to_string(item)) continue;
        ++shown;
        EXPECT_NEAR(AxisOf(t), Sign(dir_) * begin, 1e-3) << "item " << item;
      }
      EXPECT_EQ(shown, 1) << "item " << item << " at distance " << d;
    }
    // Without this the check would pass for a list that has scrolled completely out of sight.
    EXPECT_GT(visible, 0);
  }

  std::vector<std::string> ViewNames() const {
    std::vector<std::string> names;
    for (const auto& v : list_->listItem) names.push_back(v->name());
    return names;
  }

  struct Fill {
    std::string name;
    int index;
    bool operator==(const Fill&) const = default;
  };
  Direction dir_ = kTopToBottom;
  RectTransform* scroll_ = nullptr;
  RectTransform* content_ = nullptr;
  RectTransform* item_ = nullptr;
  ScrollRect* scrollRect_ = nullptr;
  InfinityScrollView* list_ = nullptr;
  std::vector<Fill> fills_;
};

TEST_F(InfinityScrollViewTest, SetupSizesTheViewsAndTheContentFromTheTemplate) {
  Build(kTopToBottom);
  list_->extraContentLength = 40;
  list_->Setup(20);
  EXPECT_FALSE(item_->gameObject()->activeSelf());  // the template is hidden
  EXPECT_EQ(list_->scrollRect.get(), scrollRect_);
  EXPECT_EQ(list_->content.get(), content_);
  EXPECT_FLOAT_EQ(list_->itemSize_, 90);
  EXPECT_EQ(list_->itemGenerate, 7);  // ceiling(500 / 100) + 2
  // Every item counts with its gap, the last one too: 20 * 100 + 40 = 2040.
  EXPECT_FLOAT_EQ(content_->rect().height, 2040);
  ASSERT_EQ(list_->listItem.size(), 7u);
  EXPECT_EQ(ViewNames(), (std::vector<std::string>{"item_0", "item_1", "item_2", "item_3", "item_4", "item_5", "item_6"}));
  for (int i = 0; i < 7; ++i) {
    // arrayCurrent is indexed by item and listItem holds the views; right after Setup at the start
    // the two agree, and item 7, which has no view, has an empty entry.
    EXPECT_EQ(list_->arrayCurrent[static_cast<std::size_t>(i)].get(), list_->listItem[static_cast<std::size_t>(i)].get());
    EXPECT_EQ(list_->listItem[static_cast<std::size_t>(i)]->transform()->parent(), content_);
  }
  EXPECT_EQ(list_->arrayCurrent[7].get(), nullptr);
  EXPECT_EQ(fills_.size(), 7u);
  EXPECT_EQ(fills_.front(), (Fill{"item_0", 0}));
  ExpectVisibleItemsShown("after Setup");
  Step();
  EXPECT_EQ(fills_.size(), 7u);  // Start does not lay out again
}

TEST_F(InfinityScrollViewTest, TheCurrentIndexFollowsTheScrolledDistanceInEveryDirection) {
  for (const Direction& d : {kTopToBottom, kBottomToTop, kLeftToRight, kRigthToLeft}) {
    Build(d);
    list_->Setup(20);
    // The index is computed from the content's position when asked for, so no frame is needed: 250
    // / 100 gives 2. The other two distances show that it is held between 0 and 19.
    ScrollTo(250);
    EXPECT_EQ(list_->CurrentIndex(), 2) << d.name;
    ScrollTo(-80);  // pulled past the start
    EXPECT_EQ(list_->CurrentIndex(), 0) << d.name;
    ScrollTo(5000);  // far past the end
    EXPECT_EQ(list_->CurrentIndex(), 19) << d.name;
    // Hides the finished list and its template, so that they do not lie over the next direction's.
    scroll_->gameObject()->SetActive(false);
    item_->gameObject()->SetActive(false);
  }
}

TEST_F(InfinityScrollViewTest, SkipObjectsTakeLayoutPositionsBeforeTheirItems) {
  Build(kTopToBottom, {2});
  list_->Setup(20);
  // The two methods are each other's inverse: item 2 sits at position 3 because the object takes
  // position 2, and position 3 leads back to item 2.
  EXPECT_EQ(list_->GetLocaltionWithSkip(1), 1);
  EXPECT_EQ(list_->GetLocaltionWithSkip(2), 3);
  EXPECT_EQ(list_->GetIndexRejectSkip(3), 2);
  EXPECT_EQ(list_->GetIndexRejectSkip(0), 0);
  EXPECT_FLOAT_EQ(content_->rect().height, 2100);  // 21 positions
  GameObject* header = list_->list_skip_Object[0].get();
  EXPECT_EQ(header->transform()->parent(), content_);
  EXPECT_NEAR(header->transform()->localPosition().y, -200, 1e-3);
  EXPECT_NEAR(content_->Find("item_2")->localPosition().y, -300, 1e-3);
  ExpectVisibleItemsShown("after Setup");
}

TEST_F(InfinityScrollViewTest, AHiddenSkipObjectIsReplacedByAShownCopy) {
  Build(kTopToBottom, {0, 3});
  GameObject* hidden = list_->list_skip_Object[1].get();
  hidden->transform()->SetLocalScale({2, 2, 1});
  hidden->SetActive(false);
  // Setup puts the copy into the list in place of the hidden object, so the pointer has to be read
  // again afterwards.
  list_->Setup(10);
  GameObject* copy = list_->list_skip_Object[1].get();
  ASSERT_NE(copy, hidden);
  EXPECT_TRUE(copy->activeInHierarchy());
  EXPECT_EQ(copy->transform()->parent(), content_);
  EXPECT_EQ(copy->transform()->localScale(), Vector3(2, 2, 1));
  EXPECT_NEAR(list_->list_skip_Object[0]->transform()->localPosition().y, 0, 1e-3);
  // The object for index 0 takes position 0 and moves items 0 to 2 to positions 1 to 3, which
  // leaves 4 for this one and 5 for item 3.
  EXPECT_NEAR(copy->transform()->localPosition().y, -400, 1e-3);  // index 3, one placed before it
  EXPECT_NEAR(content_->Find("item_3")->localPosition().y, -500, 1e-3);
}

TEST_F(InfinityScrollViewTest, SetupWithANegativeCountLaysOutAnEmptyList) {
  Build(kTopToBottom);
  list_->Setup(20);
  // A negative count is taken as 0. The views of the first layout stay in listItem but are hidden,
  // and neither dragging nor further frames may show them again.
  list_->Setup(-5);
  EXPECT_EQ(list_->totalNumberItem, 0);
  EXPECT_TRUE(list_->arrayCurrent.empty());
  EXPECT_FLOAT_EQ(content_->rect().height, 0);
  for (const auto& v : list_->listItem) EXPECT_FALSE(v->activeSelf()) << v->name();
  Drag(Inside(), Toward(Inside(), -200), 4);
  Steps(5);
  for (const auto& v : list_->listItem) EXPECT_FALSE(v->activeSelf()) << v->name();
}

TEST_F(InfinityScrollViewTest, AJumpOfSeveralItemsReassignsEveryViewInOnePass) {
  Build(kTopToBottom);
  list_->Setup(20);
  Step();
  fills_.clear();
  // 850 / 100 puts item 8 first. The new window 8 to 14 shares nothing with 0 to 6, so all seven
  // views are filled once.
  ScrollTo(850);
  Step();
  EXPECT_EQ(ViewNames(), (std::vector<std::string>{"item_8", "item_9", "item_10", "item_11", "item_12", "item_13", "item_14"}));
  EXPECT_EQ(fills_.size(), 7u);
  ExpectVisibleItemsShown("after the jump");
  // Near the end the window stops at the last item.
  fills_.clear();
  ScrollTo(1500);
  Step();
  // Distance 1500 alone would put item 15 first, but seven views must end at item 19, so the
  // window starts at 20 - 7 = 13.
  EXPECT_EQ(ViewNames(), (std::vector<std::string>{"item_13", "item_14", "item_15", "item_16", "item_17", "item_18", "item_19"}));
  ExpectVisibleItemsShown("at the end");
}

TEST_F(InfinityScrollViewTest, OneItemAtATimeMovesOneView) {
  Build(kTopToBottom);
  list_->Setup(20);
  Step();
  fills_.clear();
  // Item 0 ends at 90, so at 120 the window is 1 to 7: the view of item 0 goes to item 7 and its
  // old entry is emptied. Going back to 60 reverses exactly that.
  ScrollTo(120);
  Step();
  EXPECT_EQ(fills_, (std::vector<Fill>{{"item_7", 7}}));
  EXPECT_EQ(list_->arrayCurrent[0].get(), nullptr);
  fills_.clear();
  ScrollTo(60);
  Step();
  EXPECT_EQ(fills_, (std::vector<Fill>{{"item_0", 0}}));
  EXPECT_EQ(list_->arrayCurrent[7].get(), nullptr);
}

// A player's session: slow drags forward, a fling, the far end pulled
// past and let go, and back; checked after every frame.
TEST_F(InfinityScrollViewTest, DragsThroughTheEventSystemKeepEveryVisibleItemShown) {
  for (const Direction& d : {kTopToBottom, kBottomToTop, kLeftToRight, kRigthToLeft}) {
    Build(d, {4});
    list_->Setup(30);
    Step();
    ExpectVisibleItemsShown("start");
    // A negative distance drags towards the end. Fewer moves for the same distance mean a faster
    // finger, and settle is the number of frames of 1/60 s that follow the release.
    auto drag = [&](float along, int moves, int settle) {
      const Vector2 from = Inside();
      PointerDown(from);
      for (int i = 1; i <= moves; ++i) {
        PointerMove(Vector2::LerpUnclamped(from, Toward(from, along), static_cast<float>(i) / static_cast<float>(moves)));
        ExpectVisibleItemsShown("dragging");
      }
      PointerUp();
      for (int i = 0; i < settle; ++i) {
        Step(1.0 / 60);
        ExpectVisibleItemsShown("after release");
      }
    };
    drag(-230, 12, 2);   // slowly toward the end
    EXPECT_GT(Distance(), 150) << d.name;
    drag(-240, 2, 40);   // a fling: inertia carries it on
    drag(-4000, 8, 90);  // far past the end; it springs back
    // Thirty items and one extra object take 31 positions of 100, so the content comes to rest at
    // 3100 - 500 = 2600.
    const float end = static_cast<float>(31 * 100) - kViewport;
    EXPECT_NEAR(Distance(), end, 1.0) << d.name;
    drag(600, 20, 30);   // back toward the start
    drag(6000, 6, 90);   // to the start and past it
    EXPECT_NEAR(Distance(), 0, 1.0) << d.name;
    scroll_->gameObject()->SetActive(false);
  }
}

TEST_F(InfinityScrollViewTest, FewerItemsThanViewsRepairFromTheFirstItem) {
  Build(kTopToBottom);
  list_->Setup(3);
  // Something renamed a shown view: the window check fails.
  list_->listItem[1]->SetName("renamed");
  // The return value says whether a repair was needed: true for the renamed view, and false on the
  // second call below because the repair left the window consistent.
  EXPECT_TRUE(list_->FixFastReload(0));
  EXPECT_EQ(list_->arrayCurrent[0].get(), list_->listItem[0].get());
  EXPECT_EQ(list_->arrayCurrent[2].get(), list_->listItem[2].get());
  EXPECT_EQ(list_->listItem[1]->name(), "item_1");
  for (std::size_t k = 3; k < list_->listItem.size(); ++k) EXPECT_FALSE(list_->listItem[k]->activeSelf());
  EXPECT_FALSE(list_->FixFastReload(0));
}

TEST_F(InfinityScrollViewTest, OverrideLocationPlacesViewsAndSkipObjectsAcrossTheAxis) {
  Build(kTopToBottom, {1});
  list_->locationType = DetemineLocationType::OverrideLocation;
  list_->overrideX = 25;
  // For a vertical list just overrideX takes effect; 999 is chosen so that it would show at once
  // if it leaked into y.
  list_->overrideY = 999;  // the axis coordinate comes from the layout
  list_->Setup(5);
  EXPECT_EQ(content_->Find("item_0")->localPosition(), Vector3(25, 0, 0));
  // The extra object at index 1 takes position 1, which moves item 1 to position 2.
  EXPECT_EQ(content_->Find("item_1")->localPosition(), Vector3(25, -200, 0));
  EXPECT_EQ(list_->list_skip_Object[0]->transform()->localPosition(), Vector3(25, -100, 0));
}

TEST_F(InfinityScrollViewTest, WithoutATemplateNothingIsLaidOut) {
  Build(kTopToBottom);
  list_->template_ = nullptr;
  list_->Setup(10);
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "InfinityScrollView: no item template is linked"));
  EXPECT_TRUE(list_->listItem.empty());
  // The failed attempt must not count as the set-up, or the second Setup would make no views.
  EXPECT_FALSE(list_->init);
  // Linked later, the set-up runs then.
  list_->template_ = item_->gameObject();
  list_->Setup(10);
  EXPECT_EQ(list_->listItem.size(), 7u);
}

TEST_F(InfinityScrollViewTest, AClonedListCarriesItsEditorFields) {
  // Cloning copies a component through its registered field table, so the registration has to come
  // before Instantiate.
  RegisterWidgetsComponents();
  Build(kRigthToLeft, {2});
  list_->locationType = DetemineLocationType::OverrideLocation;
  list_->overrideY = 7;
  list_->extraContentLength = 12;
  GameObject* copy = Instantiate(*scroll_->gameObject(), canvas());
  auto* cloned = copy->GetComponent<InfinityScrollView>();
  ASSERT_NE(cloned, nullptr);
  EXPECT_EQ(cloned->type, InfinityType::Horizontal);
  EXPECT_EQ(cloned->horizontalType, HorizontalType::RigthToLeft);
  EXPECT_EQ(cloned->locationType, DetemineLocationType::OverrideLocation);
  EXPECT_EQ(cloned->overrideY, 7);
  EXPECT_EQ(cloned->extraContentLength, 12);
  EXPECT_EQ(cloned->itemGap, kGap);
  EXPECT_EQ(cloned->list_skip_Index, std::vector<int>{2});
  EXPECT_EQ(cloned->template_.get(), item_->gameObject());  // outside the tree: kept
}

}  // namespace
}  // namespace vexora
