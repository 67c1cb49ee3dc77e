/*
 * Runs a joystick that stays in place and is driven by pointer events hooked up in Start.
 * BeginDrag and Drag put the knob under the pointer, and PointerUp centres it again. The draging
 * flag they share tells Update when to fire dragEvent.
 */
#include "vexora/widgets/StaticMoveStick.h"

#include "vexora/core/GameObject.h"
#include "vexora/ui/PointerEventData.h"
#include "vexora/utils/UtilsExtendEvents.h"
#include "vexora/utils/UtilsExtendGeometry.h"

namespace vexora {

Transform* StaticMoveStick::knob() const { return center.get(); }

void StaticMoveStick::Start() {
  if (!center) center = transform()->GetChild(0);
  PrepareStick();
  Ref<StaticMoveStick> self(this);
  UtilsExtend::OnEvent(*gameObject(), EventTriggerType::Drag, [self](PointerEventData&) {
    StaticMoveStick* s = self.get();
    if (!s) return;
    s->draging = true;
    s->KnobToPointer();
    s->FlashPosition();
  });
  UtilsExtend::OnEvent(*gameObject(), EventTriggerType::BeginDrag, [self](PointerEventData&) {
    StaticMoveStick* s = self.get();
    if (!s) return;
    s->draging = true;
    // The callback runs before the knob moves, so it still sees the knob's earlier position.
    if (s->onBeginDrag) s->onBeginDrag();
    s->KnobToPointer();
  });
  UtilsExtend::OnEvent(*gameObject(), EventTriggerType::PointerUp, [self](PointerEventData&) {
    StaticMoveStick* s = self.get();
    if (!s) return;
    s->draging = false;
    if (Transform* knob = s->center.get()) knob->SetLocalPosition(Vector3::zero);
    if (s->onEndDrag) s->onEndDrag();
  });
}

void StaticMoveStick::KnobToPointer() {
  Transform* knob = center.get();
  if (!knob) return;
  const Vector2 p = UtilsExtend::CurClickPosition(*transform(), worldCamera);
  knob->SetLocalPosition(Vector3(p.x, p.y, 0));
}

// Fires every frame while draging is set, even in frames that bring no Drag event.
void StaticMoveStick::Update() {
  if (draging && dragEvent) dragEvent();
}

}  // namespace vexora
