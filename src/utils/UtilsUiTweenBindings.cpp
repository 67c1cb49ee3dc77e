// UtilsExtend's interface values and tweens for the scripts (module "utils"):
//
//   Alpha(text, a), FillAmount(spriteRenderer, val)
//   SizeTo(scrollbar, endVal [, duration]) -> Tween
//   ScrollToX(scrollRect, endVal, duration), ScrollToY(...) -> nil
//   NumTo(text, endVal [, duration]) -> Tween for a whole endVal (grouped
//     counting), nil for any other number (plain decimals, 15 digits)
//   WaitForSeconds(component, secs) -> Tween
//   Invoker(behaviour, action [, sec]) -> the routine's id on the behaviour
//     (scripts cannot hold a native routine, so it is started for them)
//   empty()

#include "utils/detail/ScriptArgs.h"
#include "vexora/core/Behaviour.h"
#include "vexora/core/Routine.h"
#include "vexora/render/SpriteRenderer.h"
#include "vexora/ui/ScrollRect.h"
#include "vexora/ui/Scrollbar.h"
#include "vexora/ui/Text.h"
#include "vexora/utils/UtilsExtendSequences.h"
#include "vexora/utils/UtilsExtendUiTweens.h"

namespace vexora::detail {
namespace {

float DurationAt(ScriptCall& c, int i) { return c.IsNil(i) ? 0.5f : static_cast<float>(c.Number(i)); }

void Alpha(ScriptCall& c) { UtilsExtend::Alpha(TypedAt<Text>(c, 1, "Text"), static_cast<float>(c.Number(2))); }
void FillAmount(ScriptCall& c) {
  UtilsExtend::FillAmount(TypedAt<SpriteRenderer>(c, 1, "SpriteRenderer"), static_cast<float>(c.Number(2)));
}
void SizeTo(ScriptCall& c) {
  Scrollbar& bar = TypedAt<Scrollbar>(c, 1, "Scrollbar");
  PushTween(c, UtilsExtend::SizeTo(bar, static_cast<float>(c.Number(2)), DurationAt(c, 3)));
}
void ScrollTo(ScriptCall& c) {
  TypedAt<ScrollRect>(c, 1, "ScrollRect");
  c.PushNil();
}
void NumTo(ScriptCall& c) {
  Text& text = TypedAt<Text>(c, 1, "Text");
  if (c.TypeOf(2) == ScriptType::Integer) return PushTween(c, UtilsExtend::NumTo(text, c.Integer(2), DurationAt(c, 3)));
  UtilsExtend::NumTo(text, c.Number(2), DurationAt(c, 3));
  c.PushNil();
}
void WaitForSeconds(ScriptCall& c) {
  Component& form = TypedAt<Component>(c, 1, "component");
  PushTween(c, UtilsExtend::WaitForSeconds(form, static_cast<float>(c.Number(2))));
}
void Invoker(ScriptCall& c) {
  Behaviour& runner = TypedAt<Behaviour>(c, 1, "Behaviour");
  if (c.IsNil(2)) c.Fail(2, "function");
  std::function<void()> action = ActionAt(c, 2, "UtilsExtend.Invoker action");
  const float sec = c.IsNil(3) ? 0.0f : static_cast<float>(c.Number(3));
  c.PushInteger(static_cast<std::int64_t>(runner.StartCoroutine(UtilsExtend::Invoker(std::move(action), sec)).id()));
}
void Empty(ScriptCall&) { UtilsExtend::empty(); }

}  // namespace

void DeclareUtilsUiTweenBindings(BindingModule& module) {
  module.Class("UtilsExtend")
      .Function("Alpha", &Alpha)
      .Function("FillAmount", &FillAmount)
      .Function("SizeTo", &SizeTo)
      .Function("ScrollToX", &ScrollTo)
      .Function("ScrollToY", &ScrollTo)
      .Function("NumTo", &NumTo)
      .Function("WaitForSeconds", &WaitForSeconds)
      .Function("Invoker", &Invoker)
      .Function("empty", &Empty);
}

}  // namespace vexora::detail
