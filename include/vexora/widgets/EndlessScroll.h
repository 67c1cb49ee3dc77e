#pragma once
// A recycling scroll list: long lists shown with a few item views.
//
// Sits on an object that carries a ScrollRect whose viewport's first child
// is the content rectangle. The scripts give the item count and, per index,
// each item's height (Vertical) or width (Horizontal); the list computes
// every item's position and creates n = round-half-even(visible extent /
// average item size) + 4 clones of Template. As the content scrolls, the
// view that left one end moves to the item entering at the other end and
// OnFill refills it; at most one view moves per frame, and only when the
// scroll offset has entered a new step. When the viewport gets past the
// window's items all the same (a script placing the content, a fling or a
// glide of more than an item per frame), the window is laid out again
// around the offset in that frame; back at the very top (vertical) the
// list is laid out from item 0.
//
// Invariant: with n views and the window [previousPosition(),
// previousPosition() + n - 1], the view in slot (i mod n) shows item i and
// is named with the decimal text of i.
//
// Pull-to-load: while the content is dragged past an end that allows it
// (IsPullTop...), the end's label shows its pull text, then its release
// text beyond PullValue x LabelOffset; a drop there calls OnPull(end).
//
// Item sizes and positions are contiguous arrays: a frame's work does not
// depend on the item count, and nothing allocates while scrolling (unless
// OnFill does). Set-up runs in Start, or earlier when InitData or
// ApplyDataTo runs first. Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "vexora/core/Behaviour.h"
#include "vexora/core/Event.h"
#include "vexora/core/Ref.h"
#include "vexora/core/Vector2.h"
#include "vexora/ui/IDropHandler.h"

namespace vexora {

class GameObject;
class RectTransform;
class ScrollRect;
class Text;

class EndlessScroll : public Behaviour, public IDropHandler {
 public:
  enum class ScrollType { Vertical = 0, Horizontal = 1 };
  enum class Direction { Top = 0, Bottom = 1, Left = 2, Right = 3 };
  // Index of an item -> its size in pixels.
  using HeightItem = std::function<int(int)>;
  using WidthItem = std::function<int(int)>;

  // Milliseconds of wall-clock time between accepted glide requests.
  static constexpr int UPDATE_TIME_DIFF = 500;
  // Initial and final scroll velocity of a glide.
  static constexpr float SCROLL_SPEED = 50;
  // Seconds a glide takes: its timer advances by frame time x 4.
  static constexpr float SCROLL_DURATION = 0.25f;

  HeightItem OnHeight;  // required for a vertical list
  WidthItem OnWidth;    // required for a horizontal list
  std::function<void(int index, GameObject* view)> OnFill;  // absent: nothing
  std::function<void(Direction)> OnPull;                    // absent: nothing

  // Item settings.
  Ref<GameObject> Template;  // one item view; cloned n times
  ScrollType Type = ScrollType::Vertical;
  // Padding (pixels).
  int TopPadding = 0;
  int BottomPadding = 0;
  int LeftPadding = 0;
  int RightPadding = 0;
  int ItemSpacing = 0;
  // Labels.
  std::string LabelsFont;  // empty: the text label's own default
  std::string TopPullLabel, TopReleaseLabel, BottomPullLabel, BottomReleaseLabel;
  std::string LeftPullLabel, LeftReleaseLabel, RightPullLabel, RightReleaseLabel;
  // Directions: which ends offer pull-to-load.
  bool IsPullTop = false;
  bool IsPullBottom = false;
  bool IsPullLeft = false;
  bool IsPullRight = false;
  // Offsets: a pull shows its label past LabelOffset and its release text
  // past PullValue x LabelOffset; LabelOffset is also the labels' thickness.
  float PullValue = 2;
  float LabelOffset = 50;

  // Created by set-up, parented to the viewport, hidden until a pull.
  Ref<Text> TopLabel, BottomLabel, LeftLabel, RightLabel;

  // Lays the list out for `count` items from the start and fills the views.
  void InitData(int count);
  // After the scripts added `newCount` items at one end (`count` is the new
  // total): lays out again, keeping the user's place.
  void ApplyDataTo(int count, int newCount, Direction direction);
  // The item `index` was removed from the data (which must already lack
  // it): shrinks the list by one and refills the window from that item.
  void Recycle(int index);
  // Sets the content's size along the axis to `size` and refills all n
  // views starting with item `index`.
  void MoveDataTo(int index, float size);
  // Count 0, every view hidden.
  void RecycleAll();
  // Shows the first count() views, hides the rest, refills each shown view
  // with the item its name gives.
  void UpdateVisible();
  // Destroys the views and creates them anew for the current sizes.
  void RefreshViews();
  // Destroys every view (at the end of the frame), forgets them, count 0.
  void Clear();
  // Glides to the start (Top/Left) or end (Bottom/Right). Requests less
  // than UPDATE_TIME_DIFF ms of wall-clock time after the last accepted one
  // are dropped.
  void MoveToSide(Direction direction);
  // The engine's built-in font.
  void AssignDefaultFont();

  void OnDrop(PointerEventData& eventData) override;

  int count() const { return count_; }
  int previousPosition() const { return previous_position_; }
  int viewCount() const { return static_cast<int>(views_.size()); }
  // The view in `slot`, or nullptr.
  GameObject* view(int slot) const;
  RectTransform* content() const;
  // Position along the axis of an item laid out (0 for an unknown index).
  float itemPosition(int index) const;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  bool vertical() const { return Type == ScrollType::Vertical; }
  bool SetUp();
  Text* MakeLabel(const char* name, const std::string& text, Vector2 pivot, Vector2 anchor_min, Vector2 anchor_max,
                 Vector2 size);
  // Fills sizes_/positions_ for `count` items; returns the content size
  // along the axis, or a negative value when the size callback is missing.
  double ComputeLayout(int count);
  void CreateViews();
  void DestroyViews();
  void SetContentSize(float size);
  // Places the view of `slot` on item `item` (shown, named, filled).
  void Show(int slot, int item);
  void Fill(int item, GameObject* view) const;
  double SpanSum(int first, int last) const;  // sum of (size + spacing)
  int LaidOut() const;  // items with a known size and position
  float ItemStart(int item) const;  // distance from the content's start
  float ItemEnd(int item) const;
  float ContainerExtent() const;
  // Whether the window's items span the viewport at `offset`.
  bool WindowCovers(float offset) const;
  // Refills every view for the window that starts one item before `offset`.
  void Relayout(float offset);
  // Shows items first.. in their slots (first clamped so that the window
  // stays inside the list), hides the slots past the last item.
  void FillWindow(int first);
  void OnScrollChanged();
  void DetectPull();
  // Shows `label` for a pull of `distance` past the end (pull text, then
  // release text); returns whether a drop now would load.
  bool ShowPull(Text* label, bool offered, float distance, const std::string& pull,
                const std::string& release) const;
  Routine Glide(Direction direction);

  Ref<ScrollRect> scroll_;
  Ref<RectTransform> content_;
  Ref<RectTransform> container_;
  std::vector<Ref<RectTransform>> rects_;
  std::vector<Ref<GameObject>> views_;
  bool can_load_up_ = false, can_load_down_ = false, can_load_left_ = false, can_load_right_ = false;
  int previous_position_ = 0;
  int count_ = 0;
  // Sizes (heights or widths by Type) and positions by item index.
  std::vector<int> sizes_;
  std::vector<float> positions_;
  std::int64_t last_move_time_ = INT64_MIN;  // Unix ms of the last accepted glide
  float previous_scroll_position_ = 0;
  int save_step_position_ = 0;
  bool init_ = false;
  EventToken scroll_token_ = 0;
};

}  // namespace vexora
