/*
 * Exposes the EndlessScroll widget to scripts as a class of constants, fields and methods. The
 * field and method functions take the widget from argument 1 and their own values from argument 2
 * on, turn script values into C++ ones, and forward them. Script callbacks are wrapped in closures
 * that hold the script function and are stored in the widget's members, so they run later, when
 * the widget calls them. DeclareEndlessScrollBindings ties it together by giving each function its
 * script name.
 */
#include <string>
#include <type_traits>

#include "vexora/core/BindingClass.h"
#include "vexora/core/GameObject.h"
#include "vexora/core/Logger.h"
#include "vexora/core/ScriptArguments.h"
#include "vexora/core/ScriptFunctionRef.h"
#include "vexora/widgets/EndlessScroll.h"
#include "widgets/detail/EndlessScrollRegistration.h"

namespace vexora {
namespace {

using E = EndlessScroll;

// Argument 1 is the object the script call is made on, which is why the bindings read their own
// values from argument 2 upward.
E& Self(ScriptCall& c) { return *ScriptValue<E*>::Get(c, 1); }

// A public data member as a field: list.name, list.name = value.
template <auto M>
void GetMember(ScriptCall& c) {
  using V = std::remove_cvref_t<decltype(Self(c).*M)>;
  // Self(c).*M is an lvalue, so decltype yields a reference type. With that stripped, ScriptValue
  // is picked by the plain type, for example int and not int&.
  ScriptValue<V>::Push(c, Self(c).*M);
}
template <auto M>
void SetMember(ScriptCall& c) {
  using V = std::remove_cvref_t<decltype(Self(c).*M)>;
  // The same V as in GetMember converts the value, so a field is read and written as one type.
  Self(c).*M = ScriptValue<V>::Get(c, 2);
}

// A script size callback: fn(index) -> pixels. A result that is not a
// number counts as 0 and is logged.
std::function<int(int)> SizeFunction(ScriptCall& c, const char* where) {
  // Nil clears the callback: the empty std::function tests as false in the widget.
  if (c.IsNil(2)) return {};
  ScriptFunctionRef f = c.Function(2, where);
  // The closure keeps its own copy of f, but only the pointer of where. That text must outlive the
  // callback, so callers pass string literals.
  return [f, where](int index) {
    auto result = f.CallForResult([index](ScriptCall& a) { a.PushInteger(index); });
    // No result at all also gives size 0, but this branch writes no log line of its own.
    if (!result) return 0;
    if (result->type != ScriptType::Integer && result->type != ScriptType::Number) {
      Logger::Error(std::string(where) + " gave no number for item " + std::to_string(index));
      return 0;
    }
    // The cast drops the fraction, so a script result of 48.9 becomes 48 pixels.
    return static_cast<int>(result->number);
  };
}
void SetOnHeight(ScriptCall& c) { Self(c).OnHeight = SizeFunction(c, "EndlessScroll.OnHeight"); }
void SetOnWidth(ScriptCall& c) { Self(c).OnWidth = SizeFunction(c, "EndlessScroll.OnWidth"); }

void SetOnFill(ScriptCall& c) {
  E& self = Self(c);
  if (c.IsNil(2)) {
    self.OnFill = {};
    return;
  }
  // The closure owns the script function, so the function is held as long as the widget keeps this
  // callback. Assigning nil or another function releases it.
  self.OnFill = [f = c.Function(2, "EndlessScroll.OnFill")](int index, GameObject* view) {
    // The argument writer captures by reference, so it has to run during this Call, while index
    // and view still exist.
    f.Call([&](ScriptCall& a) {
      a.PushInteger(index);
      ScriptValue<GameObject*>::Push(a, view);
    });
  };
}

void SetOnPull(ScriptCall& c) {
  E& self = Self(c);
  if (c.IsNil(2)) {
    self.OnPull = {};
    return;
  }
  self.OnPull = [f = c.Function(2, "EndlessScroll.OnPull")](E::Direction d) {
    // The direction goes out as its integer value, the same form in which DirectionAt takes one
    // back from a script.
    f.Call([d](ScriptCall& a) { a.PushInteger(static_cast<int>(d)); });
  };
}

// Turns script argument i into a direction, with the range checked before the cast. The limits
// follow the constants Top 0 to Right 3: a 2 passes as Left, while a 4 is reported against
// argument i.
E::Direction DirectionAt(ScriptCall& c, int i) {
  const int d = c.Int32(i);
  if (d < 0 || d > 3) c.Fail(i, "direction 0..3");
  return static_cast<E::Direction>(d);
}

void GetType(ScriptCall& c) { c.PushInteger(static_cast<int>(Self(c).Type)); }
// Type has its own pair of functions instead of GetMember and SetMember because scripts handle the
// enum as a number, and only 0 (Vertical) and 1 (Horizontal) are accepted.
void SetType(ScriptCall& c) {
  const int t = c.Int32(2);
  if (t != 0 && t != 1) c.Fail(2, "scroll type 0 or 1");
  Self(c).Type = static_cast<E::ScrollType>(t);
}

// The member is a handle, so the object pointer inside it is what gets pushed.
void GetTemplate(ScriptCall& c) { ScriptValue<GameObject*>::Push(c, Self(c).Template.get()); }
void SetTemplate(ScriptCall& c) { Self(c).Template = ScriptArguments::ObjectOrNilAt<GameObject>(c, 2, "GameObject"); }

void Count(ScriptCall& c) { c.PushInteger(Self(c).count()); }
void InitData(ScriptCall& c) { Self(c).InitData(c.Int32(2)); }
// C++ does not fix the order in which these three arguments are read, so with several bad ones it
// is not fixed which is reported first.
void ApplyDataTo(ScriptCall& c) { Self(c).ApplyDataTo(c.Int32(2), c.Int32(3), DirectionAt(c, 4)); }
void Recycle(ScriptCall& c) { Self(c).Recycle(c.Int32(2)); }
void MoveDataTo(ScriptCall& c) { Self(c).MoveDataTo(c.Int32(2), static_cast<float>(c.Number(3))); }
void MoveToSide(ScriptCall& c) { Self(c).MoveToSide(DirectionAt(c, 2)); }

// The value is part of the type, so each constant is a function without state. Constant<0> serves
// both Vertical and Top.
template <int V>
void Constant(ScriptCall& c) {
  c.PushInteger(V);
}

}  // namespace

void detail::DeclareEndlessScrollBindings(BindingModule& m) {
  // The builder is kept in k because the registration is split over two chains. Members given as
  // template arguments are bound directly, while those whose arguments are converted or checked
  // here go through the functions above.
  auto k = m.Class<E>("EndlessScroll");
  k.Function("Get", &ScriptArguments::GetComponent<E>)
      .Property("Vertical", &Constant<0>)
      .Property("Horizontal", &Constant<1>)
      .Property("Top", &Constant<0>)
      .Property("Bottom", &Constant<1>)
      .Property("Left", &Constant<2>)
      .Property("Right", &Constant<3>)
      .Field("OnHeight", &ScriptArguments::WriteOnly, &SetOnHeight)
      .Field("OnWidth", &ScriptArguments::WriteOnly, &SetOnWidth)
      .Field("OnFill", &ScriptArguments::WriteOnly, &SetOnFill)
      .Field("OnPull", &ScriptArguments::WriteOnly, &SetOnPull)
      .Field("Type", &GetType, &SetType)
      .Field("Template", &GetTemplate, &SetTemplate)
      .Field("count", &Count)
      .Method("InitData", &InitData)
      .Method("ApplyDataTo", &ApplyDataTo)
      .Method("Recycle", &Recycle)
      .Method("MoveDataTo", &MoveDataTo)
      .Method<&E::RecycleAll>("RecycleAll")
      .Method<&E::UpdateVisible>("UpdateVisible")
      .Method<&E::RefreshViews>("RefreshViews")
      .Method<&E::Clear>("Clear")
      .Method("MoveToSide", &MoveToSide)
      .Method<&E::AssignDefaultFont>("AssignDefaultFont");
  // The editor settings, as plain fields.
  k.Field("TopPadding", &GetMember<&E::TopPadding>, &SetMember<&E::TopPadding>)
      .Field("BottomPadding", &GetMember<&E::BottomPadding>, &SetMember<&E::BottomPadding>)
      .Field("LeftPadding", &GetMember<&E::LeftPadding>, &SetMember<&E::LeftPadding>)
      .Field("RightPadding", &GetMember<&E::RightPadding>, &SetMember<&E::RightPadding>)
      .Field("ItemSpacing", &GetMember<&E::ItemSpacing>, &SetMember<&E::ItemSpacing>)
      .Field("LabelsFont", &GetMember<&E::LabelsFont>, &SetMember<&E::LabelsFont>)
      .Field("TopPullLabel", &GetMember<&E::TopPullLabel>, &SetMember<&E::TopPullLabel>)
      .Field("TopReleaseLabel", &GetMember<&E::TopReleaseLabel>, &SetMember<&E::TopReleaseLabel>)
      .Field("BottomPullLabel", &GetMember<&E::BottomPullLabel>, &SetMember<&E::BottomPullLabel>)
      .Field("BottomReleaseLabel", &GetMember<&E::BottomReleaseLabel>, &SetMember<&E::BottomReleaseLabel>)
      .Field("LeftPullLabel", &GetMember<&E::LeftPullLabel>, &SetMember<&E::LeftPullLabel>)
      .Field("LeftReleaseLabel", &GetMember<&E::LeftReleaseLabel>, &SetMember<&E::LeftReleaseLabel>)
      .Field("RightPullLabel", &GetMember<&E::RightPullLabel>, &SetMember<&E::RightPullLabel>)
      .Field("RightReleaseLabel", &GetMember<&E::RightReleaseLabel>, &SetMember<&E::RightReleaseLabel>)
      .Field("IsPullTop", &GetMember<&E::IsPullTop>, &SetMember<&E::IsPullTop>)
      .Field("IsPullBottom", &GetMember<&E::IsPullBottom>, &SetMember<&E::IsPullBottom>)
      .Field("IsPullLeft", &GetMember<&E::IsPullLeft>, &SetMember<&E::IsPullLeft>)
      .Field("IsPullRight", &GetMember<&E::IsPullRight>, &SetMember<&E::IsPullRight>)
      .Field("PullValue", &GetMember<&E::PullValue>, &SetMember<&E::PullValue>)
      .Field("LabelOffset", &GetMember<&E::LabelOffset>, &SetMember<&E::LabelOffset>);
}

}  // namespace vexora
