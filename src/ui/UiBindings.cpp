/*
 * Exposes the interface components to scripts as the classes of the "ui" module. A script hands a
 * game object or one of its components to a class's Of function, receives the typed component, and
 * calls the methods on it as argument 1. Handlers read their arguments by position and push their
 * results; a vector crosses as two separate numbers, x then y. Script callbacks are wrapped in C++
 * lambdas and added to the component's event, whose token goes back to the script as an integer.
 */
#include "vexora/ui/UiBindings.h"

#include <string>

#include "vexora/core/BindingClass.h"
#include "vexora/core/GameObject.h"
#include "vexora/ui/Button.h"
#include "vexora/ui/EventTrigger.h"
#include "vexora/ui/Image.h"
#include "vexora/ui/PointerEventData.h"
#include "vexora/ui/RectTransform.h"
#include "vexora/ui/ScrollRect.h"
#include "vexora/ui/Text.h"
#include "vexora/ui/Toggle.h"

namespace vexora {
namespace {

// Takes either kind of object, since a component leads back to its owner through gameObject().
// Anything else is reported as an argument error at that position.
GameObject* ObjectOf(ScriptCall& c, int index) {
  Object* o = c.ObjectAt(index);
  if (auto* go = dynamic_cast<GameObject*>(o)) return go;
  if (auto* comp = dynamic_cast<Component*>(o)) return comp->gameObject();
  c.Fail(index, "GameObject or component");
  return nullptr;
}

// Looks the component up on the object that argument 1 leads to, so a script can get from a Button
// to the RectTransform beside it.
template <class T>
void Of(ScriptCall& c) {
  ScriptValue<T*>::Push(c, ObjectOf(c, 1)->GetComponent<T>());
}

// The component a method was called on is argument 1, so a method's own arguments start at 2.
template <class T>
T& Self(ScriptCall& c) {
  return *ScriptValue<T*>::Get(c, 1);
}

void PushPair(ScriptCall& c, const Vector2& v) {
  c.PushNumber(v.x);
  c.PushNumber(v.y);
}
// Reads two neighbouring arguments: with first = 2, x comes from argument 2 and y from argument 3.
Vector2 PairAt(ScriptCall& c, int first) {
  return {static_cast<float>(c.Number(first)), static_cast<float>(c.Number(first + 1))};
}

// Rejects nil before asking for the function, so that no listener is added with nothing to call.
ScriptFunctionRef Listener(ScriptCall& c, int index, const char* where) {
  if (c.IsNil(index)) c.Fail(index, "function");
  return c.Function(index, where);
}

// --- RectTransform
void GetAnchoredPosition(ScriptCall& c) { PushPair(c, Self<RectTransform>(c).anchoredPosition()); }
void SetAnchoredPosition(ScriptCall& c) { Self<RectTransform>(c).SetAnchoredPosition(PairAt(c, 2)); }
void GetSizeDelta(ScriptCall& c) { PushPair(c, Self<RectTransform>(c).sizeDelta()); }
void SetSizeDelta(ScriptCall& c) { Self<RectTransform>(c).SetSizeDelta(PairAt(c, 2)); }
void SetSizeWithCurrentAnchors(ScriptCall& c) {
  RectTransform& rt = Self<RectTransform>(c);
  const int axis = c.Int32(2);
  // Checked before the cast, so that no number outside the two axes reaches the enum.
  if (axis != 0 && axis != 1) c.Fail(2, "axis 0 or 1");
  rt.SetSizeWithCurrentAnchors(static_cast<RectTransform::Axis>(axis), static_cast<float>(c.Number(3)));
}
// The script receives four results in the order x, y, width, height.
void GetRect(ScriptCall& c) {
  const Rect r = Self<RectTransform>(c).rect();
  PushPair(c, r.position());
  PushPair(c, r.size());
}

// --- Button
void ButtonAddListener(ScriptCall& c) {
  Button& b = Self<Button>(c);
  ScriptFunctionRef f = Listener(c, 2, "Button listener");
  // The lambda keeps its own copy of the function reference, because it runs long after this call
  // has returned. The token pushed here is the one RemoveListener expects.
  c.PushInteger(static_cast<std::int64_t>(b.onClick().AddListener([f] { f.Call(); })));
}
void ButtonRemoveListener(ScriptCall& c) {
  c.PushBoolean(Self<Button>(c).onClick().RemoveListener(static_cast<EventToken>(c.Integer(2))));
}
void ButtonRemoveAllListeners(ScriptCall& c) { Self<Button>(c).onClick().RemoveAllListeners(); }

// --- Toggle
void ToggleAddListener(ScriptCall& c) {
  Toggle& t = Self<Toggle>(c);
  ScriptFunctionRef f = Listener(c, 2, "Toggle listener");
  // The new state reaches the script as a single boolean argument.
  c.PushInteger(static_cast<std::int64_t>(
      t.onValueChanged.Add([f](bool on) { f.Call([on](ScriptCall& args) { args.PushBoolean(on); }); })));
}

// --- ScrollRect
void GetNormalizedPosition(ScriptCall& c) { PushPair(c, Self<ScrollRect>(c).normalizedPosition()); }
void SetNormalizedPosition(ScriptCall& c) { Self<ScrollRect>(c).SetNormalizedPosition(PairAt(c, 2)); }
void GetVelocity(ScriptCall& c) { PushPair(c, Self<ScrollRect>(c).velocity()); }
void StopMovement(ScriptCall& c) { Self<ScrollRect>(c).StopMovement(); }
void ScrollAddListener(ScriptCall& c) {
  ScrollRect& s = Self<ScrollRect>(c);
  ScriptFunctionRef f = Listener(c, 2, "ScrollRect listener");
  // The callback receives the position as two numbers, the same form GetNormalizedPosition
  // returns.
  c.PushInteger(static_cast<std::int64_t>(
      s.onValueChanged.Add([f](Vector2 p) { f.Call([p](ScriptCall& args) { PushPair(args, p); }); })));
}

// --- EventTrigger
void TriggerOf(ScriptCall& c) {
  GameObject* go = ObjectOf(c, 1);
  EventTrigger* t = go->GetComponent<EventTrigger>();
  // Unlike the other Of functions, this one adds the component when the object has none, so a
  // script can go straight on to Add.
  if (!t) t = go->AddComponent<EventTrigger>();
  ScriptValue<EventTrigger*>::Push(c, t);
}
void TriggerAdd(ScriptCall& c) {
  EventTrigger& t = Self<EventTrigger>(c);
  const auto type = static_cast<EventTriggerType>(c.Int32(2));
  ScriptFunctionRef f = Listener(c, 3, "EventTrigger callback");
  // Only the pointer position is copied out of the event and handed on, so the script never holds
  // the event object itself.
  c.PushInteger(static_cast<std::int64_t>(t.Add(type, [f](PointerEventData& e) {
    const Vector2 p = e.position;
    f.Call([p](ScriptCall& args) { PushPair(args, p); });
  })));
}

// Handlers given by address read the ScriptCall themselves; the template forms name C++ members
// directly and need no handler here.
void Declare(BindingModule& m) {
  m.Class<RectTransform>("RectTransform")
      .Function("Of", &Of<RectTransform>)
      .Method("GetAnchoredPosition", &GetAnchoredPosition)
      .Method("SetAnchoredPosition", &SetAnchoredPosition)
      .Method("GetSizeDelta", &GetSizeDelta)
      .Method("SetSizeDelta", &SetSizeDelta)
      .Method("SetSizeWithCurrentAnchors", &SetSizeWithCurrentAnchors)
      .Method("GetRect", &GetRect);
  m.Class<Image>("Image")
      .Function("Of", &Of<Image>)
      .Field<&Image::fillAmount, &Image::SetFillAmount>("fillAmount")
      .Method<&Image::SetNativeSize>("SetNativeSize");
  m.Class<Text>("Text")
      .Function("Of", &Of<Text>)
      .Field<&Text::text, &Text::SetText>("text")
      .Field<&Text::fontSize, &Text::SetFontSize>("fontSize");
  m.Class<Button>("Button")
      .Function("Of", &Of<Button>)
      .Field<&Button::interactable, &Button::SetInteractable>("interactable")
      .Method("AddListener", &ButtonAddListener)
      .Method("RemoveListener", &ButtonRemoveListener)
      .Method("RemoveAllListeners", &ButtonRemoveAllListeners);
  m.Class<Toggle>("Toggle")
      .Function("Of", &Of<Toggle>)
      .Field<&Toggle::isOn, &Toggle::SetIsOn>("isOn")
      .Method<&Toggle::SetIsOnWithoutNotify>("SetIsOnWithoutNotify")
      .Method("AddListener", &ToggleAddListener);
  m.Class<ScrollRect>("ScrollRect")
      .Function("Of", &Of<ScrollRect>)
      .Method("GetNormalizedPosition", &GetNormalizedPosition)
      .Method("SetNormalizedPosition", &SetNormalizedPosition)
      .Method("GetVelocity", &GetVelocity)
      .Method("StopMovement", &StopMovement)
      .Method("AddListener", &ScrollAddListener);
  m.Class<EventTrigger>("EventTrigger").Function("Of", &TriggerOf).Method("Add", &TriggerAdd);
}

}  // namespace

void RegisterUiBindings() { BindingRegistry::Register("ui", 1, &Declare); }

}  // namespace vexora
