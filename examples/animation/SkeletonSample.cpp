#include "SkeletonSample.h"

#include <fstream>
#include <sstream>

#include "vexora/audio/AudioSource.h"
#include "vexora/core/GameObject.h"
#include "vexora/core/Transform.h"
#include "vexora/render/Camera.h"
#include "vexora/tween/TransformTweens.h"
#include "vexora/tween/TweenManager.h"
#include "vexora/ui/Button.h"
#include "vexora/ui/Canvas.h"
#include "vexora/ui/EventSystem.h"
#include "vexora/ui/GraphicRaycaster.h"
#include "vexora/ui/Image.h"
#include "vexora/ui/RectTransform.h"

namespace vexora {

namespace {

// A texture of one colour with a darker one-pixel rim, so the limbs read.
std::unique_ptr<Texture2D> PartTexture(Color32 c, const char* name) {
  auto t = std::make_unique<Texture2D>(8, 8, name);
  const Color32 rim(static_cast<std::uint8_t>(c.r / 2), static_cast<std::uint8_t>(c.g / 2),
                    static_cast<std::uint8_t>(c.b / 2), 255);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) t->SetPixel32(x, y, (x == 0 || y == 0 || x == 7 || y == 7) ? rim : c);
  t->Apply();
  return t;
}

bool ReadFile(const std::filesystem::path& path, std::string* bytes, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot read " + path.string();
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  *bytes = std::move(text).str();
  return true;
}

// A rectangle of the canvas anchored at its bottom-left corner.
RectTransform* AddRect(const char* name, Transform* parent, Vector2 pos, Vector2 size) {
  GameObject* go = GameObject::Create(name, parent);
  auto* rt = go->AddComponent<RectTransform>();
  rt->SetAnchorMin({0, 0});
  rt->SetAnchorMax({0, 0});
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(pos);
  return rt;
}

}  // namespace

std::unique_ptr<SkeletonSample> SkeletonSample::Create(const std::filesystem::path& skeleton_json,
                                                       const std::filesystem::path& click_wav, std::string* error) {
  std::string text;
  if (!ReadFile(skeleton_json, &text, error)) return nullptr;
  std::shared_ptr<const SkeletonData> data = SkeletonData::Parse(text, "hero", error);
  if (!data) return nullptr;
  std::string wav;
  if (!ReadFile(click_wav, &wav, error)) return nullptr;
  std::unique_ptr<AudioClip> click = AudioClip::Decode(
      std::span(reinterpret_cast<const std::uint8_t*>(wav.data()), wav.size()), "click", error);
  if (!click) return nullptr;

  auto sample = std::unique_ptr<SkeletonSample>(new SkeletonSample());
  sample->click_ = std::move(click);
  const struct {
    const char* path;
    Color32 colour;
  } parts[] = {{"hero/torso", Color32(40, 110, 200, 255)}, {"hero/head", Color32(240, 200, 160, 255)},
               {"hero/arm", Color32(240, 200, 160, 255)},  {"hero/leg", Color32(60, 60, 80, 255)},
               {"hero/sword", Color32(220, 220, 235, 255)}};
  for (const auto& p : parts) {
    sample->textures_.push_back(PartTexture(p.colour, p.path));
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
  hero->transform()->SetPosition(Vector3(0, -1.0f, 0));
  SkeletonAnimation* figure = hero->AddComponent<SkeletonAnimation>();
  SkeletonSample* raw = sample.get();
  figure->SetSpriteResolver([raw](const std::string& path) -> Sprite* {
    for (auto& [name, sprite] : raw->sprites_)
      if (name == path) return sprite.get();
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
  sample->BuildInterface();
  return sample;
}

void SkeletonSample::BuildInterface() {
  GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  GameObject* root = GameObject::Create("Canvas");
  root->AddComponent<RectTransform>();
  root->AddComponent<Canvas>();
  root->AddComponent<GraphicRaycaster>();

  textures_.push_back(PartTexture(Color32(230, 140, 40, 255), "ui/button"));
  sprites_.emplace_back("ui/button", Sprite::Create(textures_.back().get(), Rect(0, 0, 8, 8)));
  RectTransform* rt = AddRect("AttackButton", root->transform(), {270, 36}, {64, 40});
  rt->gameObject()->AddComponent<Image>()->SetSprite(sprites_.back().second.get());
  button_ = rt->gameObject()->AddComponent<Button>();
  click_sound_ = rt->gameObject()->AddComponent<AudioSource>();
  click_sound_->SetPlayOnAwake(false);
  click_sound_->SetClip(click_.get());
  button_->onClick().AddListener([this] { OnClick(); });

  textures_.push_back(PartTexture(Color32(250, 210, 60, 255), "ui/icon"));
  sprites_.emplace_back("ui/icon", Sprite::Create(textures_.back().get(), Rect(0, 0, 8, 8)));
  icon_ = AddRect("Coin", root->transform(), {36, 196}, {24, 24});
  icon_->gameObject()->AddComponent<Image>()->SetSprite(sprites_.back().second.get());
  TransformTweens::LocalMoveY(icon_, icon_->localPosition().y + kFloatHeight, kFloatSeconds)
      .SetEase(Ease::InOutSine)
      .SetLoops(-1, LoopType::Yoyo);
}

void SkeletonSample::OnClick() {
  // A second press restarts the punch from the resting scale, not from
  // wherever the first one had swung to.
  TweenManager::Kill(button_->transform(), true);
  TransformTweens::PunchScale(button_->transform(), Vector3(kPunch, kPunch, 0), kPunchSeconds, 10, 0.5f);
  click_sound_->Play();
}

}  // namespace vexora
