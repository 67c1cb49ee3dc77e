#pragma once
// UtilsExtend, press theme: a press-and-hold action on an interface object.

#include <functional>

namespace vexora {
class BtnPress;
class Transform;
}  // namespace vexora

namespace vexora::UtilsExtend {

// The BtnPress of obj's object (added when there is none), given `call`
// repeated every `gap` milliseconds while held (BtnPress::OnPressStart).
BtnPress& OnPress(Transform& obj, std::function<void()> call, int gap = 100);

}  // namespace vexora::UtilsExtend
