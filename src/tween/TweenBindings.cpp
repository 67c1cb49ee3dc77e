/*
 * Exposes tweens to scripts as a TweenManager class of factories and a Tween class of handle
 * methods. A factory call converts its script arguments, starts the tween in C++ and returns the
 * handle in a shared pointer, which the script then passes back as the first argument of each
 * method. Setters return that same handle, so script calls can be chained. Nothing is available to
 * scripts until RegisterTweenBindings has registered the module.
 */
#include "vexora/tween/TweenBindings.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "vexora/core/BindingModule.h"
#include "vexora/core/ScriptFunctionRef.h"
#include "vexora/core/Transform.h"
#include "vexora/tween/Tween.h"
#include "vexora/tween/TransformTweens.h"
#include "vexora/tween/TweenManager.h"
#include "vexora/tween/UiTweens.h"
#include "vexora/ui/Graphic.h"
#include "vexora/ui/Image.h"
#include "vexora/ui/Scrollbar.h"

namespace vexora {

namespace {

using Handle = std::shared_ptr<Tween>;

// The script gets a handle object even when the factory returned an empty Tween for a null target,
// so chained calls still have something to act on.
Handle Wrap(Tween t) { return std::make_shared<Tween>(t); }

// Vectors cross the script boundary as separate numbers and are put together here.
Handle LocalMove(Transform* t, float x, float y, float z, float d) {
  return Wrap(TransformTweens::LocalMove(t, {x, y, z}, d));
}
Handle LocalMoveX(Transform* t, float v, float d) { return Wrap(TransformTweens::LocalMoveX(t, v, d)); }
Handle LocalMoveY(Transform* t, float v, float d) { return Wrap(TransformTweens::LocalMoveY(t, v, d)); }
Handle LocalMoveZ(Transform* t, float v, float d) { return Wrap(TransformTweens::LocalMoveZ(t, v, d)); }
Handle Scale(Transform* t, float s, float d) { return Wrap(TransformTweens::Scale(t, s, d)); }
Handle LocalRotate(Transform* t, float x, float y, float z, float d) {
  return Wrap(TransformTweens::LocalRotate(t, {x, y, z}, d));
}
Handle PunchScale(Transform* t, float x, float y, float z, float d, std::optional<std::int32_t> vibrato,
                  std::optional<float> elasticity) {
  // Omitted arguments become a vibrato of 10 and an elasticity of 1.
  return Wrap(TransformTweens::PunchScale(t, {x, y, z}, d, vibrato.value_or(10), elasticity.value_or(1.0f)));
}
Handle Fade(Graphic* graphic, float a, float d) { return Wrap(UiTweens::Fade(graphic, a, d)); }
Handle FillAmount(Image* image, float v, float d) { return Wrap(UiTweens::FillAmount(image, v, d)); }
Handle Size(Scrollbar* scrollbar, float v, float d) { return Wrap(UiTweens::Size(scrollbar, v, d)); }

// Without the second argument the tweens are killed without being completed. The result is the
// count reported by the manager.
std::int32_t Kill(Object* target, std::optional<bool> complete) {
  return TweenManager::Kill(target, complete.value_or(false));
}
std::int32_t Pause(Object* target) { return TweenManager::Pause(target); }
std::int32_t Play(Object* target) { return TweenManager::Play(target); }
// Scripts cannot pass a complete flag here; the default declared with TweenManager::KillAll
// applies.
std::int32_t KillAll() { return TweenManager::KillAll(); }
std::int32_t ActiveCount() { return TweenManager::ActiveCount(); }

// The handle methods: the handle is the first argument (object:Method()).
void SetEase(ScriptCall& c) {
  // Index 1 is the handle itself, so the first argument a script writes in the parentheses has
  // index 2.
  Handle self = ScriptValueOf<Handle>::Get(c, 1);
  const std::optional<Ease> ease = ParseEase(c.Text(2));
  // An unknown name must end the call here, because the next line dereferences ease; this relies
  // on Fail not returning.
  if (!ease) c.Fail(2, "ease name");
  self->SetEase(*ease);
  // Pushes the handle it was given, not a new one, to keep the chain on one object.
  ScriptValueOf<Handle>::Push(c, self);
}

void SetLoops(ScriptCall& c) {
  Handle self = ScriptValueOf<Handle>::Get(c, 1);
  const std::int32_t loops = c.Int32(2);
  // Restart applies when the third argument is nil or left out; otherwise the text must be exactly
  // "Restart" or "Yoyo".
  LoopType type = LoopType::Restart;
  if (!c.IsNil(3)) {
    const std::string_view name = c.Text(3);
    if (name == "Yoyo")
      type = LoopType::Yoyo;
    else if (name != "Restart")
      c.Fail(3, "loop type (Restart or Yoyo)");
  }
  // The count is passed on unchanged, and Tween::SetLoops does the normalizing: 0 plays once and
  // any negative count is stored as -1.
  self->SetLoops(loops, type);
  ScriptValueOf<Handle>::Push(c, self);
}

// The comma expression runs the setter for its effect and then returns the shared handle, since
// the setter's own result is a plain Tween reference.
Handle SetDelay(Handle self, float s) { return self->SetDelay(s), self; }
Handle SetUnscaled(Handle self, bool unscaled) { return self->SetUnscaled(unscaled), self; }
Handle SetTarget(Handle self, Object* target) { return self->SetTarget(target), self; }

// A script callback; the script host logs a failing call.
std::function<void()> Callback(ScriptFunctionRef f) {
  // An empty script reference turns into an empty std::function rather than a closure that calls
  // nothing, so passing one clears the callback.
  if (!f) return nullptr;
  // The closure owns the script reference, which therefore lasts as long as the tween keeps the
  // callback.
  return [f = std::move(f)] { f.Call(); };
}

// The setter is a template argument, not a runtime one, so each of the four events gets its own
// function whose address can be registered below.
template <Tween& (Tween::*Set)(std::function<void()>)>
Handle On(Handle self, ScriptFunctionRef f) {
  ((*self).*Set)(Callback(std::move(f)));
  return self;
}

// As with the manager's Kill, a missing flag means the tween stops without completing.
void KillTween(Handle self, std::optional<bool> complete) { self->Kill(complete.value_or(false)); }
void CompleteTween(Handle self) { self->Complete(); }
void PauseTween(Handle self) { self->Pause(); }
void PlayTween(Handle self) { self->Play(); }
bool IsActive(Handle self) { return self->IsActive(); }
bool IsPlaying(Handle self) { return self->IsPlaying(); }

}  // namespace

// Only hands the registry a function that describes the module; the classes are declared when that
// function runs. Each name string is what scripts call, so renaming one breaks scripts even though
// the C++ still compiles.
void RegisterTweenBindings() {
  BindingRegistry::Register("tween", 1, [](BindingModule& m) {
    m.Class("TweenManager")
        .Function<&LocalMove>("LocalMove")
        .Function<&LocalMoveX>("LocalMoveX")
        .Function<&LocalMoveY>("LocalMoveY")
        .Function<&LocalMoveZ>("LocalMoveZ")
        .Function<&Scale>("Scale")
        .Function<&LocalRotate>("LocalRotate")
        .Function<&PunchScale>("PunchScale")
        .Function<&Fade>("Fade")
        .Function<&FillAmount>("FillAmount")
        .Function<&Size>("Size")
        .Function<&Kill>("Kill")
        .Function<&Pause>("Pause")
        .Function<&Play>("Play")
        .Function<&KillAll>("KillAll")
        .Property<&ActiveCount>("activeCount");
    // SetEase and SetLoops read the ScriptCall themselves to report bad text by argument position,
    // so they are registered directly. The others take typed arguments and go through the Free
    // adapter.
    m.Class<Tween>("Tween")
        .Method("SetEase", &SetEase)
        .Method("SetLoops", &SetLoops)
        .Method("SetDelay", &binding_detail::Free<&SetDelay>)
        .Method("SetUnscaled", &binding_detail::Free<&SetUnscaled>)
        .Method("SetTarget", &binding_detail::Free<&SetTarget>)
        .Method("OnUpdate", &binding_detail::Free<&On<&Tween::OnUpdate>>)
        .Method("OnStepComplete", &binding_detail::Free<&On<&Tween::OnStepComplete>>)
        .Method("OnComplete", &binding_detail::Free<&On<&Tween::OnComplete>>)
        .Method("OnKill", &binding_detail::Free<&On<&Tween::OnKill>>)
        .Method("Kill", &binding_detail::Free<&KillTween>)
        .Method("Complete", &binding_detail::Free<&CompleteTween>)
        .Method("Pause", &binding_detail::Free<&PauseTween>)
        .Method("Play", &binding_detail::Free<&PlayTween>)
        .Method("IsActive", &binding_detail::Free<&IsActive>)
        .Method("IsPlaying", &binding_detail::Free<&IsPlaying>);
  });
}

}  // namespace vexora
