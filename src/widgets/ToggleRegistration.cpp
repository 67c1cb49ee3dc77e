// The toggle components' field tables and script bindings (module
// "toggles"):
//   ToggleColorChange.Get(gameObject or component) -> the component, or nil
//   colorChange:Notify(isOn)   the on or off colour to every graphic at once

#include <typeindex>

#include "widgets/detail/ScriptCallbacks.h"
#include "widgets/detail/WidgetsDeclare.h"
#include "vexora/core/BindingModule.h"
#include "vexora/core/ComponentFields.h"
#include "vexora/ui/Graphic.h"
#include "vexora/ui/Text.h"
#include "vexora/widgets/ToggleChange_BottomUI.h"
#include "vexora/widgets/ToggleChange_BottomUIs.h"
#include "vexora/widgets/ToggleColorChange.h"
#include "vexora/widgets/ToggleTextChange.h"

namespace vexora::detail {
namespace {

// The state is argument 2, after the component itself. The call goes straight to the component, so
// a script can apply the colours without any toggle changing.
void Notify(ScriptCall& c) { SelfOf<ToggleColorChange>(c)->Notify(c.Boolean(2)); }

// Looks the type up by its C++ identity, not by its registered name.
template <class T>
bool Unregistered() {
  return !ComponentRegistry::Find(std::type_index(typeid(T)));
}

}  // namespace

// Each type is checked separately, so calling this again adds nothing, and a type registered
// earlier does not keep the others out.
void DeclareToggleComponents() {
  if (Unregistered<ToggleChange_BottomUI>())
    ComponentRegistry::Register<ToggleChange_BottomUI>("ToggleChange_BottomUI")
        .Field("Object", &ToggleChange_BottomUI::Object);
  if (Unregistered<ToggleChange_BottomUIs>())
    ComponentRegistry::Register<ToggleChange_BottomUIs>("ToggleChange_BottomUIs")
        .Field("Objects", &ToggleChange_BottomUIs::Objects);
  if (Unregistered<ToggleColorChange>())
    ComponentRegistry::Register<ToggleColorChange>("ToggleColorChange")
        .Field("on", &ToggleColorChange::on)
        .Field("off", &ToggleColorChange::off)
        .Field("gs", &ToggleColorChange::gs);
  // Same on and off pair as ToggleColorChange, but with a single text in place of a list of
  // graphics.
  if (Unregistered<ToggleTextChange>())
    ComponentRegistry::Register<ToggleTextChange>("ToggleTextChange")
        .Field("on", &ToggleTextChange::on)
        .Field("off", &ToggleTextChange::off)
        .Field("text", &ToggleTextChange::text);
}

// Only ToggleColorChange gets a script class here; the other three components have just their
// field tables. The class is declared when the registered callback runs.
void DeclareToggleBindings() {
  BindingRegistry::Register("toggles", 1, [](BindingModule& m) {
    m.Class<ToggleColorChange>("ToggleColorChange").Function("Get", &GetComponentOf<ToggleColorChange>).Method("Notify", &Notify);
  });
}

}  // namespace vexora::detail
