// The small behaviours and effects, for the scripts (module "widgets"):
//
//   _ObjectActiveListener.ListenActiveEvent(object, f(active)) -> listener
//     (a GameObject or any of its components; one listener per object)
//   listener:ListenEnableDisableEvent(f(active))
//   ListenVisable.Get(object); v.onVisable = f, v.onInvisable = f
//   NearInvoke.Get(object); near.Target = transform (arms it);
//   near.onNearInvoke = f; near.start (read-only)
//   Floating / PunchScale / Rolling / Shrink / FadeShow .Get(object)
//   rolling.perAngle; shrink.perUpdateAlpha; shrink.revert; punch.speed
//   fade:SetClips(resource path) or fade:SetClips(sprite, sprite, ...);
//   fade.path
// Callback fields take a function or nil (which clears them) and read as nil.

#include <string>
#include <vector>

#include "vexora/core/BindingModule.h"
#include "vexora/core/ScriptArguments.h"
#include "vexora/render/Resources.h"
#include "vexora/widgets/FadeShow.h"
#include "vexora/widgets/Floating.h"
#include "vexora/widgets/ListenVisable.h"
#include "vexora/widgets/NearInvoke.h"
#include "vexora/widgets/ObjectActiveListener.h"
#include "vexora/widgets/PunchScale.h"
#include "vexora/widgets/Rolling.h"
#include "vexora/widgets/Shrink.h"
#include "vexora/widgets/_ObjectActiveListener.h"
#include "widgets/detail/EffectsDeclarations.h"

namespace vexora::detail {

namespace {

using Args = ScriptArguments;

// The object a method or field was reached through is argument 1, so the callers below read their
// own values from argument 2 on.
template <class T>
T& Self(ScriptCall& c) {
  return *ScriptValue<T*>::Get(c, 1);
}

// --- notifications
void ListenActiveEvent(ScriptCall& c) {
  // A static function: argument 1 is the object to watch, not a listener.
  ObjectActiveListener* l = _ObjectActiveListener::ListenActiveEvent(
      OwnerAt(c, 1), Args::BoolCallbackAt(c, 2, "ListenActiveEvent callback"));
  // Handing the listener back lets the script add an enable/disable callback to it without a
  // further Get.
  ScriptValue<ObjectActiveListener*>::Push(c, l);
}
void ListenEnableDisableEvent(ScriptCall& c) {
  Self<ObjectActiveListener>(c).ListenEnableDisableEvent(
      Args::BoolCallbackAt(c, 2, "ListenEnableDisableEvent callback"));
}
// The setter receives the whole call and stores argument 2 over the old callback. There is one
// callback per event, so a second script that assigns it replaces the first one's.
void SetOnVisable(ScriptCall& c) {
  Self<ListenVisable>(c).onVisable = Args::CallbackAt(c, 2, "ListenVisable onVisable");
}
void SetOnInvisable(ScriptCall& c) {
  Self<ListenVisable>(c).onInvisable = Args::CallbackAt(c, 2, "ListenVisable onInvisable");
}
// Plain functions on a pointer, like this one and the motion accessors below, become field getters
// and setters through binding_detail::Free. Setters that need a callback or a nil argument take
// the ScriptCall instead.
Transform* NearTarget(NearInvoke* n) { return n->Target(); }
void SetNearTarget(ScriptCall& c) {
  // Goes through SetTarget because giving a target also arms the component. Nil is accepted as
  // well as a Transform.
  Self<NearInvoke>(c).SetTarget(Args::ObjectOrNilAt<Transform>(c, 2, "Transform"));
}
bool NearStart(NearInvoke* n) { return n->start(); }
void SetOnNearInvoke(ScriptCall& c) {
  Self<NearInvoke>(c).onNearInvoke = Args::CallbackAt(c, 2, "NearInvoke onNearInvoke");
}

// --- motions
float PerAngle(Rolling* r) { return r->perAngle; }
// Takes effect on the component itself at once; no copy of the value is kept on the script side.
void SetPerAngle(Rolling* r, float v) { r->perAngle = v; }
float PerUpdateAlpha(Shrink* s) { return s->perUpdateAlpha; }
void SetPerUpdateAlpha(Shrink* s, float v) { s->perUpdateAlpha = v; }
bool Revert(Shrink* s) { return s->revert; }
void SetRevert(Shrink* s, bool v) { s->revert = v; }
float PunchSpeed(PunchScale* p) { return p->speed; }
std::string FadePath(FadeShow* f) { return f->path; }
// Only stores the path. To swap the sprites straight away a script calls SetClips.
void SetFadePath(FadeShow* f, std::string p) { f->path = std::move(p); }

// A resource path of sprites, or the sprites themselves.
void SetClips(ScriptCall& c) {
  // The type of argument 2 decides the form. Text is a resource path whose sprites are all loaded;
  // otherwise each argument from 2 on must be a Sprite. fade:SetClips(a, b) has an argumentCount
  // of 3, so i runs over 2 and 3 and two sprites are passed on; with nothing after the object the
  // list stays empty.
  FadeShow& f = Self<FadeShow>(c);
  std::vector<Sprite*> sprites;
  if (c.TypeOf(2) == ScriptType::Text) {
    sprites = Resources::LoadAll<Sprite>(c.Text(2));
  } else {
    for (int i = 2; i <= c.argumentCount(); ++i) sprites.push_back(c.CheckObject<Sprite>(i, "Sprite"));
  }
  f.SetClips(sprites);
}

}  // namespace

// The names here are what scripts depend on, so odd spellings such as onVisable have to stay as
// they are.
void DeclareEffectsBindings(BindingModule& m) {
  // A bare name without a component type: it offers the static function, while the listener it
  // returns has the class declared next.
  m.Class("_ObjectActiveListener").Function("ListenActiveEvent", &ListenActiveEvent);
  m.Class<ObjectActiveListener>("ObjectActiveListener")
      .Function("Get", &Args::GetComponent<ObjectActiveListener>)
      .Method("ListenEnableDisableEvent", &ListenEnableDisableEvent);
  // WriteOnly is the getter of callback fields, so a script cannot fetch a callback it has set.
  m.Class<ListenVisable>("ListenVisable")
      .Function("Get", &Args::GetComponent<ListenVisable>)
      .Field("onVisable", &Args::WriteOnly, &SetOnVisable)
      .Field("onInvisable", &Args::WriteOnly, &SetOnInvisable);
  m.Class<NearInvoke>("NearInvoke")
      .Function("Get", &Args::GetComponent<NearInvoke>)
      .Field("Target", &binding_detail::Free<&NearTarget>, &SetNearTarget)
      .Field("start", &binding_detail::Free<&NearStart>)
      .Field("onNearInvoke", &Args::WriteOnly, &SetOnNearInvoke);
  // Scripts can find the component but not tune it; its numbers come from the component fields of
  // scenes and templates.
  m.Class<Floating>("Floating").Function("Get", &Args::GetComponent<Floating>);
  // speed has a getter only and is therefore read-only for scripts, unlike perAngle below.
  m.Class<PunchScale>("PunchScale")
      .Function("Get", &Args::GetComponent<PunchScale>)
      .Field("speed", &binding_detail::Free<&PunchSpeed>);
  m.Class<Rolling>("Rolling")
      .Function("Get", &Args::GetComponent<Rolling>)
      .Field("perAngle", &binding_detail::Free<&PerAngle>, &binding_detail::Free<&SetPerAngle>);
  m.Class<Shrink>("Shrink")
      .Function("Get", &Args::GetComponent<Shrink>)
      .Field("perUpdateAlpha", &binding_detail::Free<&PerUpdateAlpha>, &binding_detail::Free<&SetPerUpdateAlpha>)
      .Field("revert", &binding_detail::Free<&Revert>, &binding_detail::Free<&SetRevert>);
  m.Class<FadeShow>("FadeShow")
      .Function("Get", &Args::GetComponent<FadeShow>)
      .Method("SetClips", &SetClips)
      .Field("path", &binding_detail::Free<&FadePath>, &binding_detail::Free<&SetFadePath>);
}

}  // namespace vexora::detail
