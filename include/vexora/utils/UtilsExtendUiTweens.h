#pragma once
// UtilsExtend, interface values and tweens: a label's alpha, a tiled
// sprite filled by a fraction, scrollbar and number-label tweens, a tween
// used as a timer, and a routine that calls an action after a wait.
//
// Every tween starts at once and has the widget as its target, so that
// TweenManager::Kill(widget) stops it. Main thread only.

#include <concepts>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>
#include <variant>

#include "vexora/core/Routine.h"
#include "vexora/tween/Tween.h"

namespace vexora {
class Component;
class Scrollbar;
class ScrollRect;
class SpriteRenderer;
class Text;
}  // namespace vexora

namespace vexora::UtilsExtend {

// The smallest drawn width of FillAmount: a width of 0 would draw the
// whole tile.
inline constexpr float FloatMin = 1e-7f;

// Sets the alpha of the label's colour, keeping red, green and blue.
void Alpha(Text& text, float a);
// Shows the left part of the sprite by tiling: switches the renderer to
// tiled (local scale reset to 1) and sets its drawn size to (w x val, h),
// with w and h the sprite's size at 100 pixels per unit; val > 1 gives w,
// val <= 0 gives FloatMin. Nothing without a sprite.
void FillAmount(SpriteRenderer& render, float val);
// When the scrollbar's target graphic is a filled image: sets the bar's
// size to 1 and tweens the image's fill amount to endVal. Otherwise tweens
// the bar's size to endVal. The bar is the target either way.
Tween SizeTo(Scrollbar& bar, float endVal, float duration = 0.5f);
// Do nothing; an empty (inactive) handle.
Tween ScrollToX(ScrollRect& rect, float endVal, float duration);
Tween ScrollToY(ScrollRect& rect, float endVal, float duration);

// Counts the label from its number (the text without ",", 0 when that is
// not a whole number) to endVal in whole steps, writing each value grouped
// by thousands (NumSplit) and NumSplit(endVal) at the end. Runs even when
// the values are equal.
Tween NumTo(Text& text, std::int64_t endVal, float duration = 0.5f);
// Other integer types take the 64-bit form.
template <std::integral I>
  requires(!std::is_same_v<I, std::int64_t> && !std::is_same_v<I, bool>)
Tween NumTo(Text& text, I endVal, float duration = 0.5f) {
  return NumTo(text, static_cast<std::int64_t>(endVal), duration);
}
// Moves the label from its number to endVal, writing plain decimals without
// grouping (7 significant digits for float, 15 for double, no trailing
// zeros) and endVal at the end. Nothing when the label already shows
// endVal. A label that is not a number is an error (logged; nothing runs).
void NumTo(Text& text, float endVal, float duration = 0.5f);
void NumTo(Text& text, double endVal, float duration = 0.5f);

// A tween of nothing visible over secs seconds (linear) with form as its
// target: attach OnComplete to use it as a timer, kill form's tweens to
// cancel it.
Tween WaitForSeconds(Component& form, float secs);

// What an Invoker action hands the engine as the routine's last wait:
// nothing (the next frame), one of the routine waits, or a nested routine.
using InvokerWait = std::variant<std::monostate, NextFrame, vexora::WaitForSeconds, WaitForSecondsRealtime,
                                 WaitUntil, WaitWhile, Routine>;
// A routine for the engine to run (StartCoroutine): waits sec seconds of
// game time when sec > 0, calls action once, waits for what it returned,
// and ends.
Routine Invoker(std::function<InvokerWait()> action, float sec = 0);
// An action that returns nothing is followed by one frame.
template <class F>
  requires std::invocable<F&> && std::is_void_v<std::invoke_result_t<F&>>
Routine Invoker(F action, float sec = 0) {
  return Invoker(std::function<InvokerWait()>([action = std::move(action)]() mutable -> InvokerWait {
                   action();
                   return {};
                 }),
                 sec);
}

}  // namespace vexora::UtilsExtend
