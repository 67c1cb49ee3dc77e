/*
 * Builds a scene around one skeletal figure read from a JSON file. Create parses the file before
 * it makes any GameObject, then makes a texture and a sprite for each listed part, a camera and
 * the figure. The sample owns the textures, the sprites and the list of heard events. The figure's
 * callbacks reach these through a raw pointer, so the sample must outlive any call to them.
 */
#include "SkeletonSample.h"

#include <fstream>
#include <sstream>

#include "vexora/core/GameObject.h"
#include "vexora/core/Transform.h"
#include "vexora/render/Camera.h"

namespace vexora {

namespace {

// A texture of one colour with a darker one-pixel rim, so the limbs read.
std::unique_ptr<Texture2D> PartTexture(Color32 c, const char* name) {
  auto t = std::make_unique<Texture2D>(8, 8, name);
  // Each channel is halved, so a torso of (40, 110, 200) gets a rim of (20, 55, 100).
  const Color32 rim(static_cast<std::uint8_t>(c.r / 2), static_cast<std::uint8_t>(c.g / 2),
                    static_cast<std::uint8_t>(c.b / 2), 255);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) t->SetPixel32(x, y, (x == 0 || y == 0 || x == 7 || y == 7) ? rim : c);
  t->Apply();
  return t;
}

}  // namespace

std::unique_ptr<SkeletonSample> SkeletonSample::Create(const std::filesystem::path& skeleton_json, std::string* error) {
  std::ifstream in(skeleton_json, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot read " + skeleton_json.string();
    return nullptr;
  }
  std::ostringstream text;
  text << in.rdbuf();
  std::shared_ptr<const SkeletonData> data = SkeletonData::Parse(text.str(), "hero", error);
  if (!data) return nullptr;

  // The constructor is private, so make_unique cannot call it, but this member function can.
  auto sample = std::unique_ptr<SkeletonSample>(new SkeletonSample());
  const struct {
    const char* path;
    Color32 colour;
  } parts[] = {{"hero/torso", Color32(40, 110, 200, 255)}, {"hero/head", Color32(240, 200, 160, 255)},
               {"hero/arm", Color32(240, 200, 160, 255)},  {"hero/leg", Color32(60, 60, 80, 255)},
               {"hero/sword", Color32(220, 220, 235, 255)}};
  for (const auto& p : parts) {
    sample->textures_.push_back(PartTexture(p.colour, p.path));
    // The sprite is made from this address, which stays valid as textures_ grows because only the
    // unique_ptrs move.
    Texture2D& t = *sample->textures_.back();
    sample->sprites_.emplace_back(p.path, Sprite::Create(&t, Rect(0, 0, 8, 8)));
  }

  GameObject* cam = GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  cam->transform()->SetPosition(Vector3(0, 0, -10));
  auto* camera = cam->AddComponent<Camera>();
  camera->SetOrthographicSize(1.2f);
  camera->SetBackgroundColor(Color(0.82f, 0.88f, 0.8f));

  GameObject* hero = GameObject::Create("Hero");
  // With 100 pixels per unit, a 240-pixel view spans y from -1.2 to 1.2, so this root sits 20
  // pixels above the bottom edge.
  hero->transform()->SetPosition(Vector3(0, -1.0f, 0));
  SkeletonAnimation* figure = hero->AddComponent<SkeletonAnimation>();
  SkeletonSample* raw = sample.get();
  figure->SetSpriteResolver([raw](const std::string& path) -> Sprite* {
    for (auto& [name, sprite] : raw->sprites_)
      if (name == path) return sprite.get();
    // A path that is not in the parts table gives null.
    return nullptr;
  });
  figure->SetSkeletonData(std::move(data));
  figure->stateData()->defaultMix = 0.1f;
  AnimationState* state = figure->state();
  state->onEvent = [raw](TrackEntry&, const SkeletonEvent& e) { raw->events_.push_back(e.data->name); };
  state->SetAnimation(0, "walk", true);
  // Two steps of walking, then the attack, then walking again.
  state->AddAnimation(0, "attack", false, 1.0f);
  state->AddAnimation(0, "walk", true, 0);
  sample->figure_ = figure;
  return sample;
}

}  // namespace vexora
