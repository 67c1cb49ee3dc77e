/*
 * Exposes the input queries to scripts as the class "Input" in module "input". Single-value
 * queries are bound through thin wrappers with plain integer parameters, while those with several
 * results push them on the call themselves.
 */
#include "vexora/input/InputBindings.h"

#include "vexora/core/BindingClass.h"
#include "vexora/input/Input.h"

namespace vexora {
namespace {

// The code is cast without a check; Input treats those beyond its key slots as not pressed.
KeyCode Key(std::int32_t code) { return static_cast<KeyCode>(code); }
bool GetKey(std::int32_t code) { return Input::GetKey(Key(code)); }
bool GetKeyDown(std::int32_t code) { return Input::GetKeyDown(Key(code)); }
bool GetKeyUp(std::int32_t code) { return Input::GetKeyUp(Key(code)); }
bool GetMouseButton(std::int32_t b) { return Input::GetMouseButton(b); }
bool GetMouseButtonDown(std::int32_t b) { return Input::GetMouseButtonDown(b); }
bool GetMouseButtonUp(std::int32_t b) { return Input::GetMouseButtonUp(b); }
std::int32_t TouchCount() { return Input::touchCount(); }

// Returns x and y only, since z is always 0.
void GetMousePosition(ScriptCall& c) {
  const Vector3 p = Input::mousePosition();
  c.PushNumber(p.x);
  c.PushNumber(p.y);
}

// Scripts receive six values in this order, so reordering the pushes would break them. An index
// out of range yields the values of a default Touch.
void GetTouch(ScriptCall& c) {
  const Touch t = Input::GetTouch(c.Int32(1));
  c.PushInteger(t.fingerId);
  c.PushNumber(t.position.x);
  c.PushNumber(t.position.y);
  c.PushNumber(t.deltaPosition.x);
  c.PushNumber(t.deltaPosition.y);
  c.PushInteger(static_cast<int>(t.phase));
}

}  // namespace

void RegisterInputBindings() {
  BindingRegistry::Register("input", 1, [](BindingModule& m) {
    m.Class("Input")
        .Function<&GetKey>("GetKey")
        .Function<&GetKeyDown>("GetKeyDown")
        .Function<&GetKeyUp>("GetKeyUp")
        .Function<&GetMouseButton>("GetMouseButton")
        .Function<&GetMouseButtonDown>("GetMouseButtonDown")
        .Function<&GetMouseButtonUp>("GetMouseButtonUp")
        .Function("GetMousePosition", &GetMousePosition)
        .Function("GetTouch", &GetTouch)
        .Property<&TouchCount>("touchCount");
  });
}

}  // namespace vexora
