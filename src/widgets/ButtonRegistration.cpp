// The button components' field tables and script bindings (module
// "buttons"):
//   BtnPress.Get(gameObject or component) -> the press button, or nil
//   press:OnPressStart(fn[, gapMills = 100]), press:PressOff(),
//   press:OnPressCancel(fn), press:OnPreeDown(fn), press:ResetEvent()
//   UtilsExtend.OnPress(transform, fn[, gap = 100]) -> the BtnPress
//   BtnClickEvent.Get(...), OnHoldEvent.Get(...)
// A nil function clears the callback.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>
#include <typeindex>

#include "widgets/detail/ScriptCallbacks.h"
#include "widgets/detail/WidgetsDeclare.h"
#include "vexora/core/BindingModule.h"
#include "vexora/core/ComponentFields.h"
#include "vexora/core/Transform.h"
#include "vexora/audio/AudioSource.h"
#include "vexora/ui/Button.h"
#include "vexora/widgets/BtnClickEvent.h"
#include "vexora/widgets/BtnPress.h"
#include "vexora/widgets/OnHoldEvent.h"
#include "vexora/widgets/UtilsExtendPress.h"

namespace vexora::detail {
namespace {

using Action = std::function<void()>;

// Nil becomes an empty std::function, which the press code tests for before calling; a script
// function is wrapped so that it can be stored like a native callback.
Action ActionAt(ScriptCall& c, int i) {
  return c.IsNil(i) ? Action() : ScriptCallback<Action>::From(c.Function(i, "callback"));
}

// Argument 1 is the press button itself, so the callback is argument 2 and the gap, in
// milliseconds, argument 3.
void OnPressStart(ScriptCall& c) {
  BtnPress* b = SelfOf<BtnPress>(c);
  b->OnPressStart(ActionAt(c, 2), c.IsNil(3) ? 100 : c.Integer(3));
}
void PressOff(ScriptCall& c) { SelfOf<BtnPress>(c)->PressOff(); }
void OnPressCancel(ScriptCall& c) { SelfOf<BtnPress>(c)->OnPressCancel(ActionAt(c, 2)); }
void OnPreeDown(ScriptCall& c) { SelfOf<BtnPress>(c)->OnPreeDown(ActionAt(c, 2)); }
void ResetEvent(ScriptCall& c) { SelfOf<BtnPress>(c)->ResetEvent(); }
void Held(ScriptCall& c) { c.PushBoolean(SelfOf<BtnPress>(c)->onpree); }

// Unlike the methods above, this has no self: argument 1 is the object to make pressable. A
// Transform is taken as it is and a GameObject gives its own; another kind of component leaves t
// null and is reported as an error before t is used.
void OnPress(ScriptCall& c) {
  Object* o = c.ObjectAt(1);
  auto* t = dynamic_cast<Transform*>(o);
  if (auto* go = dynamic_cast<GameObject*>(o)) t = go->transform();
  if (!t) c.Fail(1, "Transform");
  BtnPress& b = UtilsExtend::OnPress(*t, ActionAt(c, 2), c.IsNil(3) ? 100 : c.Int32(3));
  c.PushObject(&b, "BtnPress");
}

}  // namespace

// Each type is looked up before it is registered, so a repeated call adds nothing twice.
void DeclareButtonComponents() {
  if (!ComponentRegistry::Find(std::type_index(typeid(BtnPress))))
    ComponentRegistry::Register<BtnPress>("BtnPress").Field("gapMills", &BtnPress::gapMills);
  if (!ComponentRegistry::Find(std::type_index(typeid(BtnClickEvent)))) {
    auto b = ComponentRegistry::Register<BtnClickEvent>("BtnClickEvent");
    // dic: [{"key": object, "value": bool}, ...], in order.
    b.type().fields.push_back(ComponentField{
        "dic",
        [](const Component& c, Json& out, const ObjectReferences& refs) {
          // Starting from an empty array makes an empty dic come out as [] and not as null.
          out = Json::array();
          for (const BtnClickEvent::Entry& e : static_cast<const BtnClickEvent&>(c).dic)
            out.push_back(Json{{"key", fields::Write(e.key, refs)}, {"value", e.value}});
        },
        [](Component& c, const Json& in, const ObjectReferences& refs) {
          if (!in.is_array()) throw std::invalid_argument("expected an array of {key, value}");
          // Entries are collected here and moved into the component only after the last one was
          // read. A malformed entry therefore throws with the component's own dic unchanged, and
          // an empty array clears it.
          std::vector<BtnClickEvent::Entry> dic;
          for (const Json& j : in) {
            if (!j.is_object() || !j.contains("key") || !j.contains("value"))
              throw std::invalid_argument("expected an array of {key, value}");
            BtnClickEvent::Entry e;
            fields::Read(j["key"], e.key, refs);
            fields::Read(j["value"], e.value, refs);
            dic.push_back(e);
          }
          static_cast<BtnClickEvent&>(c).dic = std::move(dic);
        }});
    // Reading goes through SetClickSoundPath, so a scene that carries the path also gets the clip
    // loaded; storing the string alone would leave the button silent.
    b        .Property(
            "clickSound", [](const BtnClickEvent& e) { return e.clickSoundPath(); },
            [](BtnClickEvent& e, std::string path) { e.SetClickSoundPath(std::move(path)); });
  }
  if (!ComponentRegistry::Find(std::type_index(typeid(OnHoldEvent))))
    ComponentRegistry::Register<OnHoldEvent>("OnHoldEvent").Field("activeObj", &OnHoldEvent::activeObj);
}

// Runs apart from DeclareButtonComponents: that one serves scene data, this one only says what
// scripts can reach.
void DeclareButtonBindings() {
  BindingRegistry::Register("buttons", 1, [](BindingModule& m) {
    // onpree has a null setter, so scripts can ask whether the button is held but not change it.
    m.Class<BtnPress>("BtnPress")
        .Function("Get", &GetComponentOf<BtnPress>)
        .Method("OnPressStart", &OnPressStart)
        .Method("PressOff", &PressOff)
        .Method("OnPressCancel", &OnPressCancel)
        .Method("OnPreeDown", &OnPreeDown)
        .Method("ResetEvent", &ResetEvent)
        .Field("onpree", &Held, nullptr);
    m.Class<BtnClickEvent>("BtnClickEvent").Function("Get", &GetComponentOf<BtnClickEvent>);
    m.Class<OnHoldEvent>("OnHoldEvent").Function("Get", &GetComponentOf<OnHoldEvent>);
    // No C++ type stands behind this name; it only holds the static OnPress.
    m.Class("UtilsExtend").Function("OnPress", &OnPress);
  });
}

}  // namespace vexora::detail
