#pragma once
// The skeleton sample scene: a figure that walks (a loop) and, queued
// behind two steps of walking, attacks once, then walks on. Its sprites are
// flat-coloured textures made here, so the scene needs no image files. A
// camera of size 1.2 over the target gives 100 pixels per unit, one
// target pixel per skeleton pixel.
//
//   Engine engine(options);                  // a manual clock for frames
//   auto frame = FrameRenderer::CreateOffscreen(320, 240);
//   FrameRenderer::Attach(frame.get());
//   auto sample = SkeletonSample::Create(path_to("hero.skeleton.json"), &error);
//   clock.Advance(1.0 / 30); engine.Tick(); frame->SaveSnapshot("f0.png");

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "vexora/animation/SkeletonAnimation.h"
#include "vexora/assets/Sprite.h"
#include "vexora/assets/Texture2D.h"

namespace vexora {

class SkeletonSample {
 public:
  // Absent with the reason in *error when the skeleton file cannot be read
  // or parsed.
  static std::unique_ptr<SkeletonSample> Create(const std::filesystem::path& skeleton_json, std::string* error);

  SkeletonAnimation* figure() const { return figure_; }
  // Events heard so far ("step", "hit"), in order.
  const std::vector<std::string>& events() const { return events_; }

 private:
  SkeletonSample() = default;
  std::vector<std::unique_ptr<Texture2D>> textures_;
  std::vector<std::pair<std::string, std::unique_ptr<Sprite>>> sprites_;
  SkeletonAnimation* figure_ = nullptr;
  std::vector<std::string> events_;
};

}  // namespace vexora
