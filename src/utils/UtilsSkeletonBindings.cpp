// UtilsExtend's skeletal-animation helpers for the scripts (module
// "utils"). The play helpers take a SkeletonAnimation or a SkeletonGraphic
// and return a TrackEntry handle (nil when nothing plays); a handle reads
// as gone once its entry was disposed or its skeleton destroyed, and the
// hooks on a gone handle do nothing.
//
//   Play(g, name [, endCall(entry)] [, playIndex]), PlayDelay(same)
//   PlayImmediate(g, name [, playIndex]), PlayImmediateLoop, PlayLoop, PlayLoopDelay
//   OnComplete(entry, action), OnStart, OnInterrupt, OnEnd, OnDispose
//   AnimationName(skeletonGraphic [, index]) -> text
//   DoFade(g, endVal, duration) -> Tween
//   AddClipsEvent(clip, funcName [, percent]) -> time of the new event, or nil
//   GetParticleSystemPlayLongMills(obj) -> milliseconds
//   entry.name, entry.trackIndex, entry.alive

#include <memory>
#include <string>

#include "utils/detail/ScriptArgs.h"
#include "vexora/core/ScriptValue.h"
#include "vexora/animation/AnimationClip.h"
#include "vexora/animation/AnimationState.h"
#include "vexora/animation/SkeletonAnimation.h"
#include "vexora/animation/SkeletonGraphic.h"
#include "vexora/core/Ref.h"
#include "vexora/utils/UtilsExtendSkeleton.h"

namespace vexora::detail {
namespace {

// A script's hold on a track entry, cleared when the entry is disposed.
struct ScriptTrackEntry {
  Ref<Component> owner;
  AnimationState* state = nullptr;
  TrackEntry* entry = nullptr;

  TrackEntry* Live() const {
    if (!entry || !owner) return nullptr;
    AnimationState* now = nullptr;
    if (auto* a = dynamic_cast<SkeletonAnimation*>(owner.get())) now = a->state();
    if (auto* g = dynamic_cast<SkeletonGraphic*>(owner.get())) now = g->state();
    return now == state ? entry : nullptr;
  }
};
using EntryRef = std::shared_ptr<ScriptTrackEntry>;

void PushEntry(ScriptCall& c, Component& owner, AnimationState* state, TrackEntry* entry) {
  if (!entry) return c.PushNil();
  auto handle = std::make_shared<ScriptTrackEntry>();
  handle->owner = &owner;
  handle->state = state;
  handle->entry = entry;
  std::weak_ptr<ScriptTrackEntry> weak = handle;
  entry->disposeEvent.Add([weak](TrackEntry&) {
    if (auto h = weak.lock()) h->entry = nullptr;
  });
  ScriptValueOf<EntryRef>::Push(c, handle);
}

// The skeleton at `index`: either component, or a scene object carrying one.
struct SkeletonArg {
  SkeletonAnimation* world = nullptr;
  SkeletonGraphic* ui = nullptr;
};
SkeletonArg SkeletonAt(ScriptCall& c, int index) {
  Object* o = c.ObjectAt(index);
  SkeletonArg s{dynamic_cast<SkeletonAnimation*>(o), dynamic_cast<SkeletonGraphic*>(o)};
  if (!s.world && !s.ui) {
    if (GameObject* go = OwnerOf(o)) {
      s.world = go->GetComponent<SkeletonAnimation>();
      if (!s.world) s.ui = go->GetComponent<SkeletonGraphic>();
    }
  }
  if (!s.world && !s.ui) c.Fail(index, "SkeletonAnimation or SkeletonGraphic");
  return s;
}

UtilsExtend::EndCall EndCallAt(ScriptCall& c, int index) {
  ScriptFunctionRef f = c.Function(index, "UtilsExtend.Play endCall");
  if (!f) return {};
  return [f](TrackEntry& e) {
    f.Call([&e](ScriptCall& args) {
      args.PushText(e.animation().name);
      args.PushInteger(e.trackIndex());
    });
  };
}

// Calls Mode on the skeleton at argument 1 (either kind) with the name at 2;
// WithEnd: the end callback at 3 and the track at 4, else the track at 3.
template <bool WithEnd, TrackEntry* (*World)(SkeletonAnimation&, std::string_view, UtilsExtend::EndCall, int),
          TrackEntry* (*Ui)(SkeletonGraphic&, std::string_view, UtilsExtend::EndCall, int)>
void PlayWith(ScriptCall& c) {
  const std::string name(c.Text(2));
  const int track_at = WithEnd ? 4 : 3;
  const int track = c.IsNil(track_at) ? 0 : c.Int32(track_at);
  UtilsExtend::EndCall end = WithEnd ? EndCallAt(c, 3) : UtilsExtend::EndCall();
  const SkeletonArg s = SkeletonAt(c, 1);
  if (s.world) return PushEntry(c, *s.world, s.world->state(), World(*s.world, name, end, track));
  PushEntry(c, *s.ui, s.ui->state(), Ui(*s.ui, name, end, track));
}

// The forms without an end callback, in the shape PlayWith takes.
template <class G, TrackEntry* (*F)(G&, std::string_view, int)>
TrackEntry* NoEnd(G& g, std::string_view name, UtilsExtend::EndCall, int track) {
  return F(g, name, track);
}
template <class G, TrackEntry* (*F)(G&, std::string_view, UtilsExtend::EndCall, int)>
TrackEntry* Direct(G& g, std::string_view name, UtilsExtend::EndCall end, int track) {
  return F(g, name, std::move(end), track);
}
using SA = SkeletonAnimation;
using SG = SkeletonGraphic;

template <void (*Hook)(TrackEntry*, std::function<void()>)>
void HookOn(ScriptCall& c) {
  const EntryRef handle = ScriptValueOf<EntryRef>::Get(c, 1);
  Hook(handle->Live(), ActionAt(c, 2, "UtilsExtend track hook"));
}

void AnimationName(ScriptCall& c) {
  c.PushText(UtilsExtend::AnimationName(TypedAt<SkeletonGraphic>(c, 1, "SkeletonGraphic"), c.IsNil(2) ? 0 : c.Int32(2)));
}
void DoFade(ScriptCall& c) {
  const float end = static_cast<float>(c.Number(2)), duration = static_cast<float>(c.Number(3));
  const SkeletonArg s = SkeletonAt(c, 1);
  PushTween(c, s.world ? UtilsExtend::DoFade(*s.world, end, duration) : UtilsExtend::DoFade(*s.ui, end, duration));
}
void AddClipsEvent(ScriptCall& c) {
  AnimationClip& clip = TypedAt<AnimationClip>(c, 1, "AnimationClip");
  const auto added = UtilsExtend::AddClipsEvent(clip, c.IsNil(2) ? std::string_view() : c.Text(2),
                                                c.IsNil(3) ? 0.5f : static_cast<float>(c.Number(3)));
  if (added)
    c.PushNumber(added->time);
  else
    c.PushNil();
}
void GetParticleSystemPlayLongMills(ScriptCall& c) {
  c.PushInteger(UtilsExtend::GetParticleSystemPlayLongMills(TransformAt(c, 1)));
}

void EntryName(ScriptCall& c) {
  TrackEntry* e = ScriptValueOf<EntryRef>::Get(c, 1)->Live();
  if (e)
    c.PushText(e->animation().name);
  else
    c.PushNil();
}
void EntryTrack(ScriptCall& c) {
  TrackEntry* e = ScriptValueOf<EntryRef>::Get(c, 1)->Live();
  if (e)
    c.PushInteger(e->trackIndex());
  else
    c.PushNil();
}
void EntryAlive(ScriptCall& c) { c.PushBoolean(ScriptValueOf<EntryRef>::Get(c, 1)->Live() != nullptr); }

}  // namespace

void DeclareUtilsSkeletonBindings(BindingModule& module) {
  module.Class("UtilsExtend")
      .Function("Play", &PlayWith<true, &Direct<SA, &UtilsExtend::Play>, &Direct<SG, &UtilsExtend::Play>>)
      .Function("PlayDelay",
                &PlayWith<true, &Direct<SA, &UtilsExtend::PlayDelay>, &Direct<SG, &UtilsExtend::PlayDelay>>)
      .Function("PlayImmediate",
                &PlayWith<false, &NoEnd<SA, &UtilsExtend::PlayImmediate>, &NoEnd<SG, &UtilsExtend::PlayImmediate>>)
      .Function("PlayImmediateLoop", &PlayWith<false, &NoEnd<SA, &UtilsExtend::PlayImmediateLoop>,
                                               &NoEnd<SG, &UtilsExtend::PlayImmediateLoop>>)
      .Function("PlayLoop", &PlayWith<false, &NoEnd<SA, &UtilsExtend::PlayLoop>, &NoEnd<SG, &UtilsExtend::PlayLoop>>)
      .Function("PlayLoopDelay",
                &PlayWith<false, &NoEnd<SA, &UtilsExtend::PlayLoopDelay>, &NoEnd<SG, &UtilsExtend::PlayLoopDelay>>)
      .Function("OnComplete", &HookOn<&UtilsExtend::OnComplete>)
      .Function("OnStart", &HookOn<&UtilsExtend::OnStart>)
      .Function("OnInterrupt", &HookOn<&UtilsExtend::OnInterrupt>)
      .Function("OnEnd", &HookOn<&UtilsExtend::OnEnd>)
      .Function("OnDispose", &HookOn<&UtilsExtend::OnDispose>)
      .Function("AnimationName", &AnimationName)
      .Function("DoFade", &DoFade)
      .Function("AddClipsEvent", &AddClipsEvent)
      .Function("GetParticleSystemPlayLongMills", &GetParticleSystemPlayLongMills);
  module.Class<ScriptTrackEntry>("TrackEntry")
      .Field("name", &EntryName)
      .Field("trackIndex", &EntryTrack)
      .Field("alive", &EntryAlive);
}

}  // namespace vexora::detail
