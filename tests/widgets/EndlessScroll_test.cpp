/*
 * Exercises a scrolling list that reuses a small set of views for many items. A case builds a list
 * with Build, may replace size_of or set fields, and then calls InitData, which makes the layout
 * from them. Swipes, pointer moves or a directly placed content scroll the list, and stepped
 * frames let it react. Results are read from the views' names, positions and active flags, from
 * the recorded fills, and from pulls, the ends reported when a drag is dropped. Tests that loop
 * over both orientations destroy their list before building the next.
 */
#include "vexora/widgets/EndlessScroll.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "EndlessScrollFixture.h"
#include "vexora/core/ComponentRegistry.h"
#include "vexora/core/Template.h"

namespace vexora {
namespace {

using test::EndlessScrollFixture;
using Type = EndlessScroll::ScrollType;
using Dir = EndlessScroll::Direction;

class EndlessScrollTest : public EndlessScrollFixture {};

// One row of the table: extent is the viewport's length along the scrolling axis, size is given to
// all 100 items, so it is also their average, and views is the expected count.
struct ViewCountCase {
  Type type;
  float extent;
  int size;
  int views;
};

// The half cases are the telling ones: 450 / 100 is 4.5, which rounds to 4 and gives 8 views,
// where rounding half up would give 9.
TEST_F(EndlessScrollTest, ViewCountIsTheExtentOverTheAverageRoundedHalfToEvenPlusFour) {
  const ViewCountCase cases[] = {
      {Type::Vertical, 500, 100, 9},    // 5 + 4
      {Type::Vertical, 450, 100, 8},    // 4.5 rounds to 4
      {Type::Vertical, 550, 100, 10},   // 5.5 rounds to 6
      {Type::Horizontal, 650, 100, 10}, // 6.5 rounds to 6
      {Type::Vertical, 500, 150, 7},    // 3.33 rounds to 3
  };
  for (const ViewCountCase& c : cases) {
    // Just the length along the scrolling axis varies; the other side stays at 400 or 300 and has
    // no part in the count.
    const Vector2 box = c.type == Type::Vertical ? Vector2(400, c.extent) : Vector2(c.extent, 300);
    Build(c.type, box);
    size_of = [&c](int) { return c.size; };
    list->InitData(100);
    EXPECT_EQ(list->viewCount(), c.views) << c.extent << " / " << c.size;
    // Each case builds a fresh list, so the old one has to go at once rather than share the canvas
    // with the next.
    Object::DestroyImmediate(list->gameObject());
  }
}

TEST_F(EndlessScrollTest, TheAverageIsAnIntegerDivisionOfAllSizes) {
  Build(Type::Vertical, {400, 550});
  size_of = [](int i) { return i == 0 ? 100 : 101; };
  // 201 / 2 is 100, and 550 / 100 = 5.5 rounds to 6 (550 / 100.5 would give 5).
  list->InitData(2);
  EXPECT_EQ(list->viewCount(), 10);
}

// Spacing goes between items and not after the last: item 1 starts at 10 + 100 + 5 = 115, and the
// content ends at 115 + 50 + 10 = 175.
TEST_F(EndlessScrollTest, ItemsAreLaidOutWithPaddingsAndSpacing) {
  for (Type type : {Type::Vertical, Type::Horizontal}) {
    Build(type);
    const bool v = type == Type::Vertical;
    (v ? list->TopPadding : list->LeftPadding) = 10;
    (v ? list->BottomPadding : list->RightPadding) = 10;
    list->ItemSpacing = 5;
    size_of = [](int i) { return i == 0 ? 100 : 50; };
    list->InitData(2);
    // A vertical list grows downwards, where y is negative, while a horizontal one grows along
    // positive x.
    const float sign = v ? -1.0f : 1.0f;
    EXPECT_FLOAT_EQ(list->itemPosition(0), sign * 10);
    EXPECT_FLOAT_EQ(list->itemPosition(1), sign * 115);
    const Rect content = list->content()->rect();
    EXPECT_FLOAT_EQ(v ? content.height : content.width, 175);
    // itemPosition is the computed layout; this checks that the view was really placed and sized
    // by it.
    EXPECT_FLOAT_EQ(AxisPosition(list->view(1)), sign * 115);
    EXPECT_FLOAT_EQ(AxisSize(list->view(1)), 50);
    Object::DestroyImmediate(list->gameObject());
  }
}

// The number of views depends on the viewport and not on the item count, so three items of 100 in
// a height of 500 still make nine views, of which six stay hidden.
TEST_F(EndlessScrollTest, InitDataShowsAndFillsTheFirstItemsAndHidesTheRest) {
  Build(Type::Vertical);
  list->InitData(3);
  ASSERT_EQ(list->viewCount(), 9);
  for (int s = 0; s < 9; ++s) EXPECT_EQ(list->view(s)->activeSelf(), s < 3) << s;
  ASSERT_EQ(fills.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(fills[i].index, i);
    EXPECT_EQ(fills[i].view, list->view(i));
    // A view is named after the item it shows. Many later checks rely on this to tell which item a
    // recycled view holds.
    EXPECT_EQ(list->view(i)->name(), std::to_string(i));
  }
  // Views hang from the content's top and span its width.
  EXPECT_FLOAT_EQ(RectOf(list->view(0))->rect().width, 400);
  EXPECT_FLOAT_EQ(list->content()->rect().height, 300);
  EXPECT_FLOAT_EQ(list->content()->anchoredPosition().y, 0);
}

// An empty list is a valid state: frames may run on it without a fill, and the views are made by
// the first InitData that brings items.
TEST_F(EndlessScrollTest, NoItemsMakeNoViewsAndAFirstLayoutWithItemsMakesThem) {
  Build(Type::Vertical);
  list->InitData(0);
  Steps(3);
  EXPECT_EQ(list->viewCount(), 0);
  EXPECT_TRUE(fills.empty());
  list->InitData(20);
  EXPECT_EQ(list->viewCount(), 9);
  ExpectWindow("after the first items");
}

// The whole list scrolled to its end and back with swipes; the invariant
// is checked after every frame, and at rest every item in view is shown.
class EndlessScrollLongScroll : public EndlessScrollFixture, public ::testing::WithParamInterface<Type> {};

TEST_P(EndlessScrollLongScroll, EveryFrameKeepsTheWindowOnItsItems) {
  const Type type = GetParam();
  const bool v = type == Type::Vertical;
  Build(type, v ? Vector2(400, 500) : Vector2(500, 300));
  // Both orientations' paddings are set at once, so the same lines serve either parameter.
  list->TopPadding = list->LeftPadding = 10;
  list->BottomPadding = list->RightPadding = 20;
  list->ItemSpacing = 6;
  // The sizes average (80 + 110 + 140) / 3 = 110, and 500 / 110 = 4.5454 rounds to 5, so nine
  // views have to carry all 60 items. Uneven sizes also show up a position that was computed from
  // the average.
  size_of = [](int i) { return 80 + (i % 3) * 30; };  // 80, 110, 140
  const int count = 60;
  list->InitData(count);
  const int n = list->viewCount();
  int frame = 0;
  auto check = [&] {
    ++frame;
    ExpectWindow("frame " + std::to_string(frame));
  };
  // The finger moves against the direction the list scrolls.
  const Vector2 towards_end = v ? Vector2(0, 260) : Vector2(-260, 0);
  // The farthest offset at rest. The content is 10 + 6600 + 59 * 6 + 20 = 6984 long, which leaves
  // 6484 after the viewport's 500.
  const float end = Total(count) - Extent();
  int swipes = 0;
  // The limit on swipes ends the loop if the list gets stuck; the assertion after the loop then
  // reports it. One unit of tolerance allows for a list that settles just short of the end.
  while (Offset() < end - 1 && swipes < 200) {
    Swipe(towards_end, 8, check);
    Step();
    check();
    ExpectVisibleShown("at rest after swipe " + std::to_string(++swipes));
    // A fatal assertion inside a helper returns from that helper alone, so the test has to look
    // for it and stop by itself.
    if (HasFatalFailure()) return;
  }
  ASSERT_GE(Offset(), end - 1);
  ASSERT_GT(list->previousPosition(), 0);
  // The window is n consecutive items starting at previousPosition, so its last index is
  // previousPosition + n - 1.
  EXPECT_GE(list->previousPosition() + n - 1, count - 1);  // the last item is in the window
  // Every move filled the item it showed (names were checked per frame);
  // the end of the list was reached by recycling, not by new views.
  EXPECT_EQ(list->viewCount(), n);
  // The first layout fills n items, and each of the other count - n = 51 must have been filled at
  // least once on the way.
  EXPECT_GT(fills.size(), static_cast<std::size_t>(count - n));
  // The swipe counter runs on from the first loop, so 400 is the limit for both directions
  // together.
  while (Offset() > 1 && swipes < 400) {
    Swipe(towards_end * -1.0f, 8, check);
    Step();
    check();
    ExpectVisibleShown("at rest after swipe " + std::to_string(++swipes));
    if (HasFatalFailure()) return;
  }
  EXPECT_LE(Offset(), 1);
  EXPECT_EQ(list->view(0)->name(), "0");
  EXPECT_TRUE(list->view(0)->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(BothOrientations, EndlessScrollLongScroll, ::testing::Values(Type::Vertical, Type::Horizontal),
                         [](const ::testing::TestParamInfo<Type>& p) { return p.param == Type::Vertical ? "Vertical" : "Horizontal"; });

// Views belong to slots: when item 0 leaves the window, its view jumps n places ahead instead of
// the other views shifting by one.
TEST_F(EndlessScrollTest, ScrollingPastTheFirstItemMovesItsViewToItemNAndFillsItOnce) {
  Build(Type::Vertical);
  list->InitData(50);
  const int n = list->viewCount();
  GameObject* first = list->view(0);
  const Vector2 from = Center(static_cast<RectTransform*>(list->transform()));
  PointerDown(from);
  // Slowly upwards until the first slot's view leaves item 0; that frame
  // moved it to item n and filled it once.
  for (int k = 1; k <= 40 && first->name() == "0"; ++k) {
    // Cleared before each move, so that after the loop fills holds just what the frame that
    // renamed the view has filled.
    fills.clear();
    PointerMove(from + Vector2(0, 8.0f * static_cast<float>(k)));
  }
  ASSERT_EQ(first->name(), std::to_string(n));
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_EQ(fills[0].index, n);
  EXPECT_EQ(fills[0].view, first);
  EXPECT_FLOAT_EQ(AxisPosition(first), Expected(n));
  EXPECT_GT(Offset(), 100);  // past the end of item 0
  PointerUp();
}

TEST_F(EndlessScrollTest, BackAtTheTopAfterTheFirstSlotWasRecycledTheListIsLaidOutAgain) {
  Build(Type::Vertical);
  list->InitData(50);
  Swipe({0, 300}, 10, [] {});
  // Makes sure the swipe went far enough to recycle slot 0; without that the jump below would have
  // nothing to repair.
  ASSERT_NE(list->view(0)->name(), "0");
  // Straight back to the top in one jump: the window cannot follow item by
  // item, so the list lays itself out from item 0.
  list->content()->SetAnchoredPosition({0, 0});
  fills.clear();
  Step();
  EXPECT_EQ(list->previousPosition(), 0);
  EXPECT_EQ(list->view(0)->name(), "0");
  EXPECT_FLOAT_EQ(AxisPosition(list->view(0)), Expected(0));
  ASSERT_FALSE(fills.empty());
  EXPECT_EQ(fills.front().index, 0);
  ExpectWindow("after the new layout");
}

// The swipe must still move the window on, which previousPosition shows, and leave the visible
// items shown once the list is at rest.
TEST_F(EndlessScrollTest, AFirstItemEndingAtZeroDoesNotStopTheList) {
  // Item 0 ends where the top padding does: the step unit truncates to 0.
  Build(Type::Vertical);
  list->TopPadding = 100;
  list->InitData(40);
  Swipe({0, 400}, 16, [&] { ExpectWindow("scrolling"); });
  EXPECT_GT(list->previousPosition(), 0);
  ExpectVisibleShown("at rest");
}

TEST_F(EndlessScrollTest, FewerItemsThanViewsNeverMoveAView) {
  Build(Type::Vertical);
  list->InitData(3);
  // Drops the three fills made by InitData, so the loop below judges just those caused by
  // dragging. It also accepts no fills at all.
  fills.clear();
  Swipe({0, 200}, 8, [&] { ExpectWindow("dragging"); });
  Swipe({0, -200}, 8, [&] { ExpectWindow("dragging back"); });
  for (const Fill& f : fills) EXPECT_EQ(f.index, 0) << "only a layout at the top refills";
  for (int s = 0; s < list->viewCount(); ++s) EXPECT_EQ(list->view(s)->activeSelf(), s < 3);
}

// One end of a list to pull at. The name becomes the test's suffix, label is the child to look for
// under Viewport, and end is the direction the drop must report.
struct PullCase {
  const char* name;
  Type type;
  bool from_end;      // scrolled to the far end before the pull
  Vector2 finger;     // the pull, in screen pixels
  const char* label;  // the label that shows
  Dir end;
};

class EndlessScrollPull : public EndlessScrollFixture, public ::testing::WithParamInterface<PullCase> {};

// The label's text while the finger pulls, frame by frame, against the
// content's distance past the end; the release reports the end once.
TEST_P(EndlessScrollPull, TheLabelShowsPullThenReleaseTextAndTheDropReportsTheEnd) {
  const PullCase& c = GetParam();
  const bool v = c.type == Type::Vertical;
  Build(c.type);
  // All four ends are switched on, yet the orientation decides which two can be pulled.
  list->IsPullTop = list->IsPullBottom = list->IsPullLeft = list->IsPullRight = true;
  list->LabelOffset = 50;
  // The label appears once the content is LabelOffset = 50 past its end, and its text changes at
  // 50 * 2 = 100, which gives the bands checked below.
  list->PullValue = 2;
  list->TopPullLabel = "下拉刷新";
  list->TopReleaseLabel = "松开刷新";
  list->BottomPullLabel = list->RightPullLabel = list->LeftPullLabel = "上拉加载";
  list->BottomReleaseLabel = list->RightReleaseLabel = list->LeftReleaseLabel = "松开加载";
  list->InitData(30);
  Step();  // Start: the labels exist
  if (c.from_end) {
    // The far end has to be reached before rest is read further down, because the pull is measured
    // from the content's position at that moment.
    const float end = Total(30) - Extent();
    list->content()->SetAnchoredPosition(v ? Vector2(0, end) : Vector2(-end, 0));
    Steps(2);
  }
  Transform* label_at = list->transform()->Find(std::string("Viewport/") + c.label);
  ASSERT_NE(label_at, nullptr);
  GameObject* label_go = label_at->gameObject();
  Text* label = label_go->GetComponent<Text>();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->fontSize(), 24);
  EXPECT_EQ(label->alignment(), TextAnchor::MiddleCenter);
  EXPECT_FALSE(label_go->activeSelf());
  const float rest = v ? list->content()->anchoredPosition().y : list->content()->anchoredPosition().x;

  const std::string pull_text = c.end == Dir::Top ? "下拉刷新" : "上拉加载";
  const std::string release_text = c.end == Dir::Top ? "松开刷新" : "松开加载";
  // The text checks sit inside conditions and would pass if the pull skipped a band, so these
  // flags prove that both bands were really visited.
  bool saw_pull = false, saw_release = false;
  // The last argument keeps the finger down after the twelve frames, so the test can see that
  // nothing is reported until PointerUp.
  Swipe(c.finger, 12,
        [&] {
          const Vector2 at = list->content()->anchoredPosition();
          const float past = std::fabs((v ? at.y : at.x) - rest);
          // The bands stop one unit short of 50 and 100 on either side, so a small difference in
          // the measured distance at a threshold cannot fail the test.
          if (past < 49) {
            EXPECT_FALSE(label_go->activeSelf()) << past;
          }
          if (past > 51 && past < 99) {
            EXPECT_TRUE(label_go->activeSelf()) << past;
            EXPECT_EQ(label->text(), pull_text) << past;
            saw_pull = true;
          }
          if (past > 101) {
            EXPECT_TRUE(label_go->activeSelf()) << past;
            EXPECT_EQ(label->text(), release_text) << past;
            saw_release = true;
          }
        },
        false);
  EXPECT_TRUE(saw_pull);
  EXPECT_TRUE(saw_release);
  EXPECT_TRUE(pulls.empty());
  PointerUp();
  ASSERT_EQ(pulls.size(), 1u);
  EXPECT_EQ(pulls[0], c.end);
  // The flags went with the drop: a drag that ends inside the range pulls nothing.
  Steps(60);
  EXPECT_FALSE(label_go->activeSelf());
  // A fifth of the first pull, 80 pixels, is too short to reach the release text, so the count of
  // reported ends stays at one.
  Swipe(c.finger * 0.2f, 4, [] {});
  EXPECT_EQ(pulls.size(), 1u);
}

// The finger moves away from the end being pulled: down at the top, up at the bottom, right at the
// left end and left at the right end.
INSTANTIATE_TEST_SUITE_P(
    AllEnds, EndlessScrollPull,
    ::testing::Values(PullCase{"Top", Type::Vertical, false, {0, -400}, "TopLabel", Dir::Top},
                      PullCase{"Bottom", Type::Vertical, true, {0, 400}, "BottomLabel", Dir::Bottom},
                      PullCase{"Left", Type::Horizontal, false, {400, 0}, "LeftLabel", Dir::Left},
                      PullCase{"Right", Type::Horizontal, true, {-400, 0}, "RightLabel", Dir::Right}),
    [](const ::testing::TestParamInfo<PullCase>& p) { return std::string(p.param.name); });

// The pull flags keep their defaults here. The labels are made all the same, so an end that offers
// no pull has a hidden label, not a missing one.
TEST_F(EndlessScrollTest, APullAtAnEndThatDoesNotOfferItShowsNothing) {
  Build(Type::Vertical);
  list->InitData(30);
  Step();
  Swipe({0, -400}, 12, [] {});
  EXPECT_TRUE(pulls.empty());
  EXPECT_FALSE(list->TopLabel->gameObject()->activeSelf());
  // A horizontal list has only its own two labels.
  EXPECT_EQ(list->transform()->Find("Viewport/LeftLabel"), nullptr);
  EXPECT_NE(list->transform()->Find("Viewport/BottomLabel"), nullptr);
}

TEST_F(EndlessScrollTest, MoveToSideGlidesToTheEndInAQuarterSecond) {
  Build(Type::Vertical);
  list->InitData(50);
  Step();
  // The normalized position is 1 at the top and 0 at the bottom, so the glide has to run from 1
  // down to 0.
  ASSERT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
  list->MoveToSide(Dir::Bottom);
  std::vector<float> seen;
  // Fourteen frames of 20 ms are 280 ms, just longer than the glide. Entry k of seen is the
  // position after k + 1 frames, so seen[11] belongs to 240 of 250 ms, or 0.96 of the way.
  for (int k = 0; k < 14; ++k) {
    Step();
    seen.push_back(scroll->verticalNormalizedPosition());
  }
  for (std::size_t k = 1; k < seen.size(); ++k) EXPECT_LE(seen[k], seen[k - 1] + 1e-6f) << k;
  // The timer passes 1 after 13 frames of 20 ms; the last placement is at
  // t = 0.96 of the way, and the glide leaves the list moving on.
  EXPECT_NEAR(seen[11], 0.04f, 0.01f);
  EXPECT_NEAR(seen[12], 0, 0.001f);
  EXPECT_GT(scroll->velocity().y, 0) << "it leaves the list moving on, into the end";
  Steps(100);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 0.01f);
}

// On the clock: the first request comes at 0 ms, the second at 200 ms and is dropped, the third at
// 700 ms and is taken.
TEST_F(EndlessScrollTest, GlideRequestsCloserThanHalfASecondAreDropped) {
  Build(Type::Vertical);
  list->InitData(50);
  Step();
  list->MoveToSide(Dir::Bottom);
  Steps(10);  // 200 ms
  list->MoveToSide(Dir::Top);
  Steps(15);
  // By now 500 ms have passed and the first glide is over. Had the second request been taken, the
  // list would be near 1 again.
  EXPECT_LT(scroll->verticalNormalizedPosition(), 0.1f) << "the second request was dropped";
  Steps(10);  // now more than 500 ms after the first
  list->MoveToSide(Dir::Top);
  Steps(100);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 0.01f);
}

TEST_F(EndlessScrollTest, ApplyDataToAtTheStartKeepsTheFirstItemWhereItWas) {
  for (Type type : {Type::Vertical, Type::Horizontal}) {
    Build(type);
    const bool v = type == Type::Vertical;
    list->TopPadding = list->LeftPadding = 10;
    list->ItemSpacing = 4;
    list->InitData(30);
    auto content_at = [&] { return v ? list->content()->anchoredPosition().y : list->content()->anchoredPosition().x; };
    // An item's place within the viewport is its position in the content plus the content's own
    // position; this sum has to survive the insertion.
    const float before = AxisPosition(list->view(0)) + content_at();
    // Twenty items arrive before the old first one.
    list->ApplyDataTo(50, 20, v ? Dir::Top : Dir::Left);
    float span = 0;
    // Each new item brings one spacing with it, as it stands before another item: 20 * (100 + 4) =
    // 2080. The padding stays in front of everything and does not add to the shift.
    for (int i = 0; i < 20; ++i) span += static_cast<float>(Size(i) + 4);
    EXPECT_FLOAT_EQ(content_at(), v ? span : -span);
    const Rect content = list->content()->rect();
    EXPECT_FLOAT_EQ(v ? content.height : content.width, Total(50));
    ExpectWindow("after the items at the start");
    // The old first item, now item 20, sits where item 0 sat.
    GameObject* old_first = nullptr;
    // The slot that shows item 20 depends on the number of views, so the view is looked up by its
    // name.
    for (int s = 0; s < list->viewCount(); ++s)
      if (list->view(s)->name() == "20") old_first = list->view(s);
    ASSERT_NE(old_first, nullptr);
    EXPECT_FLOAT_EQ(AxisPosition(old_first) + content_at(), before);
    ExpectVisibleShown("after the items at the start");
    // And the list scrolls on from there in both directions.
    Swipe(v ? Vector2(0, -300) : Vector2(300, 0), 10, [&] { ExpectWindow("scrolling towards the start"); });
    Swipe(v ? Vector2(0, 600) : Vector2(-600, 0), 10, [&] { ExpectWindow("scrolling towards the end"); });
    Object::DestroyImmediate(list->gameObject());
  }
}

TEST_F(EndlessScrollTest, ApplyDataToAtTheEndKeepsTheViewWhereItWas) {
  for (Type type : {Type::Vertical, Type::Horizontal}) {
    Build(type);
    const bool v = type == Type::Vertical;
    list->ItemSpacing = 4;
    list->InitData(30);
    const float end = Total(30) - Extent();
    list->content()->SetAnchoredPosition(v ? Vector2(0, end) : Vector2(-end, 0));
    // Gives the window time to follow the jump and the list time to settle before the offset is
    // taken as the reference.
    Steps(30);
    const float offset = Offset();
    list->ApplyDataTo(50, 20, v ? Dir::Bottom : Dir::Right);
    // Items added behind the view change the content's length but no position before them, so the
    // offset has to stay.
    EXPECT_NEAR(Offset(), offset, 1e-3f);
    ExpectWindow("after the items at the end");
    ExpectVisibleShown("after the items at the end");
    Swipe(v ? Vector2(0, 600) : Vector2(-600, 0), 10, [&] { ExpectWindow("scrolling into the new items"); });
    ExpectVisibleShown("in the new items");
    Object::DestroyImmediate(list->gameObject());
  }
}

// Five items fit into the nine views, so there is no window to keep: all five are filled again, in
// order from item 0.
TEST_F(EndlessScrollTest, ApplyDataToThatTheViewsCanHoldIsALayoutFromTheStart) {
  Build(Type::Vertical);
  list->InitData(3);
  fills.clear();
  list->ApplyDataTo(5, 2, Dir::Bottom);
  EXPECT_EQ(list->previousPosition(), 0);
  ASSERT_EQ(fills.size(), 5u);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(fills[i].index, i);
  ExpectWindow("after a small addition");
}

TEST_F(EndlessScrollTest, RecycleRefillsFromTheRemovedItem) {
  Build(Type::Vertical);
  std::vector<int> data;  // the scripts' items: their heights
  // The heights 100 to 129 are all different, so a view's size tells which entry it was filled
  // from.
  for (int i = 0; i < 30; ++i) data.push_back(100 + i);
  size_of = [&data](int i) { return data[static_cast<std::size_t>(i)]; };
  list->InitData(30);
  GameObject* zero = list->view(0);
  GameObject* one = list->view(1);
  fills.clear();
  // The data must shrink before Recycle is called, because the list asks for sizes again and has
  // to find the old item 3 at index 2.
  data.erase(data.begin() + 2);
  list->Recycle(2);
  EXPECT_EQ(list->count(), 29);
  EXPECT_FLOAT_EQ(list->content()->rect().height, Total(29));
  ExpectWindow("after removing item 2");
  // Items before the removed one were not touched.
  for (const Fill& f : fills) {
    EXPECT_NE(f.view, zero);
    EXPECT_NE(f.view, one);
  }
  EXPECT_EQ(fills.front().index, 2);
  EXPECT_FLOAT_EQ(AxisSize(list->view(2)), 103);  // the old item 3
}

// At the top the nine views show items 0 to 8, so item 25 has none and nothing needs a refill.
TEST_F(EndlessScrollTest, RecycleOfAnItemNoViewShowsOnlyShrinksTheList) {
  Build(Type::Vertical);
  list->InitData(30);
  fills.clear();
  list->Recycle(25);
  EXPECT_EQ(list->count(), 29);
  EXPECT_TRUE(fills.empty());
}

TEST_F(EndlessScrollTest, RecycleOfTheLastItemsHidesTheirViews) {
  Build(Type::Vertical);
  list->InitData(4);
  list->Recycle(3);
  // After the first removal the list has three items, so this one takes the middle item and the
  // rest close up.
  list->Recycle(1);
  EXPECT_EQ(list->count(), 2);
  for (int s = 0; s < list->viewCount(); ++s) EXPECT_EQ(list->view(s)->activeSelf(), s < 2) << s;
  ExpectWindow("after two removals");
}

TEST_F(EndlessScrollTest, MoveDataToRefillsEveryViewFromAnItem) {
  Build(Type::Vertical);
  list->InitData(12);
  // The second argument becomes the content's length as given, even though twelve items of 100
  // would need 1200.
  list->MoveDataTo(5, 777);
  EXPECT_FLOAT_EQ(list->content()->rect().height, 777);
  const int n = list->viewCount();
  // Items 5..11 go to slots 5..8, 0..2; the rounds past the last item hide
  // the one view after it.
  for (int item = 5; item < 12; ++item) EXPECT_EQ(list->view(item % n)->name(), std::to_string(item));
  EXPECT_FALSE(list->view(12 % n)->activeSelf());
}

TEST_F(EndlessScrollTest, RecycleAllHidesEveryViewAndStopsTheList) {
  Build(Type::Vertical);
  list->InitData(30);
  list->RecycleAll();
  EXPECT_EQ(list->count(), 0);
  for (int s = 0; s < list->viewCount(); ++s) EXPECT_FALSE(list->view(s)->activeSelf());
  fills.clear();
  // With a count of zero, dragging must not bring back an item or ask the scripts to fill one.
  Swipe({0, 300}, 8, [] {});
  EXPECT_TRUE(fills.empty());
  // The views are kept for the next layout.
  const int n = list->viewCount();
  list->InitData(10);
  EXPECT_EQ(list->viewCount(), n);
  ExpectWindow("after a new layout");
}

TEST_F(EndlessScrollTest, UpdateVisibleRefillsTheShownViewsByTheirNames) {
  Build(Type::Vertical);
  list->InitData(30);
  Swipe({0, 400}, 16, [] {});
  // Once the window has moved, slot order and item order differ, so a refill by slot number would
  // give views the wrong items.
  const int first = list->previousPosition();
  ASSERT_GT(first, 0);
  fills.clear();
  list->UpdateVisible();
  ASSERT_EQ(fills.size(), static_cast<std::size_t>(list->viewCount()));
  for (const Fill& f : fills) EXPECT_EQ(f.view->name(), std::to_string(f.index));
  // With fewer items than views, only the first count() views are shown.
  list->InitData(4);
  fills.clear();
  list->UpdateVisible();
  EXPECT_EQ(fills.size(), 4u);
  for (int s = 0; s < list->viewCount(); ++s) EXPECT_EQ(list->view(s)->activeSelf(), s < 4);
}

TEST_F(EndlessScrollTest, ClearDestroysTheViewsAndRefreshViewsMakesNewOnes) {
  Build(Type::Vertical);
  list->InitData(30);
  Ref<GameObject> old = list->view(0);
  list->Clear();
  EXPECT_EQ(list->viewCount(), 0);
  // Clear drops the count along with the views, so another InitData is needed before the list
  // shows anything.
  EXPECT_EQ(list->count(), 0);
  // The reference is checked a frame later, when the removal of the view has taken effect; it then
  // tests false.
  Step();
  EXPECT_FALSE(old);
  list->InitData(30);
  EXPECT_EQ(list->viewCount(), 9);
  ExpectWindow("after Clear and a new layout");

  Ref<GameObject> before = list->view(3);
  // RefreshViews replaces the views with the same number of new ones but resets the count to 0, so
  // it also needs an InitData afterwards.
  list->RefreshViews();
  EXPECT_EQ(list->viewCount(), 9);
  EXPECT_EQ(list->count(), 0);
  EXPECT_NE(list->view(3), before.get());
  Step();
  EXPECT_FALSE(before);
  list->InitData(30);
  ExpectWindow("after RefreshViews and a new layout");
}

TEST_F(EndlessScrollTest, AssignDefaultFontNamesTheBuiltInFontForTheLabels) {
  Build(Type::Vertical);
  list->AssignDefaultFont();
  EXPECT_EQ(list->LabelsFont, "Arial.ttf");
  // The font has to be chosen before the first frame, since the labels are made then and take the
  // name over.
  list->LabelsFont = "wqy-microhei.ttc";
  Step();
  EXPECT_EQ(list->TopLabel->font(), "wqy-microhei.ttc");
}

TEST_F(EndlessScrollTest, AMissingSizeCallbackIsLoggedAndLaysNothingOut) {
  Build(Type::Vertical);
  list->OnHeight = nullptr;
  list->InitData(10);
  EXPECT_EQ(list->viewCount(), 0);
  EXPECT_TRUE(log_.Contains("EndlessScroll: OnHeight is not set"));
}

TEST_F(EndlessScrollTest, TheFieldTableCarriesTheEditorFieldsUnderTheirHeadings) {
  const ComponentType* type = ComponentRegistry::Find("EndlessScroll");
  ASSERT_NE(type, nullptr);
  std::vector<std::string> headed;
  for (const ComponentHeader& h : type->headers) {
    // A heading stores the index of the field it stands above; the check keeps the lookup on the
    // next line within the table.
    ASSERT_LT(h.before, type->fields.size());
    headed.push_back(h.text + ": " + type->fields[h.before].name);
  }
  EXPECT_EQ(headed, (std::vector<std::string>{"Item settings: Template", "Padding: TopPadding", "Labels: LabelsFont",
                                              "Directions: IsPullTop", "Offsets: PullValue"}));
  // A clone made through the table is a working list of its own, its
  // template a clone of the original's.
  Build(Type::Vertical);
  GameObject* item = list->Template.get();
  // The template is moved under the list so that cloning the list clones it too and the copy's
  // link points into its own tree.
  item->transform()->SetParent(list->transform());
  list->TopPadding = 12;
  list->ItemSpacing = 3;
  list->IsPullBottom = true;
  list->BottomPullLabel = "上拉加载";
  list->PullValue = 1.5f;
  list->Type = Type::Vertical;
  GameObject* copy = Instantiate(*list->gameObject(), canvas());
  auto* other = copy->GetComponent<EndlessScroll>();
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->TopPadding, 12);
  EXPECT_EQ(other->ItemSpacing, 3);
  EXPECT_TRUE(other->IsPullBottom);
  EXPECT_EQ(other->BottomPullLabel, "上拉加载");
  EXPECT_FLOAT_EQ(other->PullValue, 1.5f);
  ASSERT_TRUE(other->Template);
  EXPECT_NE(other->Template.get(), item);
  EXPECT_TRUE(other->Template->transform()->IsChildOf(copy->transform()));
  // The copy is given a size callback of its own before InitData, which lays nothing out without
  // one.
  other->OnHeight = [](int) { return 50; };
  other->InitData(40);
  EXPECT_EQ(other->viewCount(), 14);  // 500 / 50 + 4
  // Padding, item 0 and one spacing come before item 1: 12 + 50 + 3 = 65, downwards.
  EXPECT_FLOAT_EQ(AxisPosition(other->view(1)), -65);
}

}  // namespace
}  // namespace vexora
