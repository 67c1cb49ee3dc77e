/*
 * Exposes the two skeleton components and the clip player to scripts as classes of the "animation"
 * module. The skeleton calls are written once as a template; each finds its component through Self
 * and passes the work to that component's AnimationState or Skeleton. Script functions are wrapped
 * in C++ handlers that push the track index, the animation name and, for skeleton events, the
 * event's data. Where a component has no state or skeleton, setters do nothing and the other calls
 * give false, nil or an alpha of 1.
 */
#include "vexora/animation/AnimationBindings.h"

#include <type_traits>

#include "vexora/animation/Animation.h"
#include "vexora/animation/SkeletonAnimation.h"
#include "vexora/animation/SkeletonGraphic.h"
#include "vexora/core/BindingModule.h"
#include "vexora/core/GameObject.h"
#include "vexora/core/ScriptArguments.h"
#include "vexora/core/ScriptCall.h"
#include "vexora/core/ScriptFunctionRef.h"

namespace vexora {

namespace {

// A script function as a track-entry handler: fn(track, name).
TrackEntry::Handler EntryHandler(ScriptFunctionRef f) {
  // An empty function gives an empty handler rather than a wrapper with nothing to call. Otherwise
  // the reference moves into the lambda and lives as long as the handler does.
  if (!f) return {};
  return [f = std::move(f)](TrackEntry& e) {
    f.Call([&](ScriptCall& c) {
      c.PushInteger(e.trackIndex());
      c.PushText(e.animation().name);
    });
  };
}

// T is meant to be SkeletonGraphic or SkeletonAnimation: kName gives the second name to every type
// other than the first, and Self checks script objects against that name.
template <class T>
struct SkeletonBindings {
  static constexpr const char* kName =
      std::is_same_v<T, SkeletonGraphic> ? "SkeletonGraphic" : "SkeletonAnimation";
  static T* Self(ScriptCall& c) { return c.CheckObject<T>(1, kName); }
  static bool Flag(ScriptCall& c, int i) { return !c.IsNil(i) && c.Boolean(i); }

  // Shared ending of SetAnimation and AddAnimation: returns to the script whether an entry was
  // made. The handler is set on that one entry, unlike OnComplete, which sets the state's own
  // slot. handler_at is 5 for SetAnimation and 6 for AddAnimation, where the delay takes position
  // 5.
  static void Started(ScriptCall& c, TrackEntry* entry, int handler_at) {
    if (entry && !c.IsNil(handler_at)) entry->onComplete = EntryHandler(c.Function(handler_at, "onComplete"));
    c.PushBoolean(entry != nullptr);
  }
  static void SetAnimation(ScriptCall& c) {
    AnimationState* s = Self(c)->state();
    Started(c, s ? s->SetAnimation(c.Int32(2), c.Text(3), Flag(c, 4)) : nullptr, 5);
  }
  static void AddAnimation(ScriptCall& c) {
    AnimationState* s = Self(c)->state();
    const float delay = c.IsNil(5) ? 0.0f : static_cast<float>(c.Number(5));
    Started(c, s ? s->AddAnimation(c.Int32(2), c.Text(3), Flag(c, 4), delay) : nullptr, 6);
  }
  static void ClearTrack(ScriptCall& c) {
    if (AnimationState* s = Self(c)->state()) s->ClearTrack(c.Int32(2));
  }
  static void GetCurrent(ScriptCall& c) {
    AnimationState* s = Self(c)->state();
    TrackEntry* e = s ? s->GetCurrent(c.Int32(2)) : nullptr;
    if (e)
      c.PushText(e->animation().name);
    else
      c.PushNil();
  }
  // Slot picks the state's member at compile time, so one body serves OnStart, OnEnd and
  // OnComplete. There is one listener per slot: a new function replaces the last, and nil clears
  // it.
  template <TrackEntry::Handler AnimationState::*Slot>
  static void Listen(ScriptCall& c) {
    AnimationState* s = Self(c)->state();
    if (!s) return;
    s->*Slot = c.IsNil(2) ? TrackEntry::Handler() : EntryHandler(c.Function(2, "listener"));
  }
  // Separate from Listen because this slot's handler also receives the SkeletonEvent. The script
  // function gets six values: track, animation name, event name, integer, float and string. As in
  // Listen, nil clears the slot.
  static void OnEvent(ScriptCall& c) {
    AnimationState* s = Self(c)->state();
    if (!s) return;
    if (c.IsNil(2)) {
      s->onEvent = {};
      return;
    }
    s->onEvent = [f = c.Function(2, "listener")](TrackEntry& e, const SkeletonEvent& ev) {
      f.Call([&](ScriptCall& a) {
        a.PushInteger(e.trackIndex());
        a.PushText(e.animation().name);
        a.PushText(ev.data->name);
        a.PushInteger(ev.intValue);
        a.PushNumber(ev.floatValue);
        a.PushText(ev.stringValue);
      });
    };
  }
  static void Alpha(ScriptCall& c) {
    Skeleton* s = Self(c)->skeleton();
    c.PushNumber(s ? s->alpha() : 1.0);
  }
  // Starts from the current colour so that red, green and blue are kept. The branch is resolved at
  // compile time, so only SkeletonGraphic needs a SetSkeletonColor.
  static void SetAlpha(ScriptCall& c) {
    T* t = Self(c);
    Skeleton* s = t->skeleton();
    if (!s) return;
    Color colour = s->color();
    colour.a = static_cast<float>(c.Number(2));
    if constexpr (std::is_same_v<T, SkeletonGraphic>)
      t->SetSkeletonColor(colour);
    else
      s->SetColor(colour);
  }
  static void TimeScale(ScriptCall& c) { c.PushNumber(Self(c)->timeScale); }
  static void SetTimeScale(ScriptCall& c) { Self(c)->timeScale = static_cast<float>(c.Number(2)); }

  // Class.Get(gameObject or component) -> the object's component of this
  // class, typed (GetComponent by name gives the plain Component).
  static void Get(ScriptCall& c) { c.PushObject(OwnerAt(c, 1)->GetComponent<T>(), kName); }

  // Get is a plain class function whose argument 1 is the object to search; the methods have the
  // component itself at 1, so their own arguments start at 2.
  static void Register(BindingModule& m) {
    m.Class<T>(kName)
        .Function("Get", &Get)
        .Method("SetAnimation", &SetAnimation)
        .Method("AddAnimation", &AddAnimation)
        .Method("ClearTrack", &ClearTrack)
        .Method("GetCurrent", &GetCurrent)
        .Method("OnStart", &Listen<&AnimationState::onStart>)
        .Method("OnEnd", &Listen<&AnimationState::onEnd>)
        .Method("OnComplete", &Listen<&AnimationState::onComplete>)
        .Method("OnEvent", &OnEvent)
        .Field("alpha", &Alpha, &SetAlpha)
        .Field("timeScale", &TimeScale, &SetTimeScale);
  }
};

void GetClipPlayer(ScriptCall& c) { c.PushObject(OwnerAt(c, 1)->GetComponent<Animation>(), "Animation"); }

// A nil name plays the default clip, giving false without a log when none is set; an unknown name
// gives false and logs an error.
void PlayClip(ScriptCall& c) {
  auto* a = c.CheckObject<Animation>(1, "Animation");
  c.PushBoolean(c.IsNil(2) ? a->Play() : a->Play(c.Text(2)));
}

void StopClip(ScriptCall& c) { c.CheckObject<Animation>(1, "Animation")->Stop(); }

}  // namespace

void RegisterAnimationBindings() {
  BindingRegistry::Register("animation", 1, [](BindingModule& m) {
    SkeletonBindings<SkeletonAnimation>::Register(m);
    SkeletonBindings<SkeletonGraphic>::Register(m);
    m.Class<Animation>("Animation")
        .Function("Get", &GetClipPlayer)
        .Method("Play", &PlayClip)
        .Method("Stop", &StopClip)
        .Field<&Animation::isPlaying>("isPlaying");
  });
}

}  // namespace vexora
