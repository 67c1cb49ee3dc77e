#pragma once
// A scroll view: the content rectangle moved inside the viewport by drags,
// the mouse wheel, inertia and elastic ends.
//
//   movementType Unrestricted  the content goes anywhere
//                Elastic       it may be pulled past an end (with growing
//                              resistance) and springs back in about
//                              `elasticity` seconds once released
//                Clamped       it stays inside the ends
//   inertia      after a drag the content keeps moving at `velocity`
//                (canvas units per second), which decays by
//                decelerationRate per second and stops below 1
//
// normalizedPosition (x, y) is 0 at the left/bottom end and 1 at the
// right/top end of the content's range; it goes below 0 or above 1 while
// the content is pulled past an end (Elastic, Unrestricted). It is 0 or 1
// when the content is no larger than the viewport.
//
// Motion runs in LateUpdate with the unscaled frame time. onValueChanged
// runs with normalizedPosition in each LateUpdate in which the content's
// position or either rectangle changed since the last one.

#include "vexora/core/Behaviour.h"
#include "vexora/core/Event.h"
#include "vexora/core/Rect.h"
#include "vexora/core/Ref.h"
#include "vexora/core/Vector2.h"
#include "vexora/ui/IBeginDragHandler.h"
#include "vexora/ui/IDragHandler.h"
#include "vexora/ui/IEndDragHandler.h"
#include "vexora/ui/IInitializePotentialDragHandler.h"
#include "vexora/ui/IScrollHandler.h"

namespace vexora {

class RectTransform;
class Scrollbar;

class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

  Ref<RectTransform> content;
  // The visible area; this object's rectangle when absent.
  Ref<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;
  float scrollSensitivity = 1.0f;
  Ref<Scrollbar> horizontalScrollbar;
  Ref<Scrollbar> verticalScrollbar;
  Event<Vector2> onValueChanged;

  Vector2 velocity() const { return velocity_; }
  void SetVelocity(const Vector2& v) { velocity_ = v; }
  void StopMovement() { velocity_ = Vector2::zero; }
  bool dragging() const { return dragging_; }

  Vector2 normalizedPosition() const;
  void SetNormalizedPosition(const Vector2& p);
  float horizontalNormalizedPosition() const;
  void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition(v, 0); }
  float verticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition(v, 1); }

  RectTransform* viewRect() const;

  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;
  void OnScroll(PointerEventData& eventData) override;

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  struct Bounds {
    Vector2 min, max;
    Vector2 size() const { return max - min; }
    bool operator==(const Bounds& o) const { return min == o.min && max == o.max; }
  };
  Bounds ViewBounds() const;
  Bounds ContentBounds() const;
  Vector2 CalculateOffset(const Vector2& delta) const;
  void SetContentAnchoredPosition(Vector2 p);
  void SetNormalizedPosition(float value, int axis);
  float NormalizedAxis(int axis) const;
  void UpdateScrollbars(const Vector2& offset);
  void HookScrollbars();
  void HookScrollbar(Ref<Scrollbar>& hooked, const Ref<Scrollbar>& wanted, EventToken& token, int axis);
  void UnhookScrollbars();

  Vector2 velocity_;
  bool dragging_ = false;
  bool scrolling_ = false;
  Vector2 pointer_start_;
  Vector2 content_start_;
  Vector2 prev_position_;
  Bounds prev_view_, prev_content_;
  bool has_prev_ = false;
  EventToken h_token_ = 0, v_token_ = 0;
  Ref<Scrollbar> hooked_h_, hooked_v_;
};

}  // namespace vexora
