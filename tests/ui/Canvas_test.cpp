/*
 * Checks how canvases get their size, scale, place and draw order. Most tests set up a canvas,
 * force a layout with ForceUpdateCanvases or a frame step, and then compare the results with
 * values worked out from the 1280 x 720 default screen. The last test goes further and sends taps
 * through a camera to a button, which ties the canvas placement to the conversion between screen
 * and local points.
 */
#include "vexora/ui/Canvas.h"

#include <gtest/gtest.h>

#include <cmath>

#include "vexora/render/Camera.h"
#include "vexora/render/Screen.h"
#include "vexora/ui/Button.h"
#include "vexora/ui/RectTransformUtility.h"
#include "vexora/ui/CanvasScaler.h"
#include "vexora_test/UiFixture.h"

namespace vexora {
namespace {

using CanvasTest = test::UiFixture;

TEST_F(CanvasTest, AScalerFitsTheReferenceResolutionToTheScreen) {
  // 1280 x 720 against 800 x 600: the width ratio is 1.6, the height ratio 1.2.
  struct Case {
    CanvasScaler::ScreenMatchMode mode;
    float match, scale;
  };
  // A match of 0 takes the width ratio and 1 the height ratio; 0.5 gives their geometric mean,
  // sqrt(1.92), about 1.386. Expand takes the smaller ratio and Shrink the larger, with match left
  // at 0.
  const Case cases[] = {
      {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0.0f, 1.6f},
      {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 1.0f, 1.2f},
      {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0.5f, std::sqrt(1.6f * 1.2f)},
      {CanvasScaler::ScreenMatchMode::Expand, 0.0f, 1.2f},
      {CanvasScaler::ScreenMatchMode::Shrink, 0.0f, 1.6f},
  };
  for (const Case& c : cases) {
    GameObject* go = GameObject::Create("scaled");
    go->AddComponent<RectTransform>();
    auto* scaler = go->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->screenMatchMode = c.mode;
    scaler->matchWidthOrHeight = c.match;
    Canvas* canvas = go->AddComponent<Canvas>();
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f) << static_cast<int>(c.mode) << " " << c.match;
    // The canvas covers the screen in canvas units.
    const Rect r = canvas->rectTransform()->rect();
    // At scale 1.6 the canvas measures 800 x 450 units, at 1.2 about 1066.67 x 600.
    EXPECT_NEAR(r.width, 1280.0f / c.scale, 1e-2f);
    EXPECT_NEAR(r.height, 720.0f / c.scale, 1e-2f);
    Vector3 corners[4];
    canvas->rectTransform()->GetWorldCorners(corners);
    // World corners are in pixels again: corner 0 is the bottom left, corner 2 the top right.
    EXPECT_NEAR(corners[0].x, 0, 1e-2f);
    EXPECT_NEAR(corners[2].y, 720, 1e-2f);
    // Destroyed at once, so that no canvas of this case is left when the next one is laid out.
    Object::DestroyImmediate(go);
  }
}

TEST_F(CanvasTest, ARootCanvasFollowsAScreenResize) {
  RectTransform* root = canvas();
  RectTransform* corner = AddRect("corner", root, {-10, -10}, {20, 20});
  // With both anchors on the parent's top right corner, the offset of (-10, -10) is measured from
  // there: 800 - 10 = 790 and 600 - 10 = 590.
  corner->SetAnchorMin({1, 1});
  corner->SetAnchorMax({1, 1});
  Screen::SetResolution(800, 600);
  Step();  // the event system lays the canvases out each frame
  EXPECT_NEAR(root->rect().width, 800, 1e-3f);
  EXPECT_NEAR(corner->position().x, 790, 1e-3f);
  EXPECT_NEAR(corner->position().y, 590, 1e-3f);
  // The resolution is static state, so it is put back for the tests that follow.
  Screen::SetResolution(Screen::kDefaultWidth, Screen::kDefaultHeight);
}

TEST_F(CanvasTest, NestedCanvasesDrawWithTheirParentUnlessTheyOverrideSorting) {
  RectTransform* root = canvas();
  RectTransform* panel = AddRect("panel", root, {0, 0}, {100, 100});
  Canvas* inherit = panel->gameObject()->AddComponent<Canvas>();
  RectTransform* popup = AddRect("popup", root, {0, 0}, {100, 100});
  Canvas* over = popup->gameObject()->AddComponent<Canvas>();
  // Without this flag the canvas would take the root's order, as the inheriting one does, and its
  // own -5 would not count.
  over->overrideSorting = true;
  over->sortingOrder = -5;
  Canvas* top = root->GetComponent<Canvas>();
  top->sortingOrder = 3;
  Canvas::ForceUpdateCanvases();
  EXPECT_FALSE(inherit->isRootCanvas());
  EXPECT_EQ(inherit->rootCanvas(), top);
  EXPECT_EQ(inherit->effectiveSortingOrder(), 3);
  EXPECT_EQ(over->effectiveSortingOrder(), -5);
  // Draw order: the overriding canvas first (-5), then the root, then its nested one.
  EXPECT_EQ(Canvas::canvasesInOrder(), (std::vector<Canvas*>{over, top, inherit}));
  // Graphic depth follows the same order, so the popup's image lies below the panel's although it
  // was added later.
  EXPECT_LT(popup->GetComponent<Image>()->depth(), panel->GetComponent<Image>()->depth());
}

TEST_F(CanvasTest, ACameraCanvasStandsBeforeItsCameraAndTakesTapsThroughIt) {
  // An orthographic camera seeing 7.2 world units over 720 pixels, looking along +z.
  GameObject* cam_go = GameObject::Create("Main Camera");
  Camera* cam = cam_go->AddComponent<Camera>();
  // The size is half the visible height, so 3.6 gives 7.2 units.
  cam->SetOrthographicSize(3.6f);
  cam_go->transform()->SetPosition(Vector3(5, 2, -10));

  GameObject* go = GameObject::Create("CameraCanvas");
  go->AddComponent<RectTransform>();
  Canvas* canvas = go->AddComponent<Canvas>();
  canvas->renderMode = RenderMode::ScreenSpaceCamera;
  canvas->worldCamera = cam;
  canvas->planeDistance = 10;
  go->AddComponent<GraphicRaycaster>();
  Canvas::ForceUpdateCanvases();
  EXPECT_EQ(canvas->eventCamera(), cam);
  // The canvas is centred on the camera's axis, planeDistance along its view: z = -10 + 10 = 0.
  EXPECT_EQ(go->transform()->position(), Vector3(5, 2, 0));
  EXPECT_NEAR(go->transform()->lossyScale().x, 0.01f, 1e-6f);  // 100 pixels per world unit

  RectTransform* ok = AddRect("ok", go->transform(), {200, 100}, {100, 50});
  int clicks = 0;
  ok->gameObject()->AddComponent<Button>()->onClick().AddListener([&] { ++clicks; });
  const Vector2 centre = RectTransformUtility::WorldToScreenPoint(cam, ok->position());
  // From the screen centre (640, 360), the offset (200, 100) in canvas units is as many pixels:
  // (840, 460).
  EXPECT_NEAR(centre.x, 840, 1e-2f);
  EXPECT_NEAR(centre.y, 460, 1e-2f);
  Vector2 local;
  // The local point is relative to the button's centre: (870 - 840, 470 - 460) = (30, 10).
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*ok, {870, 470}, cam, local));
  EXPECT_NEAR(local.x, 30, 1e-2f);
  EXPECT_NEAR(local.y, 10, 1e-2f);
  // The button is 100 wide, so its right edge is at 840 + 50 = 890 and 900 misses it.
  EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*ok, {900, 460}, cam));
  Tap({880, 470});
  EXPECT_EQ(clicks, 1);
  Tap({780, 470});  // outside: x from 790 to 890
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace vexora
