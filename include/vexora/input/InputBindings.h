#pragma once
// The script bindings of the input facade (module "input"):
//   Input.GetKey(code), Input.GetKeyDown(code), Input.GetKeyUp(code)   key codes as KeyCode numbers
//   Input.GetMouseButton(b), Input.GetMouseButtonDown(b), Input.GetMouseButtonUp(b)
//   Input.GetMousePosition() -> x, y
//   Input.touchCount (read-only)
//   Input.GetTouch(i) -> fingerId, x, y, dx, dy, phase   (i from 0; phase as TouchPhase)
// Call once before a script host opens its modules.

namespace vexora {

void RegisterInputBindings();

}  // namespace vexora
