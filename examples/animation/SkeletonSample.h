#pragma once
// The motion sample scene: a figure that walks (a loop) and, queued behind
// two steps of walking, attacks once, then walks on; a button that punches
// its scale and plays a click when pressed; an icon floating up and down.
// Its sprites are flat-coloured textures made here, so the scene needs no
// image files; the click is a WAV file. A camera of size 1.2 over a
// 320 x 240 target gives 100 pixels per unit, one target pixel per skeleton
// pixel; the interface is an overlay canvas in screen pixels.
//
//   Engine engine(options);                  // a manual clock for frames
//   auto frame = FrameRenderer::CreateOffscreen(320, 240);
//   FrameRenderer::Attach(frame.get());      // before Create: the canvas fits the screen
//   CanvasDrawing::AddTo(*frame);            // the interface
//   auto sample = SkeletonSample::Create(skeleton_json, click_wav, &error);
//   clock.Advance(1.0 / 30); engine.Tick(); frame->SaveSnapshot("f0.png");
//
// The button reacts to Input (install a source for it to be pressed).

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "vexora/animation/SkeletonAnimation.h"
#include "vexora/assets/Sprite.h"
#include "vexora/assets/Texture2D.h"
#include "vexora/audio/AudioClip.h"

namespace vexora {

class AudioSource;
class Button;
class RectTransform;

class SkeletonSample {
 public:
  // Where the icon floats: this far up from its rest and back, per cycle.
  static constexpr float kFloatHeight = 12.0f;
  static constexpr float kFloatSeconds = 0.8f;  // one way
  // The button's punch: its scale goes out by this much and settles back.
  static constexpr float kPunch = 0.25f;
  static constexpr float kPunchSeconds = 0.35f;

  // Absent with the reason in *error when the skeleton or the click file
  // cannot be read or parsed.
  static std::unique_ptr<SkeletonSample> Create(const std::filesystem::path& skeleton_json,
                                                const std::filesystem::path& click_wav, std::string* error);

  SkeletonAnimation* figure() const { return figure_; }
  Button* button() const { return button_; }
  AudioSource* clickSound() const { return click_sound_; }
  RectTransform* icon() const { return icon_; }
  // Events heard so far ("step", "hit"), in order.
  const std::vector<std::string>& events() const { return events_; }

 private:
  SkeletonSample() = default;
  void BuildInterface();
  void OnClick();

  std::vector<std::unique_ptr<Texture2D>> textures_;
  std::vector<std::pair<std::string, std::unique_ptr<Sprite>>> sprites_;
  std::unique_ptr<AudioClip> click_;
  SkeletonAnimation* figure_ = nullptr;
  Button* button_ = nullptr;
  AudioSource* click_sound_ = nullptr;
  RectTransform* icon_ = nullptr;
  std::vector<std::string> events_;
};

}  // namespace vexora
