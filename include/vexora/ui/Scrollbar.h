#pragma once
// A bar with a handle: value (0..1) is the handle's place along the bar,
// size (0..1) its length as a share of the bar. Dragging the handle (or
// the bar) sets the value; numberOfSteps > 1 snaps it to that many
// positions. The handle's anchors are driven from value and size; the
// target graphic (usually the handle's image) is tinted as a Selectable.

#include "vexora/core/Event.h"
#include "vexora/core/Ref.h"
#include "vexora/core/Vector2.h"
#include "vexora/ui/IBeginDragHandler.h"
#include "vexora/ui/IDragHandler.h"
#include "vexora/ui/IInitializePotentialDragHandler.h"
#include "vexora/ui/Selectable.h"

namespace vexora {

class RectTransform;

class Scrollbar : public Selectable,
                  public IBeginDragHandler,
                  public IDragHandler,
                  public IInitializePotentialDragHandler {
 public:
  enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

  Ref<RectTransform> handleRect;
  Direction direction() const { return direction_; }
  void SetDirection(Direction d);

  float value() const;
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  float size() const { return size_; }
  void SetSize(float s);
  int numberOfSteps() const { return steps_; }
  void SetNumberOfSteps(int n);
  Event<float> onValueChanged;

  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEnable() override;

 private:
  int axis() const;
  bool reversed() const;
  void Set(float v, bool notify);
  void UpdateVisuals();
  void UpdateDrag(const PointerEventData& e);

  Direction direction_ = Direction::LeftToRight;
  float value_ = 0;
  float size_ = 0.2f;
  int steps_ = 0;
  Vector2 offset_;  // from the handle's centre to the pointer, at the drag start
};

}  // namespace vexora
