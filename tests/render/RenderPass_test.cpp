/*
 * Checks when renderers become visible or invisible as RenderPass::Run tests them against the
 * cameras, and that the engine runs that pass itself within a frame. Most tests build a scene with
 * MakeCamera and MakeSprite, move or switch something, run the pass and read isVisible or the
 * journal. MakeSprite puts a Watcher on each sprite's object, which writes the moments to the
 * journal in the order they arrive. The last tests use Step instead of calling the pass directly.
 */
#include "vexora/render/RenderPass.h"

#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "vexora/core/GameObject.h"
#include "vexora/render/Camera.h"
#include "vexora/render/FrameRenderer.h"
#include "vexora/render/RenderContext.h"
#include "vexora/render/Screen.h"
#include "vexora/render/SpriteRenderer.h"
#include "vexora_test/EngineFixture.h"

namespace vexora {
namespace {

// Notes the visibility moments its object receives.
class Watcher : public Behaviour {
 public:
  // Not owned; it must be set before the first pass that changes visibility, since the handlers
  // use it unchecked.
  test::Journal* journal = nullptr;
  void OnBecameVisible() override { journal->push_back(gameObject()->name() + " visible"); }
  void OnBecameInvisible() override { journal->push_back(gameObject()->name() + " invisible"); }
};

class RenderPassTest : public test::EngineFixture {
 protected:
  RenderPassTest() {
    Screen::SetResolution(200, 100);
    texture_ = test::QuadrantTexture();
    // 16 pixels at 16 per unit give one unit, so a sprite reaches 0.5 to either side of its
    // position.
    sprite_ = test::WholeSprite(*texture_, 16);  // one unit square
  }
  ~RenderPassTest() override { Screen::SetResolution(Screen::kDefaultWidth, Screen::kDefaultHeight); }

  Camera* MakeCamera(const Vector3& position) {
    GameObject* go = GameObject::Create("Camera");
    go->transform()->SetPosition(position);
    return go->AddComponent<Camera>();  // size 5, aspect 2: x within 10 of the camera
  }
  SpriteRenderer* MakeSprite(const std::string& name, const Vector3& position) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(position);
    auto* r = go->AddComponent<SpriteRenderer>();
    r->SetSprite(sprite_.get());
    go->AddComponent<Watcher>()->journal = &j;
    return r;
  }

  // Declared before sprite_, which is made from it: members are destroyed in reverse order, so the
  // sprite goes first.
  std::unique_ptr<Texture2D> texture_;
  std::unique_ptr<Sprite> sprite_;
};

TEST_F(RenderPassTest, MomentsComeOnlyWhenVisibilityChanges) {
  MakeCamera(Vector3(0, 0, -10));
  SpriteRenderer* s = MakeSprite("hero", Vector3(0, 0, 0));
  EXPECT_FALSE(s->isVisible());
  RenderPass::Run();
  // A second pass with nothing moved must add no entry.
  RenderPass::Run();
  EXPECT_TRUE(s->isVisible());
  EXPECT_EQ(j, (test::Journal{"hero visible"}));

  // 10.4 - 0.5 = 9.9, within the camera's 10.
  s->transform()->SetPosition(Vector3(10.4f, 0, 0));  // its left edge still inside
  RenderPass::Run();
  EXPECT_EQ(j.size(), 1u);
  // 10.6 - 0.5 = 10.1, just outside.
  s->transform()->SetPosition(Vector3(10.6f, 0, 0));
  RenderPass::Run();
  RenderPass::Run();
  EXPECT_FALSE(s->isVisible());
  EXPECT_EQ(j, (test::Journal{"hero visible", "hero invisible"}));
}

TEST_F(RenderPassTest, VisibleToAnyCameraCounts) {
  MakeCamera(Vector3(0, 0, -10));
  // Sees x from 10 to 30, next to the left camera's -10 to 10, so at x = 5 only the left one has
  // the sprite.
  Camera* right = MakeCamera(Vector3(20, 0, -10));
  SpriteRenderer* s = MakeSprite("hero", Vector3(5, 0, 0));
  RenderPass::Run();
  s->transform()->SetPosition(Vector3(15, 0, 0));  // left camera loses it, right one sees it
  RenderPass::Run();
  EXPECT_EQ(j, (test::Journal{"hero visible"}));
  // The sprite has not moved; losing its last enabled camera is enough to hide it.
  right->SetEnabled(false);
  RenderPass::Run();
  EXPECT_EQ(j, (test::Journal{"hero visible", "hero invisible"}));
}

TEST_F(RenderPassTest, CullingMaskLayerAndDepthRangeHide) {
  Camera* cam = MakeCamera(Vector3(0, 0, -10));
  SpriteRenderer* s = MakeSprite("hero", Vector3(0, 0, 0));
  s->gameObject()->SetLayer(5);
  // Every layer but 5, the sprite's own.
  cam->SetCullingMask(~(1 << 5));
  RenderPass::Run();
  EXPECT_FALSE(s->isVisible());
  cam->SetCullingMask(1 << 5);
  RenderPass::Run();
  EXPECT_TRUE(s->isVisible());
  cam->SetFarClipPlane(5);  // the sprite is 10 in front
  RenderPass::Run();
  EXPECT_FALSE(s->isVisible());
  // The camera looks along +z from -10, so this is 2 units behind it. The far plane is put back so
  // that only the position can hide the sprite.
  s->transform()->SetPosition(Vector3(0, 0, -12));  // behind the camera
  cam->SetFarClipPlane(1000);
  RenderPass::Run();
  EXPECT_FALSE(s->isVisible());
}

TEST_F(RenderPassTest, DisablingAVisibleRendererMakesItInvisible) {
  MakeCamera(Vector3(0, 0, -10));
  SpriteRenderer* s = MakeSprite("hero", Vector3(0, 0, 0));
  RenderPass::Run();
  s->SetEnabled(false);
  // Holds at once, without waiting for the next pass.
  EXPECT_FALSE(s->isVisible());
  RenderPass::Run();
  s->SetEnabled(true);
  RenderPass::Run();
  EXPECT_EQ(j, (test::Journal{"hero visible", "hero invisible", "hero visible"}));
}

TEST_F(RenderPassTest, ObjectDestroyedInAMomentDoesNotBreakThePass) {
  MakeCamera(Vector3(0, 0, -10));
  MakeSprite("a", Vector3(0, 0, 0));
  SpriteRenderer* b = MakeSprite("b", Vector3(1, 0, 0));
  // a's moment destroys b at once, before b's moment would run.
  class Killer : public Behaviour {
   public:
    GameObject* victim = nullptr;
    void OnBecameVisible() override { Object::DestroyImmediate(victim); }
  };
  // The moment runs in the middle of the pass, so the pass must cope with a renderer that vanishes
  // while it is still notifying.
  GameObject::Find("a")->AddComponent<Killer>()->victim = b->gameObject();
  RenderPass::Run();
  // The second pass would trip over any reference to b that the first one left behind.
  RenderPass::Run();
  EXPECT_EQ(GameObject::Find("b"), nullptr);
  EXPECT_EQ(j[0], "a visible");
}

TEST_F(RenderPassTest, MissingSpriteIsLoggedOnceAndNeverVisible) {
  MakeCamera(Vector3(0, 0, -10));
  GameObject* go = GameObject::Create("ghost");
  auto* r = go->AddComponent<SpriteRenderer>();
  r->SetSpritePath("no/such/sprite");
  // Several passes, because the failed path must not be reported again on each one.
  for (int i = 0; i < 3; ++i) RenderPass::Run();
  EXPECT_FALSE(r->isVisible());
  int lines = 0;
  // The comparison adds 1 for a line that names the path and 0 otherwise.
  for (const auto& l : log_.Lines(LogLevel::Error)) lines += l.find("no/such/sprite") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

TEST_F(RenderPassTest, TheEngineRunsThePassAfterLateUpdate) {
  // Moves the object into view in LateUpdate: the same frame's pass sees it.
  class Mover : public Behaviour {
   public:
    test::Journal* journal = nullptr;
    void LateUpdate() override {
      journal->push_back("late update");
      transform()->SetPosition(Vector3(0, 0, 0));
    }
  };
  MakeCamera(Vector3(0, 0, -10));
  // Far outside the camera's 10 units, so it can only be seen if LateUpdate has moved it before
  // the pass.
  SpriteRenderer* s = MakeSprite("hero", Vector3(50, 0, 0));
  s->gameObject()->AddComponent<Mover>()->journal = &j;
  Step();
  EXPECT_EQ(j, (test::Journal{"late update", "hero visible"}));
  EXPECT_TRUE(s->isVisible());
}

TEST_F(RenderPassTest, AnAttachedFrameIsDrawnEachFrameEvenWithoutWorldObjects) {
  auto frame = FrameRenderer::CreateOffscreen(8, 8);
  int draws = 0;
  frame->AddOverlay(0, [&](RenderContext&) { ++draws; });
  FrameRenderer::Attach(frame.get());
  Steps(3);
  // Attach takes a raw pointer, so the frame is detached while it still exists. The Step that
  // follows must leave the count at 3.
  FrameRenderer::Attach(nullptr);
  Step();
  EXPECT_EQ(draws, 3);
  EXPECT_EQ(frame->framesDrawn(), 3u);
}

}  // namespace
}  // namespace vexora
