/*
 * Exercises the geometry helpers of UtilsExtend against results worked out by hand. The tests
 * named Pure pass plain values and need no scene, though the curve test seeds the shared random
 * generator. The fixture tests first build objects, then run a frame so that scripted touches or
 * mouse moves take effect, and then call the helper. Where the camera matters, the expected
 * numbers rest on the 72 pixels per unit that it shows. The Windows test sets up its own engine,
 * because the platform is chosen in the engine's options.
 */
#include "vexora/utils/UtilsExtendGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "vexora/core/Engine.h"
#include "vexora/core/GameObject.h"
#include "vexora/core/Random.h"
#include "vexora/input/Input.h"
#include "vexora/input/ScriptedInput.h"
#include "vexora/physics/BoxCollider.h"
#include "vexora/render/Camera.h"
#include "vexora/render/Grid.h"
#include "vexora/render/Tilemap.h"
#include "vexora/tween/Tween.h"
#include "vexora_test/UiFixture.h"

namespace vexora {
namespace {

// The screen is 1280 x 720. The main camera (orthographic, size 5, at
// (0, 0, -10)) shows 72 pixels per world unit, with world (0, 0) at the
// screen's centre (640, 360).
class UtilsExtendGeometryTest : public test::UiFixture {
 protected:
  // Leaves the projection at the component's defaults, which the 72 pixels per unit depend on. A
  // test that wants perspective changes it on the returned camera.
  Camera* MakeMainCamera() {
    GameObject* go = GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    go->transform()->SetPosition({0, 0, -10});
    return go->AddComponent<Camera>();
  }
  // One frame with finger 0 at `p` (or none), the mouse at `mouse`.
  void Frame(std::vector<Vector2> fingers, Vector2 mouse) {
    input().MoveMouse(mouse);
    // A finger's id is its index in the list. The touches have to be queued before Step, which
    // runs the frame that delivers them.
    for (std::size_t i = 0; i < fingers.size(); ++i)
      input().At(0).touches.push_back({static_cast<int>(i), fingers[i]});
    Step();
  }
};

// The checks are non-fatal, so one failing component still lets the others be reported.
void ExpectNear(Vector2 a, Vector2 b) {
  EXPECT_NEAR(a.x, b.x, 1e-3f);
  EXPECT_NEAR(a.y, b.y, 1e-3f);
}
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// Degrees go in and a unit vector comes out, counted counterclockwise from +x.
TEST(UtilsExtendGeometryPure, AnglesAndDirections) {
  ExpectNear(UtilsExtend::DirectionToDegrees(90), Vector2(0, 1));
  ExpectNear(UtilsExtend::DirectionToDegrees(180), Vector2(-1, 0));
  ExpectNear(UtilsExtend::DirectionToDegrees(-45), Vector2(std::sqrt(0.5f), -std::sqrt(0.5f)));

  // The rotation turns +x onto the direction from the first point to the second.
  const Quaternion up = UtilsExtend::AngleByVector({0, 0}, {0, 1});
  ExpectNear(up * Vector3::right, Vector3::up);
  EXPECT_NEAR(up.eulerAngles().z, 90, 1e-3f);
  // The third argument is added to the angle in degrees: 90 - 90 = 0, the identity.
  EXPECT_TRUE(UtilsExtend::RoundEqual(UtilsExtend::AngleByVector({0, 0}, {0, 1}, -90), Quaternion::identity));
  // From (1, 1) towards (0, 0): down-left, 225 degrees.
  ExpectNear(UtilsExtend::AngleByVector({1, 1}, {0, 0}) * Vector3::right,
             Vector3(-std::sqrt(0.5f), -std::sqrt(0.5f), 0));
}

TEST(UtilsExtendGeometryPure, DistancesAndTolerantEquality) {
  // The result stays squared: differences of 3, 4 and 12 give 169, not 13.
  EXPECT_FLOAT_EQ(UtilsExtend::DistanceNoSqrt(Vector3(1, 2, 3), Vector3(4, 6, 15)), 9 + 16 + 144);
  EXPECT_FLOAT_EQ(UtilsExtend::DistanceNoSqrt(Vector2(-1, 2), Vector2(2, -2)), 25);

  // The nearest float to 1.000001 lies about 9.5e-7 above 1, just within the 1e-6 bound; the next
  // case is ten times further away.
  EXPECT_TRUE(UtilsExtend::RoundEqual(1.0f, 1.000001f));
  EXPECT_FALSE(UtilsExtend::RoundEqual(1.0f, 1.00001f));
  EXPECT_TRUE(UtilsExtend::RoundEqual(0.0f, 1e-6f));  // the bound itself is equal
  EXPECT_TRUE(UtilsExtend::RoundEqual(Vector2(1, 2), Vector2(1, 2.0000005f)));
  // One component out of tolerance is enough to make the whole value unequal.
  EXPECT_FALSE(UtilsExtend::RoundEqual(Vector3(1, 2, 3), Vector3(1, 2, 3.0001f)));
  EXPECT_FALSE(UtilsExtend::RoundEqual(Quaternion(0, 0, 0, 1), Quaternion(0, 0, 0, 0.9999f)));  // w counts
}

TEST(UtilsExtendGeometryPure, PackedCells) {
  struct Case {
    std::int32_t packed;
    int x, y;
  };
  // x is the signed upper 16 bits and y the signed lower 16 bits. In the first case the lower
  // half, 65534, reads as -2 while x stays 3. Computing 3 * 65536 - 2 instead would borrow from
  // the upper half and unpack to x = 2.
  const std::vector<Case> cases = {
      {3 * 65536 + 65534, 3, -2},
      {-65536, -1, 0},
      {0x7FFF7FFF, 32767, 32767},
      {static_cast<std::int32_t>(0x80008000u), -32768, -32768},
      {5, 0, 5},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UtilsExtend::XY(c.packed), Vector2Int(c.x, c.y)) << c.packed;
    EXPECT_EQ(UtilsExtend::X(c.packed), c.x);
    EXPECT_EQ(UtilsExtend::Y(c.packed), c.y);
  }
  // Cells (1, 1) and (4, 5): 9 + 16 = 25, a squared distance with no root taken.
  EXPECT_FLOAT_EQ(UtilsExtend::DistanceRound(1 * 65536 + 1, 4 * 65536 + 5), 25);
  // (-1, 0) and (0, -2): the signs survive unpacking.
  EXPECT_FLOAT_EQ(UtilsExtend::DistanceRound(-65536, 65534), 5);
  // (-32768, 0) to (32767, 0): 65535 squared does not fit 32 bits.
  EXPECT_FLOAT_EQ(UtilsExtend::DistanceRound(static_cast<std::int32_t>(0x80000000u), 0x7FFF0000), 4294836225.0f);
}

TEST(UtilsExtendGeometryPure, EightRoundOrder) {
  // The comparison covers the order as well as the cells, and the centre is not among them. The
  // order is irregular: the right column runs y -2, 0, +2, but the left one +2, -2, 0.
  const std::vector<Vector2Int> expected = {{10, 8}, {10, 12}, {12, 8}, {12, 10},
                                            {12, 12}, {8, 12}, {8, 8}, {8, 10}};
  EXPECT_EQ(UtilsExtend::EightRound(Vector2Int(10, 10), 2), expected);
  // Without a second argument the step is 1.
  const std::vector<Vector2> around = UtilsExtend::EightRound(Vector2(0.5f, 0.5f));
  const std::vector<Vector2> expectedF = {{0.5f, -0.5f}, {0.5f, 1.5f}, {1.5f, -0.5f}, {1.5f, 0.5f},
                                          {1.5f, 1.5f},  {-0.5f, 1.5f}, {-0.5f, -0.5f}, {-0.5f, 0.5f}};
  // Fatal on purpose: the loop below indexes eight elements and must not run on a shorter result.
  ASSERT_EQ(around.size(), 8u);
  for (std::size_t i = 0; i < 8; ++i) ExpectNear(around[i], expectedF[i]);
}

TEST(UtilsExtendGeometryPure, CurvesAndBezier) {
  // The arc adds 4 * height * t * (1 - t) to the straight line: 4 * 5 * 0.25 = 5 at the middle,
  // and 4 * 5 * 1.5 * -0.5 = -15 at t = 1.5.
  ExpectNear(UtilsExtend::Parabola(Vector3(0, 0, 0), Vector3(10, 0, 0), 5, 0.5f), Vector3(5, 5, 0));
  // The line is clamped, the arc is not.
  ExpectNear(UtilsExtend::Parabola(Vector3(0, 0, 0), Vector3(10, 0, 0), 5, 1.5f), Vector3(10, -15, 0));
  ExpectNear(UtilsExtend::Parabola(Vector2(0, 2), Vector2(4, 2), 1, 0.25f), Vector2(1, 2.75f));
  // Three points make this a quadratic curve, with weights (1-t)^2, 2t(1-t) and t^2. At 0.5 the y
  // is 0.5 * 2 = 1.
  ExpectNear(UtilsExtend::CalculateCubicBezierPoint(0.5f, {0, 0, 0}, {1, 2, 0}, {2, 0, 0}), Vector3(1, 1, 0));
  // t is not clamped: at 2 the weights are 1, -4 and 4, so x = -4 + 8 = 4 and y = -8.
  ExpectNear(UtilsExtend::CalculateCubicBezierPoint(2, {0, 0, 0}, {1, 2, 0}, {2, 0, 0}), Vector3(4, -8, 0));
}

TEST(UtilsExtendGeometryPure, DrawCurveSteps) {
  const Vector3 start(0, 1, 0), end(4, 3, 2);
  Random::InitState(7);
  // Four steps give t = 0.25, 0.5, 0.75 and 1, so the start point is left out and the last point
  // is exactly the end.
  const std::vector<Vector3> points = UtilsExtend::DrawCurve(start, end, 4);
  ASSERT_EQ(points.size(), 4u);
  EXPECT_EQ(points.back(), end);
  // The same draw of r, then the control point of the rule: x and z are
  // sums, y is the sum scaled by r.
  Random::InitState(7);
  // Repeats the draw made inside DrawCurve. This matches only while DrawCurve takes r as its first
  // draw after seeding and from the same range.
  const float r = Random::Range(0.1f, 0.5f);
  const Vector3 control(4, 4 * r, 2);
  // The weights of t = 0.25: 0.75^2, 2 * 0.25 * 0.75 and 0.25^2.
  ExpectNear(points[0], 0.5625f * start + 0.375f * control + 0.0625f * end);
  ExpectNear(points[1], 0.25f * start + 0.5f * control + 0.25f * end);

  // A count of zero or less gives an empty list; leaving the count out gives 150 points.
  EXPECT_TRUE(UtilsExtend::DrawCurve(start, end, 0).empty());
  EXPECT_TRUE(UtilsExtend::DrawCurve(start, end, -3).empty());
  EXPECT_EQ(UtilsExtend::DrawCurve(start, end).size(), 150u);
}

TEST_F(UtilsExtendGeometryTest, CurClickPositionInAScreenSpaceParent) {
  // Anchored at the canvas centre: the rectangle's pivot sits at (740, 410).
  RectTransform* parent = AddRect("pad", canvas(), {100, 50}, {300, 300});
  struct Case {
    std::vector<Vector2> fingers;
    Vector2 mouse;
    Vector2 expected;
  };
  // Expected is the screen point minus the pivot: (750 - 740, 400 - 410) = (10, -10). In the
  // finger cases the mouse rests at (0, 0), which would give (-740, -410), so they also show that
  // a finger wins over the mouse.
  const std::vector<Case> cases = {
      {{{750, 400}}, {0, 0}, {10, -10}},                // one finger
      {{{700, 500}, {10, 10}}, {0, 0}, {-40, 90}},      // the first of two fingers
      {{}, {640, 360}, {-100, -50}},                    // no finger: the mouse
  };
  for (const Case& c : cases) {
    Frame({}, {0, 0});  // lifts the fingers of the case before
    Frame(c.fingers, c.mouse);
    ExpectNear(UtilsExtend::CurClickPosition(*parent), c.expected);
  }

  // A scaled parent divides the offset.
  parent->SetLocalScale({2, 2, 1});
  Frame({{{760, 430}}}, {0, 0});
  ExpectNear(UtilsExtend::CurClickPosition(*parent), {10, 10});
}

TEST_F(UtilsExtendGeometryTest, CurClickPositionThroughTheMainCamera) {
  MakeMainCamera();
  GameObject* stick = GameObject::Create("stick");
  stick->transform()->SetPosition({1, 0, 0});
  // Without this turn, local and world offsets would both be (1, 1) and the test could not tell
  // them apart.
  stick->transform()->SetLocalEulerAngles({0, 0, 90});  // local x is world up

  Frame({{{640 + 72 * 2, 360 + 72}}}, {0, 0});  // world (2, 1)
  // World offset (1, 1) from the stick; turned back by 90 degrees: (1, -1).
  ExpectNear(UtilsExtend::CurClickPosition(*stick->transform(), true), {1, -1});
}

TEST_F(UtilsExtendGeometryTest, CurClickPositionWithoutMainCameraLogsAndGivesZero) {
  GameObject* stick = GameObject::Create("stick");
  // The touch is off centre, so with a camera the result would be about (0.83, 0.56). The zero
  // therefore comes from the missing camera.
  Frame({{{700, 400}}}, {0, 0});
  ExpectNear(UtilsExtend::CurClickPosition(*stick->transform(), true), {0, 0});
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "CurClickPosition: no main camera"));
}

TEST_F(UtilsExtendGeometryTest, CheckIsInCarmeraIsStrictlyInside) {
  MakeMainCamera();  // the view spans x -8.889..8.889, y -5..5
  GameObject* obj = GameObject::Create("obj");
  struct Case {
    Vector3 position;
    bool inside;
  };
  // Half the view's width is the size times the aspect ratio, 5 * 1280 / 720 = 8.889. An object
  // exactly on this edge counts as outside.
  const float left = -1280.0f / 720.0f * 5;
  const std::vector<Case> cases = {
      {{0, 0, 0}, true},         {{left, 0, 0}, false},  {{left + 0.01f, 0, 0}, true},
      {{0, 5, 0}, false},        {{0, -4.99f, 0}, true}, {{20, 0, 0}, false},
      {{0, 0, -50}, true},  // behind the camera: depth is not tested
  };
  for (const Case& c : cases) {
    obj->transform()->SetPosition(c.position);
    EXPECT_EQ(UtilsExtend::CheckIsInCarmera(*obj->transform()), c.inside) << c.position.x << "," << c.position.y;
  }
}

TEST_F(UtilsExtendGeometryTest, WorldObjectsOverTheInterface) {
  MakeMainCamera();
  GameObject* hero = GameObject::Create("hero");
  hero->transform()->SetPosition({2, -1, 0});  // screen (784, 288)
  RectTransform* layer = AddRect("layer", canvas(), {-40, 20}, {100, 100}, false);  // pivot at (600, 380)
  // Screen point minus pivot: 784 - 600 = 184 and 288 - 380 = -92. The z of 10 is the object's
  // depth in front of the camera at z -10.
  ExpectNear(UtilsExtend::ObjPositonToUILocalPosition(*hero->transform(), *layer), Vector3(184, -92, 10));
  // With no layer given, the result is the object's world position again.
  const Vector3 back = UtilsExtend::ObjPositonToUILocalPosition(*hero->transform());
  ExpectNear(back, Vector3(2, -1, 0));
}

TEST_F(UtilsExtendGeometryTest, CheckInRangeComparesTheScreenDistanceWithTheMeanDiagonal) {
  MakeMainCamera();
  // A world-space pair: 72 pixels per unit on the screen.
  auto rect = [](const char* name, Vector3 pos, Vector2 size) {
    GameObject* go = GameObject::Create(name);
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetSizeDelta(size);
    go->transform()->SetPosition(pos);
    return rt;
  };
  RectTransform* a = rect("a", {0, 0, 0}, {60, 80});
  RectTransform* b = rect("b", {0, 0, 0}, {120, 80});  // w 90, h 80: reach sqrt(8100 + 6400) = 120.4
  struct Case {
    Vector3 position;
    bool inRange;
  };
  // The first two cases sit on either side of the 120.4 reach, at 120 and 121 pixels. Depth enters
  // in world units without the factor 72, so 121 units of z are already too far.
  const std::vector<Case> cases = {
      {{120.0f / 72, 0, 0}, true},
      {{121.0f / 72, 0, 0}, false},
      {{1, 1, 0}, true},       // 101.8 pixels
      {{0, 0, 121}, false},    // the depth difference counts
  };
  for (const Case& c : cases) {
    b->transform()->SetPosition(c.position);
    EXPECT_EQ(UtilsExtend::CheckInRange(*a, *b), c.inRange) << c.position.x << "," << c.position.z;
  }
}

TEST_F(UtilsExtendGeometryTest, CellCentreOfATileMap) {
  GameObject* grid = GameObject::Create("Grid");
  grid->AddComponent<Grid>()->SetCellSize({2, 1, 0});
  grid->transform()->SetPosition({10, 0, 0});
  GameObject* ground = GameObject::Create("Ground", grid->transform());
  auto* map = ground->AddComponent<Tilemap>();
  // Grid origin plus the cell index and a half, times the cell size: 10 + 2.5 * 2 = 15 and 3.5 * 1
  // = 3.5. The tilemap takes this layout from its parent. Without indices, cell (0, 0) is used.
  ExpectNear(UtilsExtend::GetCellCenterWorld(*map, 2, 3), Vector3(15, 3.5f, 0));
  ExpectNear(UtilsExtend::GetCellCenterWorld(*map), Vector3(11, 0.5f, 0));
}

TEST_F(UtilsExtendGeometryTest, ObjCastRayPositionMovesOntoATaggedHit) {
  Camera* cam = MakeMainCamera();
  cam->SetOrthographic(false);
  GameObject* floor = GameObject::Create("floor");
  floor->transform()->SetPosition({0, 0, 5});
  floor->AddComponent<BoxCollider>()->SetSize({20, 20, 2});  // front face at z 4
  floor->SetTag("Finish");
  GameObject* marker = GameObject::Create("marker");
  // A place that no hit in this test could produce, so an unchanged position proves that nothing
  // was moved.
  marker->transform()->SetPosition({7, 7, 7});

  // No touch on this (non-Windows) player: nothing moves.
  Frame({}, {640, 360});
  // The mouse points at the floor here, so a helper that read it on this platform would move the
  // marker.
  UtilsExtend::ObjCastRayPosition(*marker->transform(), "Finish");
  ExpectNear(marker->transform()->position(), Vector3(7, 7, 7));

  // A touch at the centre: the ray along +z hits the face at (0, 0, 4).
  Frame({{{640, 360}}}, {0, 0});
  // The ray does hit the floor, but its tag differs from the one asked for, so the marker stays.
  UtilsExtend::ObjCastRayPosition(*marker->transform(), "Respawn");
  ExpectNear(marker->transform()->position(), Vector3(7, 7, 7));
  UtilsExtend::ObjCastRayPosition(*marker->transform(), "Finish");
  // The marker is set 0.1 above the hit point in y.
  ExpectNear(marker->transform()->position(), Vector3(0, 0.1f, 4));
}

TEST(UtilsExtendGeometryWindows, ObjCastRayPositionTakesTheMouseOnWindows) {
  EngineOptions options;
  options.clock = std::make_shared<ManualClock>();
  options.platform = RuntimePlatform::WindowsPlayer;
  // The engine has to exist before the scripted input is installed and the objects are created.
  Engine engine(options);
  auto input = std::make_shared<ScriptedInput>();
  Input::Install(input);
  GameObject* camera = GameObject::Create("Main Camera");
  camera->SetTag("MainCamera");
  camera->transform()->SetPosition({0, 0, -10});
  camera->AddComponent<Camera>();
  GameObject* wall = GameObject::Create("wall");
  wall->AddComponent<BoxCollider>()->SetSize({2, 2, 2});  // front face at z -1
  wall->SetTag("Finish");
  GameObject* marker = GameObject::Create("marker");

  input->MoveMouse({640 + 36, 360});  // world x 0.5, no touch at all
  // The tick lets the engine take in the mouse move before the ray is cast.
  engine.Tick();
  UtilsExtend::ObjCastRayPosition(*marker->transform(), "Finish");
  ExpectNear(marker->transform()->position(), Vector3(0.5f, 0.1f, -1));
  // The installed input is global state; resetting it keeps this script from reaching later tests.
  Input::Install(nullptr);
}

TEST_F(UtilsExtendGeometryTest, DoParabolaArcsAndLandsOnTheEnd) {
  GameObject* ball = GameObject::Create("ball");
  ball->transform()->SetPosition({0, 0, 0});
  const Tween tween = UtilsExtend::DoParabola(*ball->transform(), {10, 0, 0}, 1.0f);
  // 25 steps of 0.02 s make 0.5 s of the 1 s tween, where 4 * 100 * 0.5 * 0.5 = 100.
  Steps(25, 0.02);  // half way, linear: the top of the 100-unit arc
  ExpectNear(ball->transform()->position(), Vector3(5, 100, 0), 1e-2f);
  // Brings the total to 1.1 s, past the duration, so the tween has ended and the position must
  // equal the end exactly, without tolerance.
  Steps(30, 0.02);
  EXPECT_FALSE(tween.IsActive());
  EXPECT_EQ(ball->transform()->position(), Vector3(10, 0, 0));
}

}  // namespace
}  // namespace vexora
