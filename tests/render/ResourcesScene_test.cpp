// Scenes that name their sprites, atlases and tile maps by resource path:
// a resources bundle built here, components filled from template JSON.

#include <gtest/gtest.h>

#include "Golden.h"
#include "RenderFixture.h"
#include "vexora/assets/AssetBundleBuilder.h"
#include "vexora/core/GameObject.h"
#include "vexora/core/Template.h"
#include "vexora/render/Camera.h"
#include "vexora/render/FrameRenderer.h"
#include "vexora/render/Grid.h"
#include "vexora/render/ParticleSystem.h"
#include "vexora/render/RenderComponents.h"
#include "vexora/render/Resources.h"
#include "vexora/render/Screen.h"
#include "vexora/render/SpriteAtlas.h"
#include "vexora/render/SpriteRenderer.h"
#include "vexora/render/TileMapData.h"
#include "vexora/render/Tilemap.h"
#include "vexora_test/EngineFixture.h"

namespace vexora {
namespace {

// 32x16 tiles texture: grass (green, with a darker blade) on the left,
// water (blue, with a light wave) on the right.
std::unique_ptr<Texture2D> TilesTexture() {
  // Both tiles keep their details off the edges of the column range or row range they sit in, so
  // most of each tile is one plain colour that a pixel test can name.
  auto t = std::make_unique<Texture2D>(32, 16, "tiles");
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 32; ++x) {
      Color32 c = x < 16 ? Color32(60, 170, 60, 255) : Color32(40, 90, 200, 255);
      // Two blades, at columns 5 and 10, rows 5 to 10.
      if (x < 16 && (x == 5 || x == 10) && y > 4 && y < 11) c = Color32(20, 110, 20, 255);
      // A one-pixel line at row 8, broken at x = 16, 20, 24 and 28.
      if (x >= 16 && y == 8 && (x % 4) != 0) c = Color32(150, 200, 255, 255);
      t->SetPixel32(x, y, c);
    }
  t->Apply();
  return t;
}

// Builds a bundle in memory with a two-sprite texture, a one-sprite atlas and a tile map, and
// installs it as the bundle that Resources reads. The tests then reach these assets by path,
// directly or through component fields.
class ResourcesScene : public test::EngineFixture {
 protected:
  ResourcesScene() {
    // Templates name their components by type string, so the types are registered before a test
    // parses one.
    RegisterRenderComponents();
    AssetBundleBuilder b("resources");
    auto tiles = TilesTexture();
    // At 16 pixels per unit each tile is one unit square, which matches the grid's cell size of 1.
    // Grass comes first, and that is the sprite the bare path "tiles" gives.
    EXPECT_TRUE(b.AddTexture("resources/tiles", "tiles", tiles->EncodeToPNG(),
                             {{"grass", Rect(0, 0, 16, 16), Vector2(0.5f, 0.5f), 16},
                              {"water", Rect(16, 0, 16, 16), Vector2(0.5f, 0.5f), 16}}))
        << b.error();
    auto quad_tex = test::QuadrantTexture();
    auto a = test::WholeSprite(*quad_tex, 16);
    // The sprite takes the texture's name, so the atlas entry is called "quadrants".
    auto atlas = SpriteAtlas::Encode(*quad_tex, {a.get()});
    EXPECT_TRUE(b.AddAsset("resources/ui/icons", "icons", "SpriteAtlas", atlas)) << b.error();
    // The first row is the top one, so "wwwwgg" is y = 2 and "gggg.g" is y = 0; a dot leaves the
    // cell empty. The palette mixes a bare texture path with a path to one sprite in it, written
    // in another case.
    const std::string map = R"({"palette": {"g": "tiles", "w": "Tiles/water"},
                                "rows": ["wwwwgg",
                                         "wwgggg",
                                         "gggg.g"]})";
    EXPECT_TRUE(b.AddAsset("resources/maps/shore", "shore", "TileMap",
                           std::span(reinterpret_cast<const std::uint8_t*>(map.data()), map.size())));
    std::string error;
    auto bytes = b.Build(&error);
    EXPECT_TRUE(bytes) << error;
    Resources::SetBundle(AssetBundle::LoadFromMemory(*bytes, &error));
    EXPECT_TRUE(Resources::bundle()) << error;
  }
  ~ResourcesScene() override {
    // The bundle, the attached frame and the resolution are static state that would outlast the
    // test.
    Resources::SetBundle(nullptr);
    FrameRenderer::Attach(nullptr);
    Screen::SetResolution(Screen::kDefaultWidth, Screen::kDefaultHeight);
  }
};

TEST_F(ResourcesScene, LoadAndLoadAllFindSpritesByPath) {
  // Paths ignore case.
  Sprite* grass = Resources::Load<Sprite>("TILES");
  ASSERT_TRUE(grass);
  EXPECT_EQ(grass->name(), "grass");
  EXPECT_EQ(Resources::LoadAll<Sprite>("tiles").size(), 2u);
  EXPECT_EQ(Resources::LoadAll<Sprite>("").size(), 3u);  // the atlas's sprite too
  EXPECT_EQ(Resources::LoadAll<Sprite>("til").size(), 0u) << "a folder matches whole segments only";
  EXPECT_EQ(Resources::Load<Sprite>("nothing/here"), nullptr);

  auto* atlas = Resources::Load<SpriteAtlas>("ui/icons");
  ASSERT_TRUE(atlas);
  EXPECT_EQ(atlas->spriteCount(), 1);
  EXPECT_EQ(atlas->GetSprites()[0]->name(), "quadrants");
  EXPECT_TRUE(atlas->GetSprite("quadrants")->texture());
  EXPECT_EQ(atlas->GetSprite("missing"), nullptr);
  atlas->GetSprite("missing");
  // This is the total for the whole test, so the failed Load of "nothing/here" must not have
  // logged an error either.
  EXPECT_EQ(log_.Lines(LogLevel::Error).size(), 1u) << "a missing entry is logged once";
}

TEST_F(ResourcesScene, TileMapFromATemplateGolden) {
  auto frame = FrameRenderer::CreateOffscreen(128, 96);
  FrameRenderer::Attach(frame.get());
  // The gap of 0.125 makes cells repeat every 1.125 units while the tiles stay one unit wide,
  // which leaves strips of background between them.
  auto scene = Template::Parse(R"({"name": "World", "children": [
      {"name": "Main Camera", "tag": "MainCamera",
       "transform": {"position": [3, 1.5, -10]},
       "components": [{"type": "Camera", "fields": {"orthographicSize": 2.5,
                       "backgroundColor": [0.1, 0.1, 0.1, 1]}}]},
      {"name": "Grid", "components": [{"type": "Grid", "fields": {"cellSize": [1, 1, 0], "cellGap": [0.125, 0.125, 0]}}],
       "children": [{"name": "Shore", "components": [{"type": "Tilemap", "fields": {"map": "maps/shore"}}]}]},
      {"name": "Flag", "transform": {"position": [5.5, 3, 0]},
       "components": [{"type": "SpriteRenderer", "fields": {"sprite": "tiles/water", "flipX": true,
                       "color": [1, 0.5, 0.5, 1], "sortingOrder": 2}}]}]})");
  GameObject* world = scene->Instantiate();
  ASSERT_TRUE(world);
  auto* map = world->transform()->Find("Grid/Shore")->gameObject()->GetComponent<Tilemap>();
  ASSERT_TRUE(map);
  // Three rows of six cells, less the one dot.
  EXPECT_EQ(map->tileCount(), 17);
  EXPECT_EQ(map->GetSprite(Vector3Int(0, 2, 0))->name(), "water");  // top row, left
  // The dot in the bottom row: column 4, y = 0.
  EXPECT_FALSE(map->HasTile(Vector3Int(4, 0, 0)));
  // Cell (2, 1) starts at 2 * 1.125, 1 * 1.125; its centre is half a cell on.
  const Vector3 c = map->GetCellCenterWorld(Vector3Int(2, 1, 0));
  // 2 * 1.125 + 0.5 = 2.75, and below 1.125 + 0.5 = 1.625. The half is of the cell's size, without
  // the gap.
  EXPECT_NEAR(c.x, 2.75f, 1e-5f);
  EXPECT_NEAR(c.y, 1.625f, 1e-5f);
  EXPECT_EQ(Camera::main()->orthographicSize(), 2.5f);

  Step();  // the engine's render pass draws the attached frame
  EXPECT_TRUE(map->isVisible());
  EXPECT_TRUE(test::MatchesGolden(*frame, "tile_map"));
  // Cell (0, 0) is grass; with the camera at x = 3 (16 pixels per unit
  // vertically: 96 / 5 = 19.2), its centre (0.5, 0.5) lands at
  // 64 + (0.5 - 3) * 19.2 = 16, 48 + (0.5 - 1.5) * 19.2 = 28.8.
  const Color32 grass = frame->Snapshot()->GetPixel32(16 - 2, 29);
  // The cell starts at 64 - 3 * 19.2 = 6.4, so pixel 14 falls on texture column (14.5 - 6.4) /
  // 19.2 * 16 = 6.75, between the blades at 5 and 10, where the grass is plain green.
  EXPECT_EQ(grass, Color32(60, 170, 60, 255));
}

// Takes live components through capture, JSON text, parsing and a new instance, so a field lost at
// any of these stages shows up in the copy.
TEST_F(ResourcesScene, FieldsSurviveACapturedTemplate) {
  GameObject* go = GameObject::Create("Thing");
  auto* cam = go->AddComponent<Camera>();
  cam->SetOrthographic(false);
  cam->SetFieldOfView(42);
  cam->SetRect(Rect(0, 0, 0.5f, 1));
  auto* r = go->AddComponent<SpriteRenderer>();
  // Set by path, not by pointer, so that the template has something it can write down and the copy
  // can load again.
  r->SetSpritePath("tiles/water");
  r->SetDrawMode(SpriteDrawMode::Tiled);
  r->SetSize(Vector2(3, 2));
  r->SetSortingLayerName("Front");
  auto* p = go->AddComponent<ParticleSystem>();
  p->looping = false;
  p->emissionRate = 7;
  p->randomSeed = 99;
  GameObject* child = GameObject::Create("Map", go->transform());
  auto* t = child->AddComponent<Tilemap>();
  // A negative row checks that cell coordinates keep their sign in the text form.
  t->SetTile(Vector3Int(3, -2, 0), "tiles/water");

  auto captured = Template::FromObject(*go);
  auto again = Template::Parse(captured->ToJson());
  GameObject* copy = again->Instantiate();
  auto* cam2 = copy->GetComponent<Camera>();
  EXPECT_FALSE(cam2->orthographic());
  // Exact comparison is fine here: 42, like the other numbers used, has an exact float value.
  EXPECT_EQ(cam2->fieldOfView(), 42);
  EXPECT_EQ(cam2->rect(), Rect(0, 0, 0.5f, 1));
  auto* r2 = copy->GetComponent<SpriteRenderer>();
  // The copy holds a loaded sprite, so the path was both kept and resolved.
  EXPECT_EQ(r2->sprite()->name(), "water");
  EXPECT_EQ(r2->drawMode(), SpriteDrawMode::Tiled);
  EXPECT_EQ(r2->size(), Vector2(3, 2));
  EXPECT_EQ(r2->sortingLayerName(), "Front");
  auto* p2 = copy->GetComponent<ParticleSystem>();
  EXPECT_FALSE(p2->looping);
  EXPECT_EQ(p2->emissionRate, 7);
  EXPECT_EQ(p2->randomSeed, 99u);
  auto* t2 = copy->transform()->Find("Map")->gameObject()->GetComponent<Tilemap>();
  EXPECT_EQ(t2->GetSprite(Vector3Int(3, -2, 0))->name(), "water");
}

// Four mistakes in one template: a missing sprite, a number where flipX wants a flag, a malformed
// tile entry and a missing map. Each has to be named in the error log.
TEST_F(ResourcesScene, WrongFieldValuesAreNamedAndMissingPathsLogged) {
  auto scene = Template::Parse(R"({"name": "Bad", "components": [
      {"type": "SpriteRenderer", "fields": {"sprite": "no/sprite", "flipX": 3}},
      {"type": "Tilemap", "fields": {"tiles": ["1,2:tiles/grass", "nonsense"], "map": "maps/none"}}]})");
  GameObject* go = scene->Instantiate();
  // Bad fields do not stop the object from being made.
  ASSERT_TRUE(go);
  // Called on the spot, so joined is a string, which the checks below also print when they fail.
  // It is gathered straight after Instantiate, with no frame or render pass in between.
  auto joined = [&] {
    std::string all;
    for (const auto& l : log_.Lines(LogLevel::Error)) all += l + "\n";
    return all;
  }();
  EXPECT_NE(joined.find("flipX"), std::string::npos) << joined;
  EXPECT_NE(joined.find("no/sprite"), std::string::npos) << joined;
  EXPECT_NE(joined.find("nonsense"), std::string::npos) << joined;
  EXPECT_NE(joined.find("maps/none"), std::string::npos) << joined;
  // The good entry "1,2:tiles/grass" survives, though the entry beside it and the map both failed.
  EXPECT_EQ(go->GetComponent<Tilemap>()->tileCount(), 1);
}

}  // namespace
}  // namespace vexora
