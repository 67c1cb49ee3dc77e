/*
 * Builds images, labels and masks on a test canvas and checks what they turn into, first as
 * triangles and then as pixels. Most tests set up one Image, rebuild it through MeshOf and compare
 * the area, vertex count or texture coordinates with values worked out by hand. The rich text
 * parser is checked on plain strings without a canvas. The last test renders a whole frame off
 * screen and reads colours back at chosen points, so layout, fills, masking and text are covered
 * together.
 */
#include "vexora/ui/Image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "vexora/assets/Texture2D.h"
#include "vexora/render/FrameRenderer.h"
#include "vexora/ui/CanvasDrawing.h"
#include "vexora/ui/CanvasRenderer.h"
#include "vexora/ui/Mask.h"
#include "vexora/ui/RichText.h"
#include "vexora/ui/Text.h"
#include "vexora_test/UiFixture.h"

namespace vexora {
namespace {

// Area covered by a mesh (triangles), by the shoelace formula.
float Area(const UiMesh& mesh) {
  // Vertices are read in threes as separate triangles, with no index list. The absolute value
  // makes the winding irrelevant, and overlapping triangles count twice, so a mesh that covers a
  // spot twice shows up as too much area.
  double sum = 0;
  // Writing the bound as i + 2 < size avoids subtracting from an unsigned size: an empty mesh
  // skips the loop and gives 0.
  for (std::size_t i = 0; i + 2 < mesh.vertices.size(); i += 3) {
    const Vector2 a = mesh.vertices[i].position, b = mesh.vertices[i + 1].position, c = mesh.vertices[i + 2].position;
    sum += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
  }
  return static_cast<float>(sum);
}

class GraphicTest : public test::UiFixture {
 protected:
  GraphicTest() {
    texture = std::make_unique<Texture2D>(64, 32, "t");
    // The sprite takes the whole 64 x 32 texture, so u runs from 0 to 1 across it and a cut at
    // some share of the width is the same share in u.
    sprite = Sprite::Create(texture.get(), vexora::Rect(0, 0, 64, 32));
  }
  Image* MakeImage(Vector2 size) { return AddRect("img", canvas(), {0, 0}, size)->GetComponent<Image>(); }
  const UiMesh& MeshOf(Image* image) {
    // Rebuilding first brings the mesh up to date with the setters called before. Read the result
    // before changing the image again, since it is the renderer's current mesh and not a snapshot.
    image->Rebuild();
    return image->canvasRenderer()->mesh();
  }
  // Declared before the sprite that points at it, so it is destroyed after it.
  std::unique_ptr<Texture2D> texture;
  std::unique_ptr<Sprite> sprite;
};

TEST_F(GraphicTest, ARadialFillOfASquareCoversItsShareOfTheArea) {
  Image* image = MakeImage({100, 100});
  image->SetType(Image::Type::Filled);
  image->SetFillMethod(Image::FillMethod::Radial360);
  // By symmetry about the centre: 1/8 is the triangle centre - bottom middle - corner.
  for (float amount : {0.125f, 0.25f, 0.5f, 0.75f, 1.0f}) {
    image->SetFillAmount(amount);
    // The first step is a triangle with two sides of 50, so 50 * 50 / 2 = 1250 = 10000 * 0.125.
    // The equality holds at multiples of 1/8; the cut follows an angle, so 0.1 (36 degrees) would
    // cover about 908 and not 1000.
    EXPECT_NEAR(Area(MeshOf(image)), 10000 * amount, 1.0f) << amount;
  }
  image->SetFillAmount(0);
  EXPECT_TRUE(MeshOf(image).empty());
}

TEST_F(GraphicTest, AHorizontalFillFromTheRightKeepsTheRightPart) {
  Image* image = MakeImage({200, 50});
  image->SetSprite(sprite.get());
  image->SetType(Image::Type::Filled);
  image->SetFillMethod(Image::FillMethod::Horizontal);
  // For a horizontal fill, origin 1 is the right edge.
  image->SetFillOrigin(1);
  image->SetFillAmount(0.37f);
  const UiMesh& mesh = MeshOf(image);
  EXPECT_NEAR(Area(mesh), 200 * 50 * 0.37f, 0.5f);
  float min_x = 1e9f, min_u = 1e9f;
  for (const SpriteVertex& v : mesh.vertices) {
    min_x = std::min(min_x, v.position.x);
    min_u = std::min(min_u, v.uv.x);
  }
  // The rectangle runs from -100 to 100 about its pivot. The part kept is 200 * 0.37 = 74 wide, so
  // it starts at 100 - 74 = 26.
  EXPECT_NEAR(min_x, 100 - 200 * 0.37f, 1e-3f);
  // The texture is cut along with the shape, not squeezed into it: the left 1 - 0.37 of u is gone.
  EXPECT_NEAR(min_u, 0.63f, 1e-4f);
}

TEST_F(GraphicTest, NativeSizeAndPreserveAspectFollowTheSprite) {
  Image* image = MakeImage({10, 10});
  image->SetSprite(sprite.get());
  image->SetNativeSize();
  EXPECT_EQ(image->rectTransform()->rect().size(), Vector2(64, 32));
  // A square makes the aspect matter: stretched to fill it, the sprite would cover 10000 instead
  // of 5000.
  image->rectTransform()->SetSizeDelta({100, 100});
  image->SetPreserveAspect(true);
  // 2:1 inside 100 x 100: 100 x 50, centred.
  EXPECT_NEAR(Area(MeshOf(image)), 5000, 0.5f);
}

TEST_F(GraphicTest, TiledAndSlicedImagesUseTheSpritesSizeAndBorder) {
  Image* image = MakeImage({160, 64});
  image->SetSprite(sprite.get());
  image->SetType(Image::Type::Tiled);
  // 64 x 32 tiles: 3 columns (the last cut to 32) and 2 rows.
  EXPECT_EQ(MeshOf(image).vertices.size(), 6u * 3 * 2);
  // With 8 on every side the corners keep their size and the middle is 160 - 16 = 144 by 64 - 16 =
  // 48.
  sprite->SetBorder(Vector4(8, 8, 8, 8));
  image->SetType(Image::Type::Sliced);
  image->fillCenter = false;
  // fillCenter is a plain field, so assigning it tells nobody. The image has to be marked dirty by
  // hand for the rebuild to see it.
  image->SetVerticesDirty();
  // Nine patches less the centre leave 8 quads of 6 vertices.
  EXPECT_EQ(MeshOf(image).vertices.size(), 6u * 8);
  EXPECT_NEAR(Area(MeshOf(image)), 160 * 64 - 144 * 48, 0.5f);
}

TEST_F(GraphicTest, ChangesMarkTheGraphicDirtyAndTheHookHearsThem) {
  Image* image = MakeImage({10, 10});
  int heard = 0;
  image->RegisterDirtyVerticesCallback([&] { ++heard; });
  // Clears the dirty state left from creation, so the flag checked at the end comes from the
  // changes below.
  image->Rebuild();
  EXPECT_FALSE(image->verticesDirty());
  image->SetColor(Color::red);
  image->SetFillAmount(0.5f);
  image->SetFillAmount(0.5f);  // no change
  // One call for the colour and one for the first fill amount. The second is heard although the
  // vertices are already dirty, so the hook reports changes, not the step from clean to dirty.
  EXPECT_EQ(heard, 2);
  EXPECT_TRUE(image->verticesDirty());
}

TEST_F(GraphicTest, AnImageWhoseSpriteWentAwayLogsOnceAndDrawsNothing) {
  Image* image = MakeImage({10, 10});
  image->SetSprite(sprite.get());
  EXPECT_FALSE(MeshOf(image).empty());
  // Destroys the sprite while the image still refers to it; the image has to notice this at its
  // next rebuild.
  sprite.reset();
  image->SetVerticesDirty();
  EXPECT_TRUE(MeshOf(image).empty());
  // A second rebuild in the same state: the log must still hold a single line afterwards.
  image->SetVerticesDirty();
  MeshOf(image);
  EXPECT_EQ(log_.Lines(LogLevel::Error), (std::vector<std::string>{"Image 'img': its sprite is missing"}));
  image->SetSprite(nullptr);  // no sprite asked for: a flat quad again
  EXPECT_FALSE(MeshOf(image).empty());
}

TEST(RichTextParse, SplitsRunsByTagAndKeepsWhatIsNotATag) {
  const Color base = Color::white;
  struct Case {
    const char* text;
    std::vector<std::string> runs;
  };
  // A tag that cannot be read stays in the text together with its closing tag, an unclosed tag
  // applies to the end, and a closing tag with nothing open is ordinary text.
  const Case cases[] = {
      {"plain", {"plain"}},
      {"a<color=#ff0000>red</color>b", {"a", "red", "b"}},
      {"<size=30>big<color=#00ff0080>both</color></size>", {"big", "both"}},
      {"1 < 2 and <b>bold</b>", {"1 < 2 and ", "bold"}},
      {"<color=#zzzzzz>x</color>", {"<color=#zzzzzz>x</color>"}},
      {"<size=20>open", {"open"}},
      {"</size>stray", {"</size>stray"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> got;
    for (const RichTextRun& r : RichText::Parse(c.text, base, 14)) got.push_back(r.text);
    EXPECT_EQ(got, c.runs) << c.text;
  }
  const auto runs = RichText::Parse("<size=30>big<color=#00ff0080>both</color></size>", base, 14);
  EXPECT_EQ(runs[0].size, 30);
  // Nested tags add up: the inner run sets its colour and inherits size 30 from the outer tag.
  EXPECT_EQ(runs[1].size, 30);
  EXPECT_EQ(runs[1].color, Color(0, 1, 0, 128.0f / 255.0f));
  EXPECT_EQ(runs[0].color, base);
  EXPECT_EQ(RichText::Strip("a<color=#ff0000>red</color>b"), "aredb");
}

TEST_F(GraphicTest, CanvasesDrawIntoTheFrameWithFillsAndMasks) {
  // The same size as the test screen, so canvas units are pixels and the canvas centre falls on
  // (640, 360).
  auto frame = FrameRenderer::CreateOffscreen(1280, 720);
  ASSERT_NE(frame, nullptr);
  FrameRenderer::Attach(frame.get());
  CanvasDrawing::AddTo(*frame);
  // A red bar 400 wide filled to 0.25 from the left, at y 360.
  Image* bar = MakeImage({400, 40});
  bar->SetColor(Color::red);
  bar->SetType(Image::Type::Filled);
  bar->SetFillMethod(Image::FillMethod::Horizontal);
  bar->SetFillAmount(0.25f);
  // A green square half outside a mask whose own graphic is hidden.
  RectTransform* mask = AddRect("mask", canvas(), {0, 200}, {100, 100});
  mask->gameObject()->AddComponent<Mask>()->showMaskGraphic = false;
  // Centred 50 right of the mask's centre, the square spans x 640..740, and the mask ends at 690.
  AddRect("inside", mask, {50, 0}, {100, 100})->GetComponent<Image>()->SetColor(Color::green);
  // A label whose colour tag paints its second half green: look for green
  // pixels only in the right half of its line.
  RectTransform* label = AddRect("label", canvas(), {0, -200}, {200, 40}, false);
  Text* text = label->gameObject()->AddComponent<Text>();
  text->SetFontSize(32);
  text->SetAlignment(TextAnchor::MiddleCenter);
  text->SetText("下载<color=#00ff00>速度</color>");
  // A label too narrow for its text wraps it onto a second line below.
  RectTransform* narrow = AddRect("narrow", canvas(), {-400, 0}, {70, 120}, false);
  Text* wrapped = narrow->gameObject()->AddComponent<Text>();
  wrapped->SetFontSize(32);
  wrapped->SetText("解压中");
  frame->Render();
  std::unique_ptr<Texture2D> shot = frame->Snapshot();
  // Detached before the assertion below, which returns early on failure and would leave a
  // destroyed frame attached.
  FrameRenderer::Attach(nullptr);
  ASSERT_NE(shot, nullptr);
  // y counts upwards from the bottom, as on the canvas: the mask at +200 is read at y 560.
  auto at = [&](int x, int y) { return shot->GetPixel32(x, y); };
  // The bar covers x 440..540 (a quarter of 440..840).
  EXPECT_EQ(at(450, 360).r, 255);
  EXPECT_EQ(at(530, 360).r, 255);
  EXPECT_EQ(at(550, 360).r, 0);
  // The square shows only inside the mask (x 590..690): from 640 to 690.
  EXPECT_EQ(at(660, 560).g, 255);
  EXPECT_EQ(at(700, 560).g, 0);
  EXPECT_EQ(at(620, 560).r, 0);  // the mask's own white graphic is hidden
  EXPECT_EQ(at(620, 560).g, 0);
  int white_left = 0, green_left = 0, green_right = 0;
  for (int y = 140; y < 180; ++y)
    for (int x = 540; x < 740; ++x) {
      const Color32 c = at(x, y);
      // Glyph edges blend with the background, so only clearly green pixels count. White needs red
      // as well, which keeps the two tallies apart.
      if (c.g > 200 && c.r < 60) (x < 640 ? green_left : green_right)++;
      if (c.r > 200 && c.g > 200 && x < 640) ++white_left;
    }
  EXPECT_GT(white_left, 20);
  // "解压" on the first line (y 420 down to about 380), "中" on the second.
  auto ink = [&](int y0, int y1) {
    // Counts bright pixels in the label's columns, 640 - 400 = 240 plus and minus 35, for rows y0
    // up to but not including y1.
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = 205; x < 275; ++x) n += at(x, y).r > 128 ? 1 : 0;
    return n;
  };
  EXPECT_GT(ink(385, 420), 20);
  EXPECT_GT(ink(345, 380), 20);
  // The lowest part of the label stays empty, so the text took two lines and not three.
  EXPECT_EQ(ink(300, 340), 0);
  EXPECT_GT(green_right, 20);
  EXPECT_EQ(green_left, 0);
}

}  // namespace
}  // namespace vexora
