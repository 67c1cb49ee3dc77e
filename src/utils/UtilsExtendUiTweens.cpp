/*
 * Animates labels, sprites and scrollbars, and offers two ways to wait: a tween and a coroutine.
 * The number counters read their start value from the label's current text with ReadNumber, then
 * rewrite that text at every step and once more at the end. Values that change during a tween sit
 * in shared pointers, because the callbacks run after the function that made them has returned.
 * Labels are held by Ref, so a counter whose label is gone writes nothing.
 */
#include "vexora/utils/UtilsExtendUiTweens.h"

#include <charconv>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "utils/detail/DecimalDigits.h"
#include "vexora/assets/Sprite.h"
#include "vexora/core/Component.h"
#include "vexora/core/GameObject.h"
#include "vexora/core/Logger.h"
#include "vexora/core/Ref.h"
#include "vexora/render/SpriteRenderer.h"
#include "vexora/tween/Ease.h"
#include "vexora/tween/TweenManager.h"
#include "vexora/tween/UiTweens.h"
#include "vexora/ui/Image.h"
#include "vexora/ui/Scrollbar.h"
#include "vexora/ui/Text.h"
#include "vexora/utils/UtilsExtendFormat.h"

namespace vexora::UtilsExtend {
namespace {

// The label's number as the counters read it: "," removed, white space
// around it and one leading "+" allowed, the whole rest a number.
template <class T>
std::optional<T> ReadNumber(std::string_view text) {
  // The view s below points into this string, so it has to live until parsing is done. "1,234"
  // becomes "1234" here.
  std::string digits;
  digits.reserve(text.size());
  for (char c : text)
    if (c != ',') digits.push_back(c);
  std::string_view s = digits;
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  // from_chars does not accept a leading plus, so it is cut off here. "+-5" keeps its plus and is
  // therefore rejected, as is a lone "+".
  if (s.size() > 1 && s.front() == '+' && s[1] != '-') s.remove_prefix(1);
  T value{};
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // The end check rejects text with a remainder, such as "12abc"; ec also reports numbers that do
  // not fit T.
  if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  if constexpr (std::is_floating_point_v<T>) {
    // from_chars reads "inf" and "nan" as valid floating values, and neither can be counted from.
    if (!std::isfinite(value)) return std::nullopt;
  }
  return value;
}

// Plain decimal text with `precision` significant digits and no trailing zeros.
std::string Decimal(double value, int precision) {
  const std::string magnitude = detail::PlainText(detail::SignificantDigits(std::fabs(value), precision));
  // The sign is added to the digits of the absolute value, and left out for "0" so that "-0" is
  // never written.
  return value < 0 && magnitude != "0" ? "-" + magnitude : magnitude;
}

// The floating counters: a progress tween from 0 to 1 moves the value in
// double precision, so the float and double forms share it.
template <class T>
void CountTo(Text& text, T endVal, float duration, int precision, const char* name) {
  // Text that is not a number is logged and left as it is, with no tween started.
  const std::optional<T> start = ReadNumber<T>(text.text());
  if (!start) {
    Logger::Error(std::string(name) + ": '" + text.text() + "' is not a number");
    return;
  }
  // With nothing to count, the label also keeps its formatting, such as the comma in "1,000".
  if (*start == endVal) return;
  Ref<Text> label(&text);
  auto progress = std::make_shared<float>(0.0f);
  const double from = static_cast<double>(*start);
  const double to = static_cast<double>(endVal);
  TweenManager::To<float>(
      [progress] { return *progress; },
      [progress, label, from, to, precision](float p) {
        *progress = p;
        // From 10 to 20, a progress of 0.25 gives 12.5. The cast to T makes the float form show
        // values a float can hold.
        const T value = static_cast<T>(from + (to - from) * static_cast<double>(p));
        if (Text* t = label.get()) t->SetText(Decimal(static_cast<double>(value), precision));
      },
      1.0f, duration)
      .SetTarget(&text)
      .OnComplete([label, endVal, precision] {
        // Writes the requested value itself, free of any rounding left by the interpolation.
        if (Text* t = label.get()) t->SetText(Decimal(static_cast<double>(endVal), precision));
      });
}

}  // namespace

void Alpha(Text& text, float a) {
  Color c = text.color();
  c.a = a;
  text.SetColor(c);
}

void FillAmount(SpriteRenderer& render, float val) {
  const Sprite* sprite = render.sprite();
  if (!sprite) return;
  if (render.drawMode() != SpriteDrawMode::Tiled) {
    render.SetDrawMode(SpriteDrawMode::Tiled);  // tiling is always continuous
    render.transform()->SetLocalScale({1, 1, 1});
  }
  // A fixed 100 pixels per unit, whatever the sprite says.
  const float w = sprite->rect().width / 100.0f;
  const float h = sprite->rect().height / 100.0f;
  // A sprite 200 pixels wide has w = 2, so 0.5 gives a width of 1. Values above 1 are held at the
  // full width, and zero or less gives FloatMin in place of 0.
  const float width = val > 1 ? w : val <= 0 ? FloatMin : w * val;
  render.SetSize({width, h});
}

Tween SizeTo(Scrollbar& bar, float endVal, float duration) {
  if (auto* image = dynamic_cast<Image*>(bar.targetGraphic.get()); image && image->type() == Image::Type::Filled) {
    // The bar is held at full size because the image's fill shows the progress instead. The tween
    // is still registered on the bar, not on the image.
    bar.SetSize(1);
    return UiTweens::FillAmount(image, endVal, duration).SetTarget(&bar);
  }
  return UiTweens::Size(&bar, endVal, duration);
}

Tween ScrollToX(ScrollRect&, float, float) { return {}; }
Tween ScrollToY(ScrollRect&, float, float) { return {}; }

Tween NumTo(Text& text, std::int64_t endVal, float duration) {
  // Unreadable text counts as 0 here, whereas the floating forms log it and give up.
  auto value = std::make_shared<std::int64_t>(ReadNumber<std::int64_t>(text.text()).value_or(0));
  Ref<Text> label(&text);
  return TweenManager::To<std::int64_t>(
             [value] { return *value; },
             [value, label](std::int64_t v) {
               *value = v;
               if (Text* t = label.get()) t->SetText(NumSplit(v));
             },
             endVal, duration)
      .SetTarget(&text)
      .OnComplete([label, endVal] {
        if (Text* t = label.get()) t->SetText(NumSplit(endVal));
      });
}

// The fourth argument is the number of significant digits: as a float, 1234.5678 is shown as
// 1234.568.
void NumTo(Text& text, float endVal, float duration) { CountTo<float>(text, endVal, duration, 7, "NumTo"); }
void NumTo(Text& text, double endVal, float duration) { CountTo<double>(text, endVal, duration, 15, "NumTo"); }

// Counts from 0 to secs in secs seconds at a linear rate, so the tween's value is the time
// elapsed; it changes nothing on the component.
Tween WaitForSeconds(Component& form, float secs) {
  auto elapsed = std::make_shared<float>(0.0f);
  return TweenManager::To<float>([elapsed] { return *elapsed; }, [elapsed](float v) { *elapsed = v; }, secs, secs)
      .SetEase(Ease::Linear)
      .SetTarget(&form);
}

Routine Invoker(std::function<InvokerWait()> action, float sec) {
  // The qualified name is needed, as the function WaitForSeconds in this namespace hides the
  // engine's type of that name. A delay of zero or less is skipped.
  if (sec > 0) co_await vexora::WaitForSeconds{sec};
  if (!action) co_return;
  // The action runs once, and its result decides what this routine waits for before it finishes.
  // An empty result still waits one frame, just like NextFrame.
  InvokerWait next = action();
  if (std::holds_alternative<std::monostate>(next) || std::holds_alternative<NextFrame>(next)) {
    co_await NextFrame{};
  } else if (auto* w = std::get_if<vexora::WaitForSeconds>(&next)) {
    co_await *w;
  } else if (auto* r = std::get_if<WaitForSecondsRealtime>(&next)) {
    co_await *r;
  } else if (auto* u = std::get_if<WaitUntil>(&next)) {
    co_await std::move(*u);
  } else if (auto* h = std::get_if<WaitWhile>(&next)) {
    co_await std::move(*h);
  } else if (auto* nested = std::get_if<Routine>(&next)) {
    co_await std::move(*nested);
  }
}

}  // namespace vexora::UtilsExtend
