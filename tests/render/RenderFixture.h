#pragma once
// Small textures for drawing tests, made in code so that every pixel of a
// golden image can be reasoned about.

#include <memory>

#include "vexora/assets/Sprite.h"
#include "vexora/assets/Texture2D.h"

namespace vexora::test {

// Quadrants (bottom-left red, bottom-right green, top-left blue, top-right
// white) so that a flip or a rotation shows.
inline std::unique_ptr<Texture2D> QuadrantTexture(int size = 16) {
  auto t = std::make_unique<Texture2D>(size, size, "quadrants");
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const bool right = x >= size / 2, top = y >= size / 2;
      Color32 c = !top ? (right ? Color32(0, 200, 0, 255) : Color32(220, 0, 0, 255))
                       : (right ? Color32(255, 255, 255, 255) : Color32(0, 0, 230, 255));
      t->SetPixel32(x, y, c);
    }
  t->Apply();
  return t;
}

// A framed panel: a 4-pixel yellow border around a dark blue middle, with a
// magenta pixel in each corner.
inline std::unique_ptr<Texture2D> PanelTexture() {
  auto t = std::make_unique<Texture2D>(16, 16, "panel");
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const bool edge = x < 4 || y < 4 || x >= 12 || y >= 12;
      t->SetPixel32(x, y, edge ? Color32(250, 210, 0, 255) : Color32(20, 30, 120, 255));
    }
  for (auto [x, y] : {std::pair{0, 0}, {15, 0}, {0, 15}, {15, 15}}) t->SetPixel32(x, y, Color32(255, 0, 255, 255));
  t->Apply();
  return t;
}

// One pixel of one colour.
inline std::unique_ptr<Texture2D> PixelTexture(Color32 colour, const char* name = "pixel") {
  auto t = std::make_unique<Texture2D>(1, 1, name);
  t->SetPixel32(0, 0, colour);
  t->Apply();
  return t;
}

inline std::unique_ptr<Sprite> WholeSprite(Texture2D& t, float ppu = 100.0f) {
  return Sprite::Create(&t, Rect(0, 0, static_cast<float>(t.width()), static_cast<float>(t.height())),
                        Vector2(0.5f, 0.5f), ppu, t.name());
}

}  // namespace vexora::test
