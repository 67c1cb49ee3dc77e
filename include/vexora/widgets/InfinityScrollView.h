#pragma once
// A recycling list for a scroll view whose items all have one size: a
// fixed set of item views laid out along one axis, the view that leaves
// one end moved to the item entering at the other, and extra fixed
// objects ("skip" objects such as headers) interleaved at chosen layout
// positions.
//
// Layout: layout position p (items and extra objects counted together)
// sits at p * (itemSize_ + itemGap) along the axis, negative for
// TopToBottom and RigthToLeft. Data item i sits at layout position
// i + (entries of list_skip_Index that are <= i); list_skip_Index is read
// as ascending. A view showing item i is named "item_<i>". The content's
// pivot is expected at the list's start (top, bottom, left or right).
//
// Set-up runs once, at Start or at the first Setup, whichever comes first,
// and only once a template is linked: it hides the template, subscribes to
// the ScrollRect on this object and sizes the views from the template and
// the viewport (ceiling(viewport / (itemSize_ + itemGap)) + 2 views).
// Setup(n) lays the list out again; the views are made by the first one
// and reused. Each change of the scroll position moves one view by one
// item, or, when the window of views no longer matches the position (a
// fast scroll), reassigns every view in one pass (FixFastReload).
//
// Editor headers: "Setting For Custom Scroll View" before `type`,
// "Setting if want to skip some index item" before `list_skip_Index`.
// Main thread only.

#include <functional>
#include <vector>

#include "vexora/core/Behaviour.h"
#include "vexora/core/Event.h"
#include "vexora/core/Ref.h"
#include "vexora/core/Vector2.h"
#include "vexora/widgets/DetemineLocationType.h"
#include "vexora/widgets/HorizontalType.h"
#include "vexora/widgets/InfinityType.h"
#include "vexora/widgets/VerticalType.h"

namespace vexora {

class GameObject;
class RectTransform;
class ScrollRect;

class InfinityScrollView : public Behaviour {
 public:
  ~InfinityScrollView() override;

  Ref<GameObject> template_;  // "template" in the field table (a C++ keyword)
  Ref<ScrollRect> scrollRect;
  Ref<RectTransform> content;
  InfinityType type = InfinityType::Vertical;
  VerticalType verticalType = VerticalType::TopToBottom;
  HorizontalType horizontalType = HorizontalType::LeftToRight;
  DetemineLocationType locationType = DetemineLocationType::BaseOnObjectCreate;
  float overrideX = 0;
  float overrideY = 0;
  float extraContentLength = 0;
  std::function<void(GameObject* view, int index)> OnFill;
  float itemGap = 0;
  float itemSize_ = 0;
  int itemGenerate = 10;
  int totalNumberItem = 0;
  std::vector<int> list_skip_Index;
  std::vector<Ref<GameObject>> list_skip_Object;
  std::vector<Ref<GameObject>> listItem;
  std::vector<Ref<GameObject>> arrayCurrent;
  int cacheOld = -1;
  bool isInit = false;
  bool init = false;

  // totalNumberItem := numberItem (negative: 0), then Setup().
  void Setup(int numberItem);
  // Lays the list out and fills the views of the first items. Without a
  // template: the warning "InfinityScrollView: no item template is linked"
  // and nothing else.
  void Setup();
  int GetLocaltionWithSkip(int index) const;
  int GetIndexRejectSkip(int index) const;
  // FixFastReload for the data index at the current scroll position.
  void InternalReload();
  // The ScrollRect's position-changed handler.
  void OnScrollChange(Vector2 vec);
  // True when the window of views starting at `index` was broken and every
  // view was reassigned. The start is clamped into the items, and views
  // beyond the last item are hidden, when there are fewer items than views.
  bool FixFastReload(int index);
  // Names, places and fills a view for item `indexReload`.
  virtual void Reload(GameObject* obj, int indexReload);

  // The data index at the current scroll position.
  int CurrentIndex() const;

  void Start() override;
  void OnDestroy() override;

 private:
  float itemSize() const { return itemSize_ + itemGap; }
  void SetItemSize(float v) { itemSize_ = v; }
  bool RunSetUp();
  void AdjustRect(GameObject* obj) const;
  // The axis coordinate of layout position p on the axis, `start` across.
  Vector2 LayoutPoint(int p, Vector2 start) const;
  Vector2 CrossStart(GameObject* obj) const;
  void PlaceSkipObjects();
  void Show(GameObject* view, int index);

  Ref<ScrollRect> subscribed_;
  EventToken token_ = 0;
};

}  // namespace vexora
