#include "vexora/tween/UiTweens.h"

#include "vexora/tween/TweenManager.h"
#include "vexora/ui/Graphic.h"
#include "vexora/ui/Image.h"
#include "vexora/ui/Scrollbar.h"

namespace vexora {

namespace {

// A float property of a widget, with the widget as the target (checked
// before every call, so the captured pointer is never used once destroyed).
template <class W, class Get, class Set>
Tween FloatOf(W* widget, Get get, Set set, float end, float duration) {
  if (!widget) return {};
  return TweenManager::To<float>([widget, get] { return get(*widget); },
                                 [widget, set](float v) { set(*widget, v); }, end, duration)
      .SetTarget(widget);
}

}  // namespace

Tween UiTweens::Fade(Graphic* graphic, float end, float duration) {
  return FloatOf(
      graphic, [](const Graphic& g) { return g.color().a; },
      [](Graphic& g, float a) {
        Color c = g.color();
        c.a = a;
        g.SetColor(c);
      },
      end, duration);
}

Tween UiTweens::FillAmount(Image* image, float end, float duration) {
  return FloatOf(
      image, [](const Image& i) { return i.fillAmount(); }, [](Image& i, float v) { i.SetFillAmount(v); }, end,
      duration);
}

Tween UiTweens::Size(Scrollbar* scrollbar, float end, float duration) {
  return FloatOf(
      scrollbar, [](const Scrollbar& s) { return s.size(); }, [](Scrollbar& s, float v) { s.SetSize(v); }, end,
      duration);
}

}  // namespace vexora
