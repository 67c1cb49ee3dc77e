#pragma once
// Frame sprites for the animation tests: one texture, cut into named
// sprites, all kept alive by the fixture.

#include <memory>
#include <string>
#include <vector>

#include "vexora/assets/Sprite.h"
#include "vexora/assets/Texture2D.h"

namespace vexora::test {

class SpriteFrames {
 public:
  // `count` sprites of w x h pixels named "<prefix>0", "<prefix>1", ...
  SpriteFrames(int count, int w = 40, int h = 60, const std::string& prefix = "f")
      : texture_(std::make_unique<Texture2D>(w, h, prefix + "tex")) {
    for (int i = 0; i < count; ++i) {
      owned_.push_back(Sprite::Create(texture_.get(), Rect(0, 0, static_cast<float>(w), static_cast<float>(h)),
                                      Vector2(0.5f, 0.5f), 100.0f, prefix + std::to_string(i)));
      sprites.push_back(owned_.back().get());
    }
  }
  Sprite* operator[](int i) const { return sprites[static_cast<std::size_t>(i)]; }
  Texture2D* texture() const { return texture_.get(); }

  std::vector<Sprite*> sprites;

 private:
  std::unique_ptr<Texture2D> texture_;
  std::vector<std::unique_ptr<Sprite>> owned_;
};

// The name of a shown sprite, "none" when nothing is shown.
inline std::string Shown(const Sprite* s) { return s ? s->name() : "none"; }

}  // namespace vexora::test
