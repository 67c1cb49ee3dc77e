/*
 * Shows a long list through a small ring of reused views. InitData asks for each item's size,
 * places the items, makes enough views to cover the container and fills them; item i goes to slot
 * i % viewCount(). Update then compares the content's position with the window, whose first item
 * is previous_position_, and moves one view at a time or lays the window out afresh. Scroll events
 * separately measure how far the content is pulled past its ends, and OnDrop reports such a pull.
 * InitData and ApplyDataTo call SetUp themselves, so data may arrive before Start.
 */
#include "vexora/widgets/EndlessScroll.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "vexora/core/Engine.h"
#include "vexora/core/GameObject.h"
#include "vexora/core/Logger.h"
#include "vexora/core/Quaternion.h"
#include "vexora/core/Template.h"
#include "vexora/core/Time.h"
#include "vexora/ui/RectTransform.h"
#include "vexora/ui/ScrollRect.h"
#include "vexora/ui/Text.h"

namespace vexora {
namespace {

constexpr int kLabelFontSize = 24;

std::int64_t WallMillis() { return Engine::Current().wallClock().UnixMillis(); }

// The item a view's name gives, or -1 for a name that is not a decimal index.
int IndexNamed(const std::string& name) {
  // The largest index, 2147483647, has ten digits, so longer names are turned down before
  // conversion.
  if (name.empty() || name.size() > 10) return -1;
  char* end = nullptr;
  const long v = std::strtol(name.c_str(), &end, 10);
  // Text left after the number disqualifies the name: "12a" stops at the a and gives -1, as does a
  // new view still carrying its template's name.
  if (*end != '\0' || v < 0 || v > INT32_MAX) return -1;
  return static_cast<int>(v);
}

}  // namespace

GameObject* EndlessScroll::view(int slot) const {
  if (slot < 0 || slot >= viewCount()) return nullptr;
  return views_[static_cast<std::size_t>(slot)].get();
}

RectTransform* EndlessScroll::content() const { return content_.get(); }

// Vertical positions are zero or negative when the padding is not negative, as the content runs
// downwards from its top.
float EndlessScroll::itemPosition(int index) const {
  if (index < 0 || index >= static_cast<int>(positions_.size())) return 0;
  return positions_[static_cast<std::size_t>(index)];
}

void EndlessScroll::Start() { SetUp(); }

// Does its work once. init_ is set only after every check has passed, so a call that fails changes
// nothing and a later one can try again.
bool EndlessScroll::SetUp() {
  if (init_) return true;
  auto* self_rect = dynamic_cast<RectTransform*>(transform());
  ScrollRect* scroll = GetComponent<ScrollRect>();
  RectTransform* viewport = scroll ? scroll->viewRect() : nullptr;
  if (!self_rect || !scroll || !viewport || viewport->childCount() == 0) {
    Logger::Error("EndlessScroll needs a ScrollRect whose viewport has the content as its first child");
    return false;
  }
  auto* content = dynamic_cast<RectTransform*>(viewport->GetChild(0));
  if (!content) {
    Logger::Error("EndlessScroll needs a ScrollRect whose viewport has the content as its first child");
    return false;
  }
  init_ = true;
  container_ = self_rect;
  scroll_ = scroll;
  // The handler is removed in OnDestroy; `this` fits std::function's local
  // storage, so raising the event allocates nothing.
  scroll_token_ = scroll->onValueChanged.Add([this](Vector2) { OnScrollChanged(); });
  content_ = content;
  // Strips along the inside edges, LabelOffset high (vertical) or twice
  // that wide (horizontal).
  if (vertical()) {
    // MakeLabel parents the labels to scroll_'s viewport, so scroll_ has to be assigned before
    // this point.
    TopLabel = MakeLabel("TopLabel", TopPullLabel, {0.5f, 1}, {0, 1}, {1, 1}, {0, LabelOffset});
    BottomLabel = MakeLabel("BottomLabel", BottomPullLabel, {0.5f, 0}, {0, 0}, {1, 0}, {0, LabelOffset});
  } else {
    LeftLabel = MakeLabel("LeftLabel", LeftPullLabel, {0, 0.5f}, {0, 0}, {0, 1}, {2 * LabelOffset, 0});
    RightLabel = MakeLabel("RightLabel", RightPullLabel, {1, 0.5f}, {1, 0}, {1, 1}, {2 * LabelOffset, 0});
  }
  return true;
}

Text* EndlessScroll::MakeLabel(const char* name, const std::string& text, Vector2 pivot, Vector2 anchor_min,
                               Vector2 anchor_max, Vector2 size) {
  GameObject* go = GameObject::Create(name, scroll_->viewRect());
  auto* rt = go->AddComponent<RectTransform>();
  rt->SetLocalScale(Vector3::one);
  rt->SetPivot(pivot);
  rt->SetAnchorMin(anchor_min);
  rt->SetAnchorMax(anchor_max);
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(Vector2::zero);
  Text* label = go->AddComponent<Text>();
  if (!LabelsFont.empty()) label->SetFont(LabelsFont);
  label->SetFontSize(kLabelFontSize);
  label->SetAlignment(TextAnchor::MiddleCenter);
  label->SetText(text);
  // Labels start hidden; ShowPull turns them on once the pull is long enough.
  go->SetActive(false);
  return label;
}

// Asks the size callback for every item and returns the content's whole length, or -1 without a
// callback, leaving the old arrays in place. With paddings of 10, a spacing of 5 and heights 100,
// 50 and 80, the positions are -10, -115 and -170 and the total is 260: 230 of items, 20 of
// padding and two gaps.
double EndlessScroll::ComputeLayout(int count) {
  const std::function<int(int)>& size_of = vertical() ? OnHeight : OnWidth;
  if (!size_of) {
    Logger::Error(vertical() ? "EndlessScroll: OnHeight is not set" : "EndlessScroll: OnWidth is not set");
    return -1;
  }
  const std::size_t n = static_cast<std::size_t>(count < 0 ? 0 : count);
  // assign keeps the capacity: a layout of no more items reuses the arrays.
  sizes_.assign(n, 0);
  positions_.assign(n, 0.0f);
  // Sums in 64-bit integers, so a million items add up exactly.
  std::int64_t before = 0;
  const std::int64_t lead = vertical() ? TopPadding : LeftPadding;
  const std::int64_t trail = vertical() ? BottomPadding : RightPadding;
  for (std::size_t i = 0; i < n; ++i) {
    const int s = size_of(static_cast<int>(i));
    sizes_[i] = s;
    const std::int64_t at = lead + static_cast<std::int64_t>(i) * ItemSpacing + before;
    positions_[i] = static_cast<float>(vertical() ? -at : at);
    before += s;
  }
  std::int64_t total = before + lead + trail;
  if (n > 0) total += static_cast<std::int64_t>(n - 1) * ItemSpacing;
  return static_cast<double>(total);
}

// Needs the sizes from ComputeLayout and does nothing once views exist, so later data with other
// sizes keeps the same number of views until RefreshViews.
void EndlessScroll::CreateViews() {
  if (!views_.empty() || sizes_.empty()) return;
  GameObject* tmpl = Template.get();
  RectTransform* content = content_.get();
  if (!tmpl || !content) {
    Logger::Error("EndlessScroll: no Template to create the item views from");
    return;
  }
  std::int64_t sum = 0;
  for (int s : sizes_) sum += s;
  // An average below one pixel (items of size 0) counts as one.
  std::int64_t average = sum / static_cast<std::int64_t>(sizes_.size());
  if (average < 1) average = 1;
  const double extent = ContainerExtent();
  // nearbyint rounds halves to even in the default rounding mode.
  const int n = static_cast<int>(std::nearbyint(extent / static_cast<double>(average))) + 4;
  views_.reserve(static_cast<std::size_t>(n));
  rects_.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    GameObject* go = Instantiate(*tmpl, content, false);
    auto* rt = dynamic_cast<RectTransform*>(go->transform());
    if (!rt) rt = go->AddComponent<RectTransform>();
    rt->SetLocalRotation(Quaternion::identity);
    rt->SetLocalScale(Vector3::one);
    rt->SetLocalPosition(Vector3::zero);
    // Pivot and anchors sit on the content's leading edge, so an item's entry in positions_ is
    // directly the anchored position of its own top or left edge.
    if (vertical()) {
      rt->SetPivot({0.5f, 1});
      rt->SetAnchorMin({0, 1});
      rt->SetAnchorMax({1, 1});
    } else {
      rt->SetPivot({0, 0.5f});
      rt->SetAnchorMin({0, 0});
      rt->SetAnchorMax({0, 1});
    }
    rt->SetOffsetMin(Vector2::zero);
    rt->SetOffsetMax(Vector2::zero);
    // views_ and rects_ grow and shrink together; one slot number must be valid in both.
    views_.emplace_back(go);
    rects_.emplace_back(rt);
  }
}

void EndlessScroll::DestroyViews() {
  for (const Ref<GameObject>& v : views_) Object::Destroy(v);
  views_.clear();
  rects_.clear();
}

void EndlessScroll::SetContentSize(float size) {
  if (RectTransform* c = content_.get())
    c->SetSizeWithCurrentAnchors(vertical() ? RectTransform::Axis::Vertical : RectTransform::Axis::Horizontal, size);
}

void EndlessScroll::Fill(int item, GameObject* view) const {
  if (OnFill) OnFill(item, view);
}

// Binds an item to a slot. The caller guarantees both indexes are in range. The view's name
// becomes the item's number, which Recycle and UpdateVisible later read back, and the fill
// callback runs last, when the view is already active, placed, sized and named.
void EndlessScroll::Show(int slot, int item) {
  GameObject* go = views_[static_cast<std::size_t>(slot)].get();
  RectTransform* rt = rects_[static_cast<std::size_t>(slot)].get();
  if (!go || !rt) return;
  const std::size_t i = static_cast<std::size_t>(item);
  // SetActive and the setters return early when nothing changes.
  if (!go->activeSelf()) go->SetActive(true);
  // Only the coordinate along the scroll direction changes; the other one keeps its value.
  Vector2 at = rt->anchoredPosition();
  (vertical() ? at.y : at.x) = positions_[i];
  rt->SetAnchoredPosition(at);
  rt->SetSizeWithCurrentAnchors(vertical() ? RectTransform::Axis::Vertical : RectTransform::Axis::Horizontal,
                                static_cast<float>(sizes_[i]));
  go->SetName(std::to_string(item));
  Fill(item, go);
}

// Starts over from the first item. The layout has to come before the views, whose number depends
// on the sizes, and count_ before FillWindow, which uses it to tell items from empty slots. A
// negative count is treated as 0.
void EndlessScroll::InitData(int count) {
  if (!SetUp()) return;
  const double total = ComputeLayout(count);
  if (total < 0) return;
  CreateViews();
  previous_position_ = 0;
  count_ = count < 0 ? 0 : count;
  SetContentSize(static_cast<float>(total));
  if (RectTransform* c = content_.get()) {
    Vector2 at = c->anchoredPosition();
    (vertical() ? at.y : at.x) = 0;
    c->SetAnchoredPosition(at);
  }
  FillWindow(0);
}

// Both ends are included and each item brings one spacing: sizes 100 and 50 with a spacing of 5
// give 160. A last below first gives 0, which covers the case of no added items.
double EndlessScroll::SpanSum(int first, int last) const {
  double sum = 0;
  for (int i = first; i <= last; ++i) sum += sizes_[static_cast<std::size_t>(i)] + ItemSpacing;
  return sum;
}

// Takes a new total of which newCount items were added at one side, and keeps the place the user
// was looking at. When all items fit in the views it simply starts over with InitData.
void EndlessScroll::ApplyDataTo(int count, int newCount, Direction direction) {
  if (!SetUp()) return;
  count_ = count < 0 ? 0 : count;
  if (!views_.empty() && viewCount() >= count_) {
    InitData(count_);
    return;
  }
  const double total = ComputeLayout(count_);
  if (total < 0) return;
  // Views are made by the first layout; data may arrive here first.
  if (views_.empty()) {
    CreateViews();
    if (viewCount() >= count_) {
      InitData(count_);
      return;
    }
  }
  SetContentSize(static_cast<float>(total));
  RectTransform* c = content_.get();
  if (!c) return;
  // Clamped to 0..count_, so the spans below never index outside sizes_.
  const int added = newCount < 0 ? 0 : (newCount > count_ ? count_ : newCount);
  const float box = ContainerExtent();
  Vector2 at = c->anchoredPosition();
  const bool at_start = vertical() ? direction == Direction::Top : direction == Direction::Left;
  // Added at the top, a span of 160 puts the content at y = 160, where the old first item now
  // begins. Added at the bottom with a total of 1000, a box of 300 and a span of 200, y is 500, so
  // the viewport ends at 800, just before the new items. Horizontal positions are the same with
  // the sign turned.
  const double span = at_start ? SpanSum(0, added - 1) : SpanSum(count_ - added, count_ - 1);
  if (at_start) previous_position_ = added;
  if (vertical())
    at.y = static_cast<float>(at_start ? span : total - span - box);
  else
    at.x = static_cast<float>(at_start ? -span : span - total + box);
  c->SetAnchoredPosition(at);

  // count_ is at least 1 here, because a count of 0 has already gone to InitData; p is therefore a
  // valid index.
  if (previous_position_ >= count_) previous_position_ = count_ - 1;
  const std::size_t p = static_cast<std::size_t>(previous_position_);
  const float offset = (vertical() ? at.y : -at.x) - static_cast<float>(ItemSpacing);
  int first = offset > std::fabs(positions_[p]) + static_cast<float>(sizes_[p]) ? previous_position_ + 1
                                                                                : previous_position_ - 1;
  // The window starts at the first item (not the second) when the place is
  // before the end of item 0, and previousPosition() names the window's
  // first item, as the per-frame update expects.
  FillWindow(first);
}

// Removes one item. The caller's data must already be without it, since the sizes are asked again
// for the reduced count and the refilled views show the items under their new numbers.
void EndlessScroll::Recycle(int index) {
  if (!SetUp()) return;
  if (count_ > 0) --count_;
  const double total = ComputeLayout(count_);
  if (total < 0) return;
  const std::string name = std::to_string(index);
  int slot = -1;
  for (int i = 0; i < viewCount(); ++i) {
    GameObject* go = view(i);
    if (go && go->name() == name) {
      slot = i;
      break;
    }
  }
  if (slot < 0) return;
  if (GameObject* go = view(slot)) go->SetActive(false);
  SetContentSize(static_cast<float>(total));
  // The items from the removed one to the window's end moved up by one:
  // refill those slots; the window's earlier items stay where they are.
  const int n = viewCount();
  // With 9 views, a window starting at 10 and item 12 removed, items 12 to 18 are shown again in
  // slots 3 to 8 and 0. Numbers past the end hide their slot.
  const int from = index > previous_position_ ? index : previous_position_;
  for (int item = from; item < previous_position_ + n; ++item) {
    const int s = item % n;
    if (item < count_) {
      Show(s, item);
    } else if (GameObject* go = view(s)) {
      go->SetName(std::to_string(item));
      go->SetActive(false);
    }
  }
}

// Uses the sizes and positions of the last layout and takes the content size from the caller. One
// round per view fills the ring from index on.
void EndlessScroll::MoveDataTo(int index, float size) {
  SetContentSize(size);
  const int n = viewCount();
  if (n == 0 || index < 0) return;
  int item = index;
  for (int round = 0; round < n; ++round) {
    const int s = item % n;
    GameObject* go = view(s);
    if (!go) continue;
    if (item < count_ && item < static_cast<int>(sizes_.size())) {
      Show(s, item);
      ++item;
    } else {
      // The item does not advance: the remaining rounds hide this same view.
      go->SetName(std::to_string(item));
      go->SetActive(false);
    }
  }
}

// Hides the views but keeps them for the next data; with count_ at 0, Update returns at once.
// Clear destroys them instead.
void EndlessScroll::RecycleAll() {
  count_ = 0;
  for (int i = 0; i < viewCount(); ++i)
    if (GameObject* go = view(i)) go->SetActive(false);
}

// Fills the shown items again without moving anything. With fewer items than views, items 0 to
// count_ - 1 sit in the slots of the same number, so comparing the slot with count_ is enough;
// with more, no slot is hidden.
void EndlessScroll::UpdateVisible() {
  for (int i = 0; i < viewCount(); ++i) {
    GameObject* go = view(i);
    if (!go) continue;
    go->SetActive(i < count_);
    if (i >= count_) continue;
    const int item = IndexNamed(go->name());
    if (item >= 0) Fill(item, go);
  }
}

void EndlessScroll::Clear() {
  DestroyViews();
  count_ = 0;
}

// Clear keeps sizes_, so the new views are numbered from the last layout. count_ stays 0, and
// nothing is shown until new data is given.
void EndlessScroll::RefreshViews() {
  Clear();
  if (SetUp()) CreateViews();
}

void EndlessScroll::AssignDefaultFont() { LabelsFont = "Arial.ttf"; }

// Follows the scrolling by at most one item per step, which costs one Show instead of a full
// refill. The early returns protect the indexing of rects_, positions_ and sizes_ further down.
void EndlessScroll::Update() {
  if (count_ == 0 || views_.empty()) return;
  RectTransform* c = content_.get();
  ScrollRect* scroll = scroll_.get();
  RectTransform* first_view = rects_[0].get();
  if (!c || !scroll || !first_view) return;
  const bool v = vertical();
  const Vector2 at = c->anchoredPosition();
  const float y = (v ? at.y : -at.x) - static_cast<float>(ItemSpacing);
  // Back at the start while the first slot no longer shows the first item.
  const float first_at = v ? first_view->anchoredPosition().y : first_view->anchoredPosition().x;
  const float lead = static_cast<float>(v ? TopPadding : LeftPadding);
  if (y <= 0 && first_at < -lead - 10) {
    InitData(count_);
    return;
  }
  const int prev = previous_position_;
  if (y < 0 || prev < 0 || prev >= static_cast<int>(sizes_.size())) return;
  // A jump (a script placing the content, a fling or glide faster than one
  // item per frame) can leave the viewport beyond the window: lay the
  // window out again around the offset rather than show a gap.
  if (!WindowCovers(y + static_cast<float>(ItemSpacing))) {
    Relayout(y + static_cast<float>(ItemSpacing));
    return;
  }
  // The window moves on once the offset passes the end of its first item and otherwise tries to
  // move back, which keeps an item ready before the visible ones.
  const std::size_t p = static_cast<std::size_t>(prev);
  const int candidate =
      y > std::fabs(positions_[p]) + static_cast<float>(sizes_[p]) ? prev + 1 : prev - 1;
  // One step is the first item's end; an end that truncates to 0 would
  // divide by zero, so it counts as one pixel.
  int unit = static_cast<int>(positions_[0] + static_cast<float>(sizes_[0]));
  if (unit == 0) unit = 1;
  // y + y / 1.25 is 1.8 times y. With a unit of 100, y = 150 gives 2.7 and so step 2, and the next
  // step comes at about 167. While the step stays the same, no view is moved.
  const int step = static_cast<int>((y + y / 1.25f) / static_cast<float>(unit));
  if (step == save_step_position_) return;
  save_step_position_ = step;
  const float speed = v ? scroll->velocity().y : scroll->velocity().x;
  if (candidate < 0 || candidate == prev || speed == 0) return;
  const int n = viewCount();
  int item = 0;
  int slot = 0;
  // Moving on reuses the slot of the item that leaves. With 9 views, going from 8 to 9 brings in
  // item 17; 9 % 9 - 1 is -1, which wraps to slot 8, and 17 % 9 is 8 as well. Moving back to 8
  // puts item 8 into that slot again.
  if (candidate > prev) {
    item = candidate + n - 1;
    // No further item exists to bring in, so only the window's start advances.
    if (item >= count_) {
      previous_position_ = candidate;
      return;
    }
    slot = candidate % n - 1;
    if (slot < 0) slot = n - 1;
  } else {
    item = candidate;
    slot = candidate % n;
  }
  if (item >= static_cast<int>(sizes_.size())) return;
  Show(slot, item);
  previous_position_ = candidate;
}

// count_ can be larger than the arrays, as ApplyDataTo sets it before a layout that may fail.
// Taking the smaller number keeps indexes inside them.
int EndlessScroll::LaidOut() const {
  const int sized = static_cast<int>(sizes_.size());
  return sized < count_ ? sized : count_;
}

// fabs lets the same comparisons serve vertical positions, which run negative, and horizontal
// ones.
float EndlessScroll::ItemStart(int item) const { return std::fabs(positions_[static_cast<std::size_t>(item)]); }

float EndlessScroll::ItemEnd(int item) const {
  return ItemStart(item) + static_cast<float>(sizes_[static_cast<std::size_t>(item)]);
}

// With a window of items 10 to 18, an offset of 1000 and an extent of 500, item 10 must start by
// 1000 and item 18 end at 1500 or later. The list's own first and last items are exempt: beyond
// them there is nothing to show.
bool EndlessScroll::WindowCovers(float offset) const {
  const int count = LaidOut();
  const int first = previous_position_;
  if (count == 0 || first >= count) return false;
  int last = first + viewCount() - 1;
  if (last > count - 1) last = count - 1;
  const float extent = ContainerExtent();
  const bool head = first == 0 || ItemStart(first) <= offset;
  const bool tail = last == count - 1 || ItemEnd(last) >= offset + extent;
  return head && tail;
}

float EndlessScroll::ContainerExtent() const {
  if (!container_) return 0;
  const Rect r = container_->rect();
  return vertical() ? r.height : r.width;
}

void EndlessScroll::Relayout(float offset) {
  const int count = LaidOut();
  // The last item starting at or before the offset.
  int lo = 0, hi = count - 1;
  while (lo < hi) {
    // Rounding up is what ends the loop: for lo 3 and hi 4 the middle is 4, whereas 3 would set lo
    // to itself for ever.
    const int mid = lo + (hi - lo + 1) / 2;
    if (ItemStart(mid) <= offset)
      lo = mid;
    else
      hi = mid - 1;
  }
  // Starts one item early, so a short scroll back has a view ready.
  FillWindow(lo - 1);
}

// Shows viewCount() consecutive items, which touch each slot exactly once, so no view keeps an old
// item. For 20 items and 9 views, a first of 15 becomes 11 and items 11 to 19 are shown. The lower
// clamp must come second: 5 items give 5 - 9 = -4, which it lifts to 0.
void EndlessScroll::FillWindow(int first) {
  const int count = LaidOut();
  const int n = viewCount();
  if (first > count - n) first = count - n;
  if (first < 0) first = 0;
  for (int item = first; item < first + n; ++item) {
    if (item < count) {
      Show(item % n, item);
    } else if (GameObject* go = view(item % n)) {
      go->SetActive(false);
    }
  }
  previous_position_ = first;
}

// The flags are rebuilt at each scroll event, so OnDrop sees only the latest state.
void EndlessScroll::OnScrollChanged() {
  can_load_up_ = can_load_down_ = can_load_left_ = can_load_right_ = false;
  if (!views_.empty()) DetectPull();
}

// Shows the label past LabelOffset and arms the release past LabelOffset * PullValue. With 60 and
// 1.5, a distance of 61 shows the pull text and 91 the release text. The result does not depend on
// the label, so a pull still works after its label is gone.
bool EndlessScroll::ShowPull(Text* label, bool offered, float distance, const std::string& pull,
                             const std::string& release) const {
  const bool shown = offered && distance > LabelOffset;
  const bool armed = shown && distance > LabelOffset * PullValue;
  if (!label) return armed;
  if (shown) {
    const std::string& text = armed ? release : pull;
    if (label->text() != text) label->SetText(text);
  }
  GameObject* go = label->gameObject();
  if (go->activeSelf() != shown) go->SetActive(shown);
  return armed;
}

void EndlessScroll::DetectPull() {
  RectTransform* c = content_.get();
  ScrollRect* scroll = scroll_.get();
  if (!c || !scroll) return;
  const bool v = vertical();
  // p: the content's position; the start is pulled by -p (vertical) or p.
  const float p = v ? c->anchoredPosition().y : c->anchoredPosition().x;
  const float at = v ? scroll->verticalNormalizedPosition() : scroll->horizontalNormalizedPosition();
  // Past the far end, the pull is measured from the last position inside
  // the range. Resting exactly at an end is no pull: it counts as inside
  // (measuring the whole content position there would show the release
  // text at the far end without any pull).
  const bool past_end = v ? at < 0 : at > 1;
  float end_pull = 0;
  if (past_end)
    end_pull = (p - previous_scroll_position_) * (v ? 1.0f : -1.0f);
  else
    previous_scroll_position_ = p;
  // A vertical content at -30 has been pulled 30 past its start. At the far end, going from 500 to
  // 540 gives 40, and horizontally -500 to -540 gives 40 too.
  const float start_pull = v ? -p : p;
  if (v) {
    can_load_up_ = ShowPull(TopLabel.get(), IsPullTop, start_pull, TopPullLabel, TopReleaseLabel);
    can_load_down_ = ShowPull(BottomLabel.get(), IsPullBottom, end_pull, BottomPullLabel, BottomReleaseLabel);
  } else {
    can_load_left_ = ShowPull(LeftLabel.get(), IsPullLeft, start_pull, LeftPullLabel, LeftReleaseLabel);
    can_load_right_ = ShowPull(RightLabel.get(), IsPullRight, end_pull, RightPullLabel, RightReleaseLabel);
  }
}

// Reports one side at most, the start before the end. The flags are cleared after the callback, so
// a second drop without scrolling reports nothing, even if the callback itself moved the content.
void EndlessScroll::OnDrop(PointerEventData& /*eventData*/) {
  if (vertical()) {
    if (can_load_up_) {
      if (OnPull) OnPull(Direction::Top);
    } else if (can_load_down_) {
      if (OnPull) OnPull(Direction::Bottom);
    }
    can_load_up_ = can_load_down_ = false;
  } else {
    if (can_load_left_) {
      if (OnPull) OnPull(Direction::Left);
    } else if (can_load_right_) {
      if (OnPull) OnPull(Direction::Right);
    }
    can_load_left_ = can_load_right_ = false;
  }
}

void EndlessScroll::MoveToSide(Direction direction) {
  const std::int64_t now = WallMillis();
  // INT64_MIN means no move has happened yet. It is tested first because subtracting it from the
  // time would overflow.
  if (last_move_time_ != INT64_MIN && now - last_move_time_ < UPDATE_TIME_DIFF) return;
  if (!isActiveAndEnabled() || !SetUp()) return;
  // Recorded only once the glide is certain to start, so a refused call does not hold up the next
  // one.
  last_move_time_ = now;
  StartCoroutine(Glide(direction));
}

// Moves the normalized position from where it is to 0 (left, bottom) or 1 (right, top). The timer
// gains four per second, so the glide takes about a quarter of a second.
Routine EndlessScroll::Glide(Direction direction) {
  float speed = SCROLL_SPEED;
  float timer = 0;
  const bool horizontal = Type == ScrollType::Horizontal;
  ScrollRect* scroll = scroll_.get();
  if (!scroll) co_return;
  const float start = horizontal ? scroll->horizontalNormalizedPosition() : scroll->verticalNormalizedPosition();
  const float end = (direction == Direction::Left || direction == Direction::Bottom) ? 0.0f : 1.0f;
  while (timer <= 1) {
    // Fetched again after each wait, because the ScrollRect may be destroyed between frames.
    scroll = scroll_.get();
    if (!scroll) co_return;
    const float t = timer < 0 ? 0 : (timer > 1 ? 1 : timer);
    // The velocity is set along with the position because Update takes its single steps only while
    // it is not zero.
    speed = speed + t * (0 - speed);
    const float at = start + t * (end - start);
    if (horizontal) {
      scroll->SetHorizontalNormalizedPosition(at);
      scroll->SetVelocity({direction == Direction::Left ? speed : -speed, 0});
    } else {
      scroll->SetVerticalNormalizedPosition(at);
      scroll->SetVelocity({0, direction == Direction::Top ? -speed : speed});
    }
    timer += Time::deltaTime() * 4;
    co_await NextFrame{};
  }
  if ((scroll = scroll_.get())) {
    // The last frame's t is below 1 (the timer passes 1 between frames):
    // place the content at the end it glided to.
    if (horizontal)
      scroll->SetHorizontalNormalizedPosition(end);
    else
      scroll->SetVerticalNormalizedPosition(end);
    if (horizontal)
      scroll->SetVelocity({direction == Direction::Left ? SCROLL_SPEED : -SCROLL_SPEED, 0});
    else
      scroll->SetVelocity({0, direction == Direction::Top ? -SCROLL_SPEED : SCROLL_SPEED});
  }
}

// The handler holds a plain this, so leaving it registered would let a later scroll event call
// into a destroyed component. scroll_ is null if SetUp never succeeded.
void EndlessScroll::OnDestroy() {
  if (ScrollRect* s = scroll_.get()) s->onValueChanged.Remove(scroll_token_);
}

}  // namespace vexora
