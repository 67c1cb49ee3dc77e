#pragma once
// Plays animation clips on its object. While a clip plays, its time
// advances by the engine's scaled frame time (times `speed`) in Update, and
// each event whose time is passed is sent to the object with
// GameObject::SendMessage(functionName, stringParameter): the receiving
// component's registered type must declare the method. Events in
// [0, t] fire on the first step after Play, then in (last, t]; a looping
// clip fires each lap's events before wrapping; a clip played once stops
// at its end after firing the events there. A handler may Play or Stop:
// the rest of that step's events are then dropped.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vexora/animation/AnimationClip.h"
#include "vexora/core/Behaviour.h"
#include "vexora/core/Ref.h"

namespace vexora {

class Animation : public Behaviour {
 public:
  // The clip played by Play() and on start when playAutomatically.
  AnimationClip* clip() const { return clip_.get(); }
  void SetClip(AnimationClip* clip);
  // The resource path the clip came from ("" when set directly); templates
  // and clones carry it.
  const std::string& clipPath() const { return clip_path_; }
  // False (logged) when no clip is at the path; "" clears the clip.
  bool SetClipPath(std::string path);
  bool playAutomatically = true;
  float speed = 1;

  // Adds (or replaces) a clip under a name (the clip's own name when "").
  void AddClip(AnimationClip* clip, std::string name = {});
  AnimationClip* GetClip(std::string_view name) const;
  int clipCount() const { return static_cast<int>(clips_.size()); }

  // False (logged) when no clip has the name.
  bool Play(std::string_view name);
  bool Play();
  void Stop();
  bool isPlaying() const { return playing_.get() != nullptr; }
  bool IsPlaying(std::string_view name) const;
  // Seconds into the playing clip.
  float time() const { return time_; }

  void Start() override;
  void Update() override;
  // Advances by `seconds` as Update does (for tools stepping a clip).
  void Step(float seconds);

 private:
  void Begin(AnimationClip* clip);
  void FireBetween(const AnimationClip& clip, float from, float to, bool inclusive, unsigned generation);

  Ref<AnimationClip> clip_;
  std::string clip_path_;
  std::vector<std::pair<std::string, Ref<AnimationClip>>> clips_;
  Ref<AnimationClip> playing_;
  float time_ = 0;
  bool fresh_ = false;         // no step since Play
  unsigned generation_ = 0;    // bumped by Play and Stop
};

}  // namespace vexora
