// Whole frames of world objects through the cameras, checked against
// hand-checked golden images and a few pixels worked out by hand.

#include <gtest/gtest.h>

#include "Golden.h"
#include "RenderFixture.h"
#include "vexora/core/GameObject.h"
#include "vexora/render/Camera.h"
#include "vexora/render/FrameRenderer.h"
#include "vexora/render/MeshRenderer.h"
#include "vexora/render/ParticleSystem.h"
#include "vexora/render/RenderContext.h"
#include "vexora/render/Screen.h"
#include "vexora/render/SortingLayer.h"
#include "vexora/render/SpriteRenderer.h"
#include "vexora_test/EngineFixture.h"

namespace vexora {
namespace {

class SceneDrawing : public test::EngineFixture {
 protected:
  SceneDrawing() {
    frame_ = FrameRenderer::CreateOffscreen(128, 96);
    FrameRenderer::Attach(frame_.get());
    quadrants_ = test::QuadrantTexture();
    // 4 pixels per unit: the 16-pixel sprite is 4 units, 64 target pixels
    // under a camera of size 3 (96 pixels for 6 units: 16 pixels per unit).
    sprite_ = test::WholeSprite(*quadrants_, 4);
  }
  ~SceneDrawing() override {
    FrameRenderer::Attach(nullptr);
    Screen::SetResolution(Screen::kDefaultWidth, Screen::kDefaultHeight);
    SortingLayer::Reset();
  }

  Camera* MakeCamera(float size = 3) {
    GameObject* go = GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    go->transform()->SetPosition(Vector3(0, 0, -10));
    auto* cam = go->AddComponent<Camera>();
    cam->SetOrthographicSize(size);
    cam->SetBackgroundColor(Color(0.15f, 0.2f, 0.3f));
    return cam;
  }
  SpriteRenderer* MakeSprite(const Vector3& at, Sprite* sprite = nullptr) {
    GameObject* go = GameObject::Create("Sprite");
    go->transform()->SetPosition(at);
    auto* r = go->AddComponent<SpriteRenderer>();
    r->SetSprite(sprite ? sprite : sprite_.get());
    return r;
  }
  Color32 Pixel(int x, int y) { return frame_->Snapshot()->GetPixel32(x, y); }

  std::unique_ptr<FrameRenderer> frame_;
  std::unique_ptr<Texture2D> quadrants_;
  std::unique_ptr<Sprite> sprite_;
};

const Color32 kRed(220, 0, 0, 255), kBlue(0, 0, 230, 255);

TEST_F(SceneDrawing, SpriteRotatedAndFlippedGolden) {
  MakeCamera();
  // Left: turned 30 degrees counter-clockwise and mirrored left-right.
  SpriteRenderer* a = MakeSprite(Vector3(-2, 0, 0));
  a->transform()->SetEulerAngles(Vector3(0, 0, 30));
  a->SetFlipX(true);
  // Right: mirrored top-bottom, half size, tinted yellow.
  SpriteRenderer* b = MakeSprite(Vector3(2.5f, 0, 0));
  b->SetFlipY(true);
  b->transform()->SetLocalScale(Vector3(0.5f, 0.5f, 1));
  b->SetColor(Color(1, 1, 0.3f));
  frame_->Render();
  EXPECT_TRUE(test::MatchesGolden(*frame_, "sprite_rotated_flipped"));

  // b spans x 1.5..3.5, y -1..1: pixels 88..120 and 32..64. Flipped in y,
  // its top-left quarter shows the texture's bottom-left (red).
  EXPECT_EQ(Pixel(92, 60), kRed);
  const Color32 tinted = Pixel(116, 36);  // bottom-right: the texture's top-right, white, tinted
  EXPECT_EQ(tinted.r, 255);
  EXPECT_NEAR(tinted.b, 77, 2);
  // a, flipped in x: right of its centre on the axis, the texture's left side.
  const Color32 c = Pixel(32 + 6, 48 + 2);
  EXPECT_EQ(c, kBlue);
}

TEST_F(SceneDrawing, SortingLayerThenOrderThenDistance) {
  MakeCamera();
  SortingLayer::Add("Front");
  auto solid = test::PixelTexture(Color32(255, 255, 255, 255));
  auto dot = test::WholeSprite(*solid, 0.5f);  // 2 units
  auto at = [&](float x, float z, const Color& c) {
    SpriteRenderer* r = MakeSprite(Vector3(x, 0, z), dot.get());
    r->SetColor(c);
    return r;
  };
  // Overlapping column at x = 0: the near one is drawn last when nothing else decides.
  at(0, 5, Color::red);
  at(0, 1, Color::green);
  EXPECT_EQ(Color32(Color::green), (frame_->Render(), Pixel(64, 48)));
  // A higher order wins over distance...
  at(0, 9, Color::blue)->SetSortingOrder(1);
  frame_->Render();
  EXPECT_EQ(Pixel(64, 48), Color32(Color::blue));
  // ...and a later sorting layer over order.
  SpriteRenderer* front = at(0, 20, Color::white);
  front->SetSortingLayerName("Front");
  front->SetSortingOrder(-5);
  frame_->Render();
  EXPECT_EQ(Pixel(64, 48), Color32(Color::white));
}

TEST_F(SceneDrawing, BoxesAreFlatShadedAndHideWhatIsBehind) {
  Camera* cam = MakeCamera();
  cam->SetOrthographic(false);
  cam->SetFieldOfView(60);
  cam->transform()->SetPosition(Vector3(0, 2, -8));
  cam->transform()->SetEulerAngles(Vector3(15, 0, 0));
  MakeSprite(Vector3(0, 0, 2));
  GameObject* box = GameObject::Create("Box");
  box->transform()->SetPosition(Vector3(0.5f, 0, 0));
  box->transform()->SetLocalScale(Vector3(2.5f, 2, 1.5f));
  box->transform()->SetEulerAngles(Vector3(0, 35, 0));
  auto* mesh = box->AddComponent<MeshRenderer>();
  mesh->SetColor(Color(0.9f, 0.5f, 0.2f));
  frame_->Render();
  EXPECT_TRUE(test::MatchesGolden(*frame_, "box"));
  // The middle of the frame is the box, in front of the sprite; two of its
  // visible faces differ in shade.
  const Color32 middle = Pixel(64, 40);
  EXPECT_GT(middle.r, middle.g);
  EXPECT_GT(middle.g, middle.b);
}

TEST_F(SceneDrawing, OverlayOverWorldCameraGolden) {
  MakeCamera();
  MakeSprite(Vector3(0, 0, 0));
  auto panel_tex = test::PanelTexture();
  auto panel = test::WholeSprite(*panel_tex);
  panel->SetBorder(Vector4(4, 4, 4, 4));
  frame_->AddOverlay(10, [&](RenderContext& rc) {
    rc.DrawSliced(*panel, Rect(4, 4, 120, 28), Color(1, 1, 1, 0.85f));
    rc.DrawText("Arial.ttf", 14, "确定", Vector2(50, 27), Color::white);
  });
  frame_->Render();
  EXPECT_TRUE(test::MatchesGolden(*frame_, "overlay_over_camera", 24, 40));
  EXPECT_EQ(Pixel(40, 70), kBlue);                   // the sprite above the panel
  EXPECT_EQ(Pixel(2, 90), Color32(38, 51, 77, 255));  // the camera's background
}

TEST_F(SceneDrawing, CamerasDrawByDepthIntoTheirViewports) {
  Camera* world = MakeCamera();
  world->SetDepth(1);
  GameObject* go = GameObject::Create("Minimap");
  go->transform()->SetPosition(Vector3(100, 0, -10));
  auto* mini = go->AddComponent<Camera>();
  mini->SetRect(Rect(0.75f, 0.75f, 0.25f, 0.25f));
  mini->SetDepth(2);
  mini->SetBackgroundColor(Color::green);
  MakeSprite(Vector3(0, 0, 0));
  frame_->Render();
  EXPECT_EQ(Pixel(120, 90), Color32(0, 255, 0, 255));  // the minimap's corner, drawn last
  EXPECT_EQ(Pixel(40, 70), kBlue);
  EXPECT_EQ(Pixel(10, 10), Color32(38, 51, 77, 255));
}

TEST_F(SceneDrawing, SlicedAndTiledSpritesFillTheirSize) {
  MakeCamera();
  auto panel_tex = test::PanelTexture();
  auto panel = test::WholeSprite(*panel_tex, 16);  // one unit, 16 target pixels
  panel->SetBorder(Vector4(4, 4, 4, 4));
  // Sliced over 3 x 2 units centred at (-2, 0): pixels 8..56 by 32..64; the
  // border stays 4 pixels wide.
  SpriteRenderer* sliced = MakeSprite(Vector3(-2, 0, 0), panel.get());
  sliced->SetDrawMode(SpriteDrawMode::Sliced);
  EXPECT_EQ(sliced->size(), Vector2(1, 1)) << "takes the sprite's size when switched";
  sliced->SetSize(Vector2(3, 2));
  // Tiled over 1.5 x 1 units from (1, -0.5): a whole tile, then half of one.
  SpriteRenderer* tiled = MakeSprite(Vector3(1.75f, 0, 0), panel.get());
  tiled->SetDrawMode(SpriteDrawMode::Tiled);
  tiled->SetSize(Vector2(1.5f, 1));
  frame_->Render();
  const Color32 yellow(250, 210, 0, 255), navy(20, 30, 120, 255);
  EXPECT_EQ(Pixel(8 + 2, 48), yellow);
  EXPECT_EQ(Pixel(8 + 5, 48), navy);
  EXPECT_EQ(Pixel(55 - 2, 48), yellow);
  EXPECT_EQ(Pixel(55 - 5, 48), navy);
  EXPECT_EQ(Bounds(Vector3(-2, 0, 0), Vector3(3, 2, 0)).size(), sliced->bounds().size());
  // Tiles: x 80..96 a whole panel (its right border at 92..95), 96..104 the
  // left half of the next (left border 96..99, then its middle).
  EXPECT_EQ(Pixel(93, 48), yellow);
  EXPECT_EQ(Pixel(97, 48), yellow);
  EXPECT_EQ(Pixel(102, 48), navy);
  EXPECT_EQ(Pixel(105, 48), Color32(38, 51, 77, 255));
}

TEST_F(SceneDrawing, ParticlesAreDrawnWhereTheyFly) {
  MakeCamera();
  GameObject* go = GameObject::Create("Sparks");
  go->SetActive(false);
  auto* p = go->AddComponent<ParticleSystem>();
  p->startSpeed = 0;  // they stay where they are born: at the emitter
  p->startSize = 0.5f;
  p->startColor = Color::yellow;
  p->emissionRate = 100;
  p->startLifetime = 10;
  go->SetActive(true);
  go->transform()->SetPosition(Vector3(1, 1, 0));
  p->Simulate(0.05f);
  ASSERT_GT(p->particleCount(), 0);
  frame_->Render();
  EXPECT_TRUE(p->isVisible());
  // (1, 1) is pixel (80, 64); the particle is 8 pixels wide.
  EXPECT_EQ(Pixel(80, 64), Color32(Color::yellow));
  EXPECT_EQ(Pixel(86, 64), Color32(38, 51, 77, 255));
}

TEST_F(SceneDrawing, RendererDestroyedInAVisibilityMomentIsNotDrawn) {
  MakeCamera();
  SpriteRenderer* doomed = MakeSprite(Vector3(0, 0, 0));
  SpriteRenderer* other = MakeSprite(Vector3(-4, 0, 0));
  other->transform()->SetLocalScale(Vector3(0.25f, 0.25f, 1));
  class Killer : public Behaviour {
   public:
    GameObject* victim = nullptr;
    void OnBecameVisible() override { Object::DestroyImmediate(victim); }
  };
  other->gameObject()->AddComponent<Killer>()->victim = doomed->gameObject();
  frame_->Render();
  EXPECT_EQ(Pixel(64, 48), Color32(38, 51, 77, 255));  // where the destroyed sprite stood
}

}  // namespace
}  // namespace vexora
