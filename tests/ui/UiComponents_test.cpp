/*
 * Loads canvases from JSON templates and checks that the fields of the UI components arrive with
 * the right values, types and references. The first test reads a complete screen and then clones
 * it, the second gives fields of the wrong type, and the third finds a sprite through the
 * resources bundle. Errors are expected in the log by their exact text, while the rest of the
 * object still loads.
 */
#include "vexora/ui/UiComponents.h"

#include <gtest/gtest.h>

#include "vexora/assets/AssetBundleBuilder.h"
#include "vexora/assets/Texture2D.h"
#include "vexora/core/Template.h"
#include "vexora/render/Resources.h"
#include "vexora/ui/Button.h"
#include "vexora/ui/CanvasScaler.h"
#include "vexora/ui/ScrollRect.h"
#include "vexora/ui/Text.h"
#include "vexora/ui/Toggle.h"
#include "vexora/ui/ToggleGroup.h"
#include "vexora_test/UiFixture.h"

namespace vexora {
namespace {

using UiComponentsTest = test::UiFixture;

// A canvas as a scene holds it: scaler, a bar image, a label, a toggle in
// a group and a scroll view whose content is referenced by position.
const char* const kScreen = R"({"name": "Canvas",
  "transform": {"type": "RectTransform"},
  "components": [{"type": "Canvas", "fields": {"sortingOrder": 2}},
                 {"type": "CanvasScaler", "fields": {"uiScaleMode": 1, "referenceResolution": [1280, 720]}},
                 {"type": "GraphicRaycaster"}, {"type": "ToggleGroup"}],
  "children": [
    {"name": "bar", "transform": {"type": "RectTransform", "fields": {
       "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "sizeDelta": [-40, 20], "anchoredPosition": [0, 30]}},
     "components": [{"type": "Image", "fields": {"type": 3, "fillMethod": 0, "fillAmount": 0.4, "color": [1, 0, 0, 1]}}]},
    {"name": "label", "transform": {"type": "RectTransform"},
     "components": [{"type": "Text", "fields": {"text": "<color=#ffcc00>下载</color>", "fontSize": 24, "alignment": 4}}]},
    {"name": "toggle", "transform": {"type": "RectTransform"},
     "components": [{"type": "Image"}, {"type": "Toggle", "fields": {"isOn": true, "group": {"object": 0, "component": 4}}}]},
    {"name": "scroll", "transform": {"type": "RectTransform"},
     "components": [{"type": "Image"}, {"type": "ScrollRect", "fields": {
       "content": {"object": 5, "component": 0}, "horizontal": false, "movementType": 2, "elasticity": 0.2}}],
     "children": [{"name": "content", "transform": {"type": "RectTransform", "fields": {"sizeDelta": [100, 900]}}}]}
  ]})";

TEST_F(UiComponentsTest, ScenesCarryCanvasesRectanglesGraphicsAndControls) {
  GameObject* root = Template::Parse(kScreen)->Instantiate();
  // Brings the layout and scale up to date now, since the test runs no frame before reading them.
  Canvas::ForceUpdateCanvases();
  EXPECT_EQ(root->GetComponent<Canvas>()->sortingOrder, 2);
  // The reference resolution equals the test screen's size, so nothing is scaled and the widths
  // below are in pixels.
  EXPECT_FLOAT_EQ(root->GetComponent<Canvas>()->scaleFactor(), 1.0f);

  auto* bar = static_cast<RectTransform*>(root->transform()->Find("bar"));
  // The anchors span the full width and the size delta takes 40 off.
  EXPECT_NEAR(bar->rect().width, 1280 - 40, 1e-3f);
  Vector3 corners[4];
  bar->GetWorldCorners(corners);
  // Anchors and pivot are both at the bottom, so the bar's lower edge is exactly its anchored
  // position of 30.
  EXPECT_NEAR(corners[0].y, 30, 1e-3f);
  Image* image = bar->GetComponent<Image>();
  // Enums are stored as numbers: 3 is Filled here, as 4 is MiddleCenter for the label and 2 is
  // Clamped for the scroll view.
  EXPECT_EQ(image->type(), Image::Type::Filled);
  EXPECT_FLOAT_EQ(image->fillAmount(), 0.4f);
  EXPECT_EQ(image->color(), Color::red);

  Text* label = root->transform()->Find("label")->gameObject()->GetComponent<Text>();
  EXPECT_EQ(label->alignment(), TextAnchor::MiddleCenter);
  // The tag encloses the whole text, so no empty run may appear before or after it.
  EXPECT_EQ(label->runs().size(), 1u);

  Toggle* toggle = root->transform()->Find("toggle")->gameObject()->GetComponent<Toggle>();
  // The reference is object 0, component 4. Component 0 is the transform, so the four listed ones
  // count from 1 and the ToggleGroup is the fourth.
  EXPECT_EQ(toggle->group(), root->GetComponent<ToggleGroup>());
  EXPECT_TRUE(toggle->isOn());

  ScrollRect* scroll = root->transform()->Find("scroll")->gameObject()->GetComponent<ScrollRect>();
  // Object 5 counts through the tree from the root as 0: bar 1, label 2, toggle 3, scroll 4,
  // content 5. Adding or moving an object in the text shifts these numbers.
  EXPECT_EQ(scroll->content.get(), root->transform()->Find("scroll/content"));
  EXPECT_EQ(scroll->movementType, ScrollRect::MovementType::Clamped);

  // A clone keeps all of it, pointing into itself.
  GameObject* copy = Instantiate(*root);
  ScrollRect* copied = copy->transform()->Find("scroll")->gameObject()->GetComponent<ScrollRect>();
  // The reference must lead to the clone's own content; one copied as it stands would still scroll
  // the original.
  EXPECT_EQ(copied->content.get(), copy->transform()->Find("scroll/content"));
  EXPECT_FLOAT_EQ(copied->elasticity, 0.2f);
  EXPECT_EQ(static_cast<RectTransform*>(copy->transform()->Find("bar"))->anchoredPosition(), Vector2(0, 30));
}

TEST_F(UiComponentsTest, AFieldOfTheWrongTypeIsNamedAndTheRestStillLoads) {
  // Two fields hold strings where numbers belong, one on the transform and one on the image. The
  // valid raycastTarget comes after the bad field of the same component, which shows that loading
  // goes on.
  const char* bad = R"({"name": "Canvas", "transform": {"type": "RectTransform", "fields": {"sizeDelta": "wide"}},
    "components": [{"type": "Canvas"}, {"type": "Image", "fields": {"fillAmount": "half", "raycastTarget": false}}]})";
  GameObject* go = Template::Parse(bad)->Instantiate();
  // The object already carries its clone name when its fields are read, so messages use that name.
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "Template: field 'fillAmount' of Image on 'Canvas(Clone)': expected a number"));
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "Template: field 'sizeDelta' of RectTransform on 'Canvas(Clone)': expected an array of 2 numbers"));
  EXPECT_FALSE(go->GetComponent<Image>()->raycastTarget);
}

// Scenes kept as text name an image's sprite by its resource path.
TEST_F(UiComponentsTest, AnImageTakesItsSpriteByResourcePathAndAMissingOneIsNamed) {
  Texture2D texture(8, 4, "bar");
  AssetBundleBuilder b("resources");
  // The texture is stored as PNG under its full path, with one sprite that covers all of its 8 x 4
  // pixels.
  ASSERT_TRUE(b.AddTexture("resources/ui/bar", "bar", texture.EncodeToPNG(), {{"bar", Rect(0, 0, 8, 4), Vector2(0.5f, 0.5f), 100}})) << b.error();
  std::string error;
  auto bytes = b.Build(&error);
  ASSERT_TRUE(bytes) << error;
  Resources::SetBundle(AssetBundle::LoadFromMemory(*bytes, &error));
  // The bundle is set for the whole process, so it is cleared on the way out even when an
  // assertion ends the test early. Declared after the bytes, this runs before they are freed.
  struct Unset {
    ~Unset() { Resources::SetBundle(nullptr); }
  } unset;
  // The first path is written as UI/Bar while the bundle holds resources/ui/bar: the lookup
  // ignores case and supplies the leading folder. The second path names nothing in the bundle.
  GameObject* root = Template::Parse(R"({"name": "Canvas", "transform": {"type": "RectTransform"},
    "components": [{"type": "Canvas"}],
    "children": [
      {"name": "bar", "transform": {"type": "RectTransform"}, "components": [{"type": "Image", "fields": {"spritePath": "UI/Bar"}}]},
      {"name": "gone", "transform": {"type": "RectTransform"}, "components": [{"type": "Image", "fields": {"spritePath": "ui/gone"}}]}]})")
                         ->Instantiate();
  Image* bar = root->transform()->Find("bar")->gameObject()->GetComponent<Image>();
  // An assertion that stops the test, because the next line dereferences the sprite.
  ASSERT_TRUE(bar->sprite());
  EXPECT_EQ(bar->sprite()->rect().width, 8);
  // A path that is not found leaves the image without a sprite but still creates the object and
  // its component.
  EXPECT_EQ(root->transform()->Find("gone")->gameObject()->GetComponent<Image>()->sprite(), nullptr);
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "Image on 'gone': no sprite \"ui/gone\" in the resources"))
      << ::testing::PrintToString(log_.Lines());
  // A copy keeps the sprite itself.
  GameObject* copy = Instantiate(*root);
  // Compares the sprites by identity: the copy shares the original's sprite and does not load
  // another.
  EXPECT_EQ(copy->transform()->Find("bar")->gameObject()->GetComponent<Image>()->sprite(), bar->sprite());
}

}  // namespace
}  // namespace vexora
