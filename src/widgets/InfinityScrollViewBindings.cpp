/*
 * Exposes InfinityScrollView and the UiRectExtensions helpers to scripts by filling a
 * BindingModule. Small free functions forward to the view, while templates make the field
 * accessors and the helpers that take a point. DeclareInfinityScrollViewBindings ties them to
 * their script names. Calls also run the other way: a script function handed to SetOnFill is
 * wrapped so that the view can call it as OnFill.
 */
#include <optional>
#include <utility>

#include "vexora/core/BindingModule.h"
#include "vexora/core/GameObject.h"
#include "vexora/core/ScriptFunctionRef.h"
#include "vexora/ui/RectTransform.h"
#include "vexora/widgets/InfinityScrollView.h"
#include "vexora/widgets/UiRectExtensions.h"
#include "widgets/detail/InfinityScrollViewRegistration.h"

namespace vexora::detail {

namespace {

using View = InfinityScrollView;

// Typed, where GetComponent("InfinityScrollView") gives the plain Component.
View* ViewOf(GameObject* go) { return go->GetComponent<View>(); }

// The count is optional for the caller: an empty optional picks the view's Setup without
// arguments, while a given 0 still goes through as a count of 0.
void Setup(View* v, std::optional<std::int32_t> numberItem) {
  if (numberItem)
    v->Setup(*numberItem);
  else
    v->Setup();
}

// A failing fill is logged by the host; the other views still fill.
void SetOnFill(View* v, ScriptFunctionRef f) {
  // An empty function has to clear the handler; wrapped like any other, it would leave OnFill
  // looking set.
  if (!f) {
    v->OnFill = nullptr;
    return;
  }
  // The closure owns the script function, which keeps it for as long as OnFill holds the closure.
  // The push order is the script's argument order: object, then index.
  v->OnFill = [f = std::move(f)](GameObject* view, int index) {
    f.Call([&](ScriptCall& c) {
      c.PushObject(view);
      c.PushInteger(index);
    });
  };
}

// Indices pass through these forwarders unchanged; no offset is added here for scripts that count
// from one.
std::int32_t Location(View* v, std::int32_t i) { return v->GetLocaltionWithSkip(i); }
std::int32_t Reject(View* v, std::int32_t p) { return v->GetIndexRejectSkip(p); }
void InternalReload(View* v) { v->InternalReload(); }
bool FixFastReload(View* v, std::int32_t i) { return v->FixFastReload(i); }
void Reload(View* v, GameObject* obj, std::int32_t i) { v->Reload(obj, i); }
std::int32_t CurrentIndex(View* v) { return v->CurrentIndex(); }

// The plain auto return type makes this a copy of the member, not a reference into the view.
template <auto M>
auto Get(View* v) {
  return v->*M;
}
template <auto M>
void Set(View* v, float x) {
  v->*M = x;
}

// Instantiates Get and Set for one member, so a float field needs just its member pointer and its
// script name.
template <auto M>
BindingClass<View>& FloatField(BindingClass<View>& c, std::string_view name) {
  return c.Field(name, &binding_detail::Free<&Get<M>>, &binding_detail::Free<&Set<M>>);
}

// Written against ScriptCall directly because it has two results: a 200 by 50 rect comes back as
// the numbers 200 and 50.
void GetSize(ScriptCall& c) {
  const Vector2 s = UiRectExtensions::GetSize(ScriptValue<RectTransform*>::Get(c, 1));
  c.PushNumber(s.x);
  c.PushNumber(s.y);
}

// Lets a script pass x and y as two numbers where the helper F wants a Vector2. F is a template
// argument, so each helper gets its own plain function.
template <void (*F)(RectTransform*, Vector2)>
void WithPoint(RectTransform* rt, float x, float y) {
  F(rt, Vector2(x, y));
}

}  // namespace

void DeclareInfinityScrollViewBindings(BindingModule& module) {
  auto view = module.Class<View>("InfinityScrollView");
  view.Function<&ViewOf>("Get")
      .Method("Setup", &binding_detail::Free<&Setup>)
      .Method("SetOnFill", &binding_detail::Free<&SetOnFill>)
      .Method("GetLocaltionWithSkip", &binding_detail::Free<&Location>)
      .Method("GetIndexRejectSkip", &binding_detail::Free<&Reject>)
      .Method("InternalReload", &binding_detail::Free<&InternalReload>)
      .Method("FixFastReload", &binding_detail::Free<&FixFastReload>)
      .Method("Reload", &binding_detail::Free<&Reload>)
      .Method("CurrentIndex", &binding_detail::Free<&CurrentIndex>)
      .Field("totalNumberItem", &binding_detail::Free<&Get<&View::totalNumberItem>>)
      .Field("itemGenerate", &binding_detail::Free<&Get<&View::itemGenerate>>)
      .Field("itemSize_", &binding_detail::Free<&Get<&View::itemSize_>>);
  // These four have a setter as well; the three fields above are given a getter alone.
  FloatField<&View::itemGap>(view, "itemGap");
  FloatField<&View::extraContentLength>(view, "extraContentLength");
  FloatField<&View::overrideX>(view, "overrideX");
  FloatField<&View::overrideY>(view, "overrideY");

  // No C++ type is bound here: these are plain functions that take the RectTransform as their
  // first argument.
  module.Class("UiRectExtensions")
      .Function<&UiRectExtensions::SetDefaultScale>("SetDefaultScale")
      .Function<&WithPoint<&UiRectExtensions::SetPivotAndAnchors>>("SetPivotAndAnchors")
      .Function("GetSize", &GetSize)
      .Function<&UiRectExtensions::GetWidth>("GetWidth")
      .Function<&UiRectExtensions::GetHeight>("GetHeight")
      .Function<&WithPoint<&UiRectExtensions::SetLocalPosition>>("SetLocalPosition")
      .Function<&WithPoint<&UiRectExtensions::SetLeftBottomPosition>>("SetLeftBottomPosition")
      .Function<&WithPoint<&UiRectExtensions::SetLeftTopPosition>>("SetLeftTopPosition")
      .Function<&WithPoint<&UiRectExtensions::SetRightBottomPosition>>("SetRightBottomPosition")
      .Function<&WithPoint<&UiRectExtensions::SetRightTopPosition>>("SetRightTopPosition")
      .Function<&WithPoint<&UiRectExtensions::SetSizeDelta>>("SetSizeDelta")
      .Function<&UiRectExtensions::SetWidth>("SetWidth")
      .Function<&UiRectExtensions::SetHeight>("SetHeight");
}

}  // namespace vexora::detail
