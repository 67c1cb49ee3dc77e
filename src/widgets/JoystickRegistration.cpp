// The joysticks' field tables and script bindings (module "joysticks").
//
//   MoveStick.Get(gameObject or component) -> the stick, or nil (also
//     StaticMoveStick.Get)
//   stick.onBeginDrag, stick.onEndDrag = fn()  stick.dragDirection = fn(x, y)
//   stick.onDraging = fn(angle)                (nil clears; reading gives
//                                               whether one is set)
//   stick:GetRadius() -> number; stick.onCircle; stick.direction -> x, y (read-only)
//   moveStick:SetOpen(bool), moveStick:SetAlpha(bool), moveStick.endFade
//   MoveStickExtend_.AngleSpliter(angle) -> x, y

#include <typeindex>

#include "widgets/detail/ScriptCallbacks.h"
#include "widgets/detail/WidgetsDeclare.h"
#include "vexora/core/BindingModule.h"
#include "vexora/core/ComponentFields.h"
#include "vexora/ui/RectTransform.h"
#include "vexora/widgets/MoveStick.h"
#include "vexora/widgets/MoveStickExtend_.h"
#include "vexora/widgets/StaticMoveStick.h"

namespace vexora::detail {
namespace {

// Gives the script two results, x and y; the z of the stored Vector3 is dropped.
template <class T>
void Direction(ScriptCall& c) {
  const Vector3 d = SelfOf<T>(c)->direction;
  c.PushNumber(d.x);
  c.PushNumber(d.y);
}

template <class T>
void Radius(ScriptCall& c) {
  c.PushNumber(SelfOf<T>(c)->GetRadius());
}

template <class T>
void OnCircle(ScriptCall& c) {
  c.PushBoolean(SelfOf<T>(c)->onCircle);
}
// The value is argument 2 because the stick itself is argument 1, as in the other setters here.
template <class T>
void SetOnCircle(ScriptCall& c) {
  SelfOf<T>(c)->onCircle = c.Boolean(2);
}

// Builds the script class shared by both sticks. T is the concrete stick, so Get and the accessors
// work on that type. The builder is returned so that the caller can chain on what just one stick
// has.
template <class T>
BindingClass<T> StickClass(BindingModule& m, const char* name) {
  auto k = m.Class<T>(name);
  k.Function("Get", &GetComponentOf<T>)
      .Method("GetRadius", &Radius<T>)
      .Field("onBeginDrag", &HasCallback<T, &T::onBeginDrag>, &SetCallback<T, &T::onBeginDrag>)
      .Field("onEndDrag", &HasCallback<T, &T::onEndDrag>, &SetCallback<T, &T::onEndDrag>)
      .Field("dragDirection", &HasCallback<T, &T::dragDirection>, &SetCallback<T, &T::dragDirection>)
      .Field("onDraging", &HasCallback<T, &T::onDraging>, &SetCallback<T, &T::onDraging>)
      .Field("onCircle", &OnCircle<T>, &SetOnCircle<T>)
      .Field("direction", &Direction<T>, nullptr);
  return k;
}

// The fields both sticks carry (VirtualStick's, seen as T's members).
template <class T>
ComponentTypeBuilder<T>& StickFields(ComponentTypeBuilder<T>& b) {
  // The casts turn pointers to VirtualStick members into pointers to members of T, the type this
  // builder works with. center is named through T because the sticks differ there: MoveStick keeps
  // a RectTransform and StaticMoveStick a Transform.
  return b.Field("radius", static_cast<float T::*>(&VirtualStick::radius))
      .Field("worldCamera", static_cast<bool T::*>(&VirtualStick::worldCamera))
      .Field("onCircle", static_cast<bool T::*>(&VirtualStick::onCircle))
      .Field("center", &T::center);
}

// These four serve MoveStick alone, so they name the type instead of being templates.
void SetOpen(ScriptCall& c) { SelfOf<MoveStick>(c)->SetOpen(c.Boolean(2)); }
void SetAlpha(ScriptCall& c) { SelfOf<MoveStick>(c)->SetAlpha(c.Boolean(2)); }
void EndFade(ScriptCall& c) { c.PushBoolean(SelfOf<MoveStick>(c)->endFade); }
void SetEndFade(ScriptCall& c) { SelfOf<MoveStick>(c)->endFade = c.Boolean(2); }

// Returns the step as two integers: an angle of 45 gives 1, 1 and an angle of 180 gives -1, 0.
void AngleSpliter(ScriptCall& c) {
  const Vector2Int step = MoveStickExtend_::AngleSpliter(static_cast<float>(c.Number(1)));
  c.PushInteger(step.x);
  c.PushInteger(step.y);
}

}  // namespace

// Each type has its own check, so a repeated call adds nothing and one stick already being
// registered does not hold back the other.
void DeclareJoystickComponents() {
  if (!ComponentRegistry::Find(std::type_index(typeid(MoveStick)))) {
    auto b = ComponentRegistry::Register<MoveStick>("MoveStick");
    // StickFields hands back the same builder, which lets MoveStick's own two fields follow the
    // shared ones.
    StickFields(b).Field("endFade", &MoveStick::endFade).Field("open", &MoveStick::open);
  }
  if (!ComponentRegistry::Find(std::type_index(typeid(StaticMoveStick)))) {
    auto b = ComponentRegistry::Register<StaticMoveStick>("StaticMoveStick");
    StickFields(b);
  }
}

// Registers a callback that fills the module; the classes are declared when that callback runs
// with its BindingModule.
void DeclareJoystickBindings() {
  BindingRegistry::Register("joysticks", 1, [](BindingModule& m) {
    StickClass<MoveStick>(m, "MoveStick")
        .Method("SetOpen", &SetOpen)
        .Method("SetAlpha", &SetAlpha)
        .Field("endFade", &EndFade, &SetEndFade);
    StickClass<StaticMoveStick>(m, "StaticMoveStick");
    // Declared without a C++ type, since AngleSpliter needs no instance and its angle is argument
    // 1.
    m.Class("MoveStickExtend_").Function("AngleSpliter", &AngleSpliter);
  });
}

}  // namespace vexora::detail
