#pragma once
// The standard click feedback of a button: the shared click sound, a
// 0.05-second scale punch during which the button is disabled (so a second
// click within it is lost), and, when the punch ends, the objects of `dic`
// switched to their states.
//
// On creation it takes the Button on its object (adding one), records the
// local scale, and makes sure the shared source exists: a scene object
// "ClickSoundObj" with an AudioSource (play on awake and loop off) whose
// clip is this component's clickSound. The source lives as long as that
// object; a component created while it lives reuses it, and sets its own
// clickSound as the clip at each of its clicks. A click that finds the
// source gone (its scene was unloaded) makes a new one first.

#include <string>
#include <vector>

#include "vexora/core/Behaviour.h"
#include "vexora/core/Ref.h"
#include "vexora/core/Vector3.h"

namespace vexora {

class AudioClip;
class AudioSource;
class Button;
class GameObject;

class BtnClickEvent : public Behaviour {
 public:
  // One object and the active state it gets after each click.
  struct Entry {
    Ref<GameObject> key;
    bool value = false;
  };
  std::vector<Entry> dic;
  // May be absent: the click is then silent.
  Ref<AudioClip> clickSound;
  // The source all click components share.
  static Ref<AudioSource> audio;

  // The clip by resource path (see Resources), as scenes store it; "" for none.
  const std::string& clickSoundPath() const { return click_sound_path_; }
  void SetClickSoundPath(std::string path);

  Button* button() const;
  Vector3 oldScale() const { return old_scale_; }

  void Awake() override;

 private:
  void OnClick();
  static AudioSource* SharedSource(AudioClip* clip);

  Ref<Button> button_;
  Vector3 old_scale_;
  std::string click_sound_path_;
};

}  // namespace vexora
