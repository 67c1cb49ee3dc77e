/*
 * Repeats an action while a button is held. Pointer events set and clear onpree, and Update runs
 * press whenever more than gapMills have passed since the last run, with a small punch of the
 * scale each time.
 */
#include "vexora/widgets/BtnPress.h"

#include "vexora/core/GameObject.h"
#include "vexora/tween/TransformTweens.h"
#include "vexora/ui/PointerEventData.h"
#include "vexora/utils/UtilsExtendEvents.h"
#include "vexora/utils/UtilsExtendTime.h"

namespace vexora {

void BtnPress::OnPressStart(std::function<void()> action, std::int64_t gap) {
  press = std::move(action);
  gapMills = gap;
}

void BtnPress::Awake() {
  oldScale = transform()->localScale();
  RegisterHandlers();
}

void BtnPress::RegisterHandlers() {
  Ref<BtnPress> self(this);
  UtilsExtend::OnEvent(*gameObject(), EventTriggerType::PointerDown, [self](PointerEventData&) {
    BtnPress* b = self.get();
    if (!b) return;
    b->onpree = true;
    if (b->down) b->down();
  });
  UtilsExtend::OnEvent(*gameObject(), EventTriggerType::PointerUp, [self](PointerEventData&) {
    BtnPress* b = self.get();
    if (!b) return;
    b->onpree = false;
    if (b->up) b->up();
  });
  UtilsExtend::OnEvent(*gameObject(), EventTriggerType::Drop, [self](PointerEventData&) {
    if (BtnPress* b = self.get()) b->onpree = false;
  });
}

// onpree is cleared too, so a press in progress stops repeating until the next PointerDown.
void BtnPress::ResetEvent() {
  onpree = false;
  UtilsExtend::EventCancel(*gameObject(), false);
  RegisterHandlers();
}

void BtnPress::Update() {
  if (!onpree) return;
  const std::int64_t now = UtilsExtend::CurTimeOfMills();
  // With a gap of 100 and last at 1000, 1100 still waits and 1101 runs.
  if (now - last <= gapMills) return;
  last = now;
  Ref<Transform> t(transform());
  const Vector3 scale = oldScale;
  // The punch lasts half the gap, 0.05 s for 100 ms, so it normally ends before the next one
  // starts.
  TransformTweens::PunchScale(transform(), scale * 0.1f, static_cast<float>(gapMills) / 2000.0f, 10, 1.0f)
      .OnComplete([t, scale] {
        if (Transform* tr = t.get()) tr->SetLocalScale(scale);
      });
  if (press) press();
}

}  // namespace vexora
