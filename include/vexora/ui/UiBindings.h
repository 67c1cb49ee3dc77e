#pragma once
// The script bindings of the interface (module "ui"). Each class has
// X.Of(object) -> the X on a scene object or a component's object, or nil.
//   RectTransform  rt:GetAnchoredPosition() -> x, y; rt:SetAnchoredPosition(x, y);
//                  rt:GetSizeDelta() -> w, h; rt:SetSizeDelta(w, h);
//                  rt:SetSizeWithCurrentAnchors(axis, size) (0 horizontal, 1 vertical);
//                  rt:GetRect() -> x, y, width, height
//   Image          image.fillAmount; image:SetNativeSize()
//   Text           text.text; text.fontSize
//   Button         button.interactable; button:AddListener(f) -> token;
//                  button:RemoveListener(token); button:RemoveAllListeners()
//   Toggle         toggle.isOn (setting it notifies); toggle:SetIsOnWithoutNotify(on);
//                  toggle:AddListener(f(on)) -> token
//   ScrollRect     sr:GetNormalizedPosition() -> x, y; sr:SetNormalizedPosition(x, y);
//                  sr:GetVelocity() -> x, y; sr:StopMovement(); sr:AddListener(f(x, y)) -> token
//   EventTrigger   EventTrigger.Of(object) adds one when missing;
//                  trigger:Add(type, f(x, y)) -> token (type as EventTriggerType)
// A listener that raises an error is logged; the others still run.
// Call once before a script host opens its modules.

namespace vexora {

void RegisterUiBindings();

}  // namespace vexora
