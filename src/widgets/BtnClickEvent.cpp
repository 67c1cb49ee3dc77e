/*
 * Makes a button answer a click with a sound and a short punch of its scale, then switches a list
 * of objects on or off. Awake finds or adds the Button and hooks OnClick to it; OnClick disables
 * the button, and the tween's completion restores it and applies dic.
 */
#include "vexora/widgets/BtnClickEvent.h"

#include "vexora/audio/AudioClip.h"
#include "vexora/audio/AudioSource.h"
#include "vexora/core/GameObject.h"
#include "vexora/core/Logger.h"
#include "vexora/render/Resources.h"
#include "vexora/tween/TransformTweens.h"
#include "vexora/ui/Button.h"

namespace vexora {

Ref<AudioSource> BtnClickEvent::audio;

// One source serves every instance. The clip matters only when the source is created here, so
// OnClick sets its own clip again before playing.
AudioSource* BtnClickEvent::SharedSource(AudioClip* clip) {
  if (AudioSource* a = audio.get()) return a;
  GameObject* go = GameObject::Create("ClickSoundObj");
  auto* source = go->AddComponent<AudioSource>();
  source->SetPlayOnAwake(false);
  source->SetLoop(false);
  source->SetClip(clip);
  audio = source;
  return source;
}

Button* BtnClickEvent::button() const { return button_.get(); }

// The path is kept even when loading fails; clickSound is then null and clicks are silent.
void BtnClickEvent::SetClickSoundPath(std::string path) {
  AudioClip* clip = path.empty() ? nullptr : Resources::Load<AudioClip>(path);
  if (!clip && !path.empty()) Logger::Error("click sound '" + path + "' of '" + gameObject()->name() + "' not found");
  clickSound = clip;
  click_sound_path_ = std::move(path);
}

void BtnClickEvent::Awake() {
  Button* b = GetComponent<Button>();
  if (!b) b = gameObject()->AddComponent<Button>();
  button_ = b;
  old_scale_ = transform()->localScale();
  SharedSource(clickSound.get());
  Ref<BtnClickEvent> self(this);
  b->onClick().AddListener([self] {
    if (BtnClickEvent* c = self.get()) c->OnClick();
  });
}

void BtnClickEvent::OnClick() {
  Button* b = button_.get();
  if (!b) return;
  b->SetEnabled(false);
  if (AudioClip* clip = clickSound.get()) {
    AudioSource* source = SharedSource(clip);
    source->SetClip(clip);
    source->Play();
  }
  Ref<BtnClickEvent> self(this);
  // self is a Ref because the component may be destroyed before the tween completes.
  TransformTweens::PunchScale(b->transform(), Vector3(0.1f, 0.1f, 0.1f), 0.05f, 10, 1.0f).OnComplete([self] {
    BtnClickEvent* c = self.get();
    if (!c) return;
    if (Button* button = c->button_.get()) {
      button->transform()->SetLocalScale(c->old_scale_);
      button->SetEnabled(true);
    }
    for (const Entry& e : c->dic)
      if (GameObject* go = e.key.get()) go->SetActive(e.value);
  });
}

}  // namespace vexora
