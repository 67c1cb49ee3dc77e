#include "vexora/animation/SkeletonGraphic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "RenderFixture.h"
#include "SkeletonFixture.h"
#include "vexora/assets/Texture2D.h"
#include "vexora/ui/CanvasRenderer.h"
#include "vexora_test/UiFixture.h"

namespace vexora {
namespace {

class SkeletonGraphicTest : public test::UiFixture {
 protected:
  SkeletonGraphicTest() {
    // body and the open fist share one atlas; the closed fist is on its own texture.
    atlas_ = std::make_unique<Texture2D>(2, 1, "atlas");
    atlas_->Apply();
    other_ = test::PixelTexture(Color32(0, 0, 255, 255), "other");
    sprites_["fig/body"] = Sprite::Create(atlas_.get(), Rect(0, 0, 1, 1));
    sprites_["fig/open"] = Sprite::Create(atlas_.get(), Rect(1, 0, 1, 1));
    sprites_["fig/closed"] = test::WholeSprite(*other_);
    RectTransform* rt = AddRect("figure", canvas(), {0, 0}, {100, 100}, false);
    graphic_ = rt->gameObject()->AddComponent<SkeletonGraphic>();
    graphic_->scale = 2;
    graphic_->SetSpriteResolver([this](const std::string& path) -> Sprite* { return sprites_.at(path).get(); });
    graphic_->SetSkeletonData(test::ArmSkeleton());
  }
  // The mesh's bounding box: x0, y0, x1, y1, from vertex `from` on.
  std::array<float, 4> Box(std::size_t from, std::size_t count) {
    const auto& v = graphic_->canvasRenderer()->mesh().vertices;
    std::array<float, 4> b{1e9f, 1e9f, -1e9f, -1e9f};
    for (std::size_t i = from; i < from + count && i < v.size(); ++i) {
      b[0] = std::min(b[0], v[i].position.x), b[1] = std::min(b[1], v[i].position.y);
      b[2] = std::max(b[2], v[i].position.x), b[3] = std::max(b[3], v[i].position.y);
    }
    return b;
  }

  std::unique_ptr<Texture2D> atlas_, other_;
  std::map<std::string, std::unique_ptr<Sprite>> sprites_;
  SkeletonGraphic* graphic_ = nullptr;
};

TEST_F(SkeletonGraphicTest, MeshPlacesEachSlotAtItsBoneInCanvasUnits) {
  graphic_->Rebuild();
  const auto& mesh = graphic_->canvasRenderer()->mesh();
  ASSERT_EQ(mesh.vertices.size(), 12u);  // two quads, in draw order
  EXPECT_EQ(graphic_->canvasRenderer()->texture().get(), atlas_.get());
  EXPECT_EQ(Box(0, 6), (std::array<float, 4>{-20, -20, 20, 20}));  // body: 20 px at scale 2
  EXPECT_EQ(Box(6, 6), (std::array<float, 4>{52, -8, 68, 8}));     // fist: 8 px around (30, 0) * 2
}

TEST_F(SkeletonGraphicTest, PlaysOnTheEngineClockAndFollowsTheSkeletonsColour) {
  graphic_->SetAnimationName("idle");
  Step(0.1);
  Step(0.1);
  graphic_->Rebuild();
  // idle: the arm turned 180 and stretched 2 along x: the hand at
  // (10 - 40, 0) * 2, and the fist it carries 16 skeleton px wide, 8 high.
  const auto fist = Box(6, 6);
  const float expected[4] = {-76, -8, -44, 8};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(fist[static_cast<std::size_t>(i)], expected[i], 1e-3f) << i;
  graphic_->SetSkeletonColor(Color(1, 1, 1, 0.5f));
  EXPECT_FLOAT_EQ(graphic_->color().a, 0.5f);
  graphic_->skeleton()->SetAlpha(0.25f);
  Step();
  EXPECT_FLOAT_EQ(graphic_->color().a, 0.25f);
}

TEST_F(SkeletonGraphicTest, ASlotOnAnotherTextureIsSkippedAndLoggedOnce) {
  graphic_->state()->SetAnimation(0, "attack", false);
  Step(0.3);  // the fist closes: its sprite is on another texture
  graphic_->Rebuild();
  Step();
  graphic_->Rebuild();
  EXPECT_EQ(graphic_->canvasRenderer()->mesh().vertices.size(), 6u);  // the body only
  const auto errors = log_.Lines(LogLevel::Error);
  EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                          [](const std::string& l) { return l.find("slot 'fist' uses another texture") != std::string::npos; }),
            1);
}

}  // namespace
}  // namespace vexora
