/*
 * Sets a press callback and its gap on a transform's object, reusing the BtnPress already there or
 * adding one first.
 */
#include "vexora/widgets/UtilsExtendPress.h"

#include "vexora/core/GameObject.h"
#include "vexora/widgets/BtnPress.h"

namespace vexora::UtilsExtend {

BtnPress& OnPress(Transform& obj, std::function<void()> call, int gap) {
  BtnPress* b = obj.gameObject()->GetComponent<BtnPress>();
  if (!b) b = obj.gameObject()->AddComponent<BtnPress>();
  b->OnPressStart(std::move(call), gap);
  return *b;
}

}  // namespace vexora::UtilsExtend
