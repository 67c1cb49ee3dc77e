#pragma once
// Frame sprites for the animation tests: one texture, cut into named
// sprites, all kept alive by the fixture.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "vexora/assets/AssetBundle.h"
#include "vexora/assets/AssetBundleBuilder.h"
#include "vexora/assets/Sprite.h"
#include "vexora/assets/Texture2D.h"
#include "vexora/render/Resources.h"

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

// While it lives, the built-in resource folder holds one strip texture at
// resources/<path> cut into `count` 10 x 10 sprites "<prefix>0", ...
class ResourceStrip {
 public:
  ResourceStrip(const std::string& path, const std::string& prefix, int count) {
    Texture2D strip(10 * count, 10, prefix);
    std::vector<AssetBundleBuilder::SpriteSlice> slices;
    for (int i = 0; i < count; ++i) slices.push_back({prefix + std::to_string(i), Rect(i * 10.0f, 0, 10, 10)});
    AssetBundleBuilder b("resources");
    EXPECT_TRUE(b.AddTexture("resources/" + path, prefix, strip.EncodeToPNG(), slices)) << b.error();
    std::string error;
    auto bytes = b.Build(&error);
    EXPECT_TRUE(bytes) << error;
    if (bytes) Resources::SetBundle(AssetBundle::LoadFromMemory(*bytes, &error));
  }
  ~ResourceStrip() { Resources::SetBundle(nullptr); }
  ResourceStrip(const ResourceStrip&) = delete;
  ResourceStrip& operator=(const ResourceStrip&) = delete;
};

// The name of a shown sprite, "none" when nothing is shown.
inline std::string Shown(const Sprite* s) { return s ? s->name() : "none"; }

}  // namespace vexora::test
