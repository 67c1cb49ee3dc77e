/*
 * Checks ray casts against hits worked out by hand: shapes, transforms, layers, distance limits,
 * rays that start inside a collider, and bad input. Most tests share the fixture's engine for
 * their whole run, while the placement and world tests build engines of their own. Colliders are
 * changed through their ordinary setters and then queried, often with no frame in between, so the
 * tests also pin down when a change reaches the collision world. Two tests look into that world
 * directly, to count synchronisations and to see it disappear.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "physics/detail/CollisionWorld.h"
#include "vexora/core/LayerMask.h"
#include "vexora/core/Quaternion.h"

namespace vexora {
namespace {

using test::Box;
using test::ExpectNear;
using test::First;
using test::Sphere;

class Raycast : public test::PhysicsFixture {};

// One collider, one ray; the expected hit worked out by hand from the
// shape's equations.
struct GeometryCase {
  const char* name;
  // Placing is deferred to a function so that the collider exists only while its own case runs.
  std::function<Collider*()> place;
  Vector3 origin, direction;
  bool hits;
  float distance;
  // Distance, point and normal are compared only when a hit was both expected and found; the
  // misses leave them empty.
  Vector3 point, normal;
};

TEST_F(Raycast, HitsAndMissesMatchTheGeometry) {
  const float r2 = std::sqrt(2.0f);
  auto capsule = [](const Vector3& at, float radius, float height, int direction) {
    // The arguments are captured by copy, because the returned function runs later, in the loop,
    // when this call's parameters are gone.
    return [=] {
      GameObject* go = GameObject::Create("capsule");
      go->transform()->SetPosition(at);
      auto* c = go->AddComponent<CapsuleCollider>();
      c->SetRadius(radius);
      c->SetHeight(height);
      c->SetDirection(direction);
      return static_cast<Collider*>(c);
    };
  };
  // The boxes at (0, 0, 5) with size 2 span z 4 to 6 and x and y -1 to 1. That is why x 1.01 just
  // misses, while the off-centre ray at (0.5, -0.9) still hits at 4.
  const GeometryCase cases[] = {
      {"box face ahead", [] { return static_cast<Collider*>(Box({0, 0, 5}, {2, 2, 2})); }, {0, 0, 0}, {0, 0, 1}, true, 4, {0, 0, 4}, {0, 0, -1}},
      {"box beside the ray", [] { return static_cast<Collider*>(Box({0, 0, 5}, {2, 2, 2})); }, {0, 0, 0}, {0, 1, 0}, false, 0, {}, {}},
      {"box behind the origin", [] { return static_cast<Collider*>(Box({0, 0, -5}, {2, 2, 2})); }, {0, 0, 0}, {0, 0, 1}, false, 0, {}, {}},
      {"box off-centre", [] { return static_cast<Collider*>(Box({0, 0, 5}, {2, 2, 2})); }, {0.5f, -0.9f, 0}, {0, 0, 1}, true, 4, {0.5f, -0.9f, 4},
       {0, 0, -1}},
      {"box just missed", [] { return static_cast<Collider*>(Box({0, 0, 5}, {2, 2, 2})); }, {1.01f, 0, 0}, {0, 0, 1}, false, 0, {}, {}},
      // Enters z = 5 at (5, 0, 5), already inside x 4..6.
      {"box diagonal", [] { return static_cast<Collider*>(Box({5, 0, 6}, {2, 2, 2})); }, {0, 0, 0}, {1, 0, 1}, true, 5 * r2, {5, 0, 5}, {0, 0, -1}},
      {"box from below, long direction", [] { return static_cast<Collider*>(Box({0, 10, 0}, {4, 2, 4})); }, {1, 0, 1}, {0, 7, 0}, true, 9, {1, 9, 1},
       {0, -1, 0}},
      {"thin box (a floor)", [] { return static_cast<Collider*>(Box({0, -1, 0}, {10, 0, 10})); }, {2, 5, 2}, {0, -1, 0}, true, 6, {2, -1, 2},
       {0, 1, 0}},
      {"sphere head-on", [] { return static_cast<Collider*>(Sphere({0, 0, 10}, 1)); }, {0, 0, 0}, {0, 0, 1}, true, 9, {0, 0, 9}, {0, 0, -1}},
      // 0.6^2 + 0.8^2 = 1: enters 0.8 before the centre's plane.
      {"sphere off-centre", [] { return static_cast<Collider*>(Sphere({0, 0.6f, 10}, 1)); }, {0, 0, 0}, {0, 0, 1}, true, 9.2f, {0, 0, 9.2f},
       {0, -0.6f, -0.8f}},
      {"sphere just missed", [] { return static_cast<Collider*>(Sphere({0, 1.01f, 10}, 1)); }, {0, 0, 0}, {0, 0, 1}, false, 0, {}, {}},
      {"capsule side", capsule({3, 0, 0}, 0.5f, 2, 1), {0, 0, 0}, {1, 0, 0}, true, 2.5f, {2.5f, 0, 0}, {-1, 0, 0}},
      // y 0.9 is in the upper cap (centre y 0.5): 0.3^2 + 0.4^2 = 0.5^2.
      {"capsule cap", capsule({3, 0, 0}, 0.5f, 2, 1), {0, 0.9f, 0}, {1, 0, 0}, true, 2.7f, {2.7f, 0.9f, 0},
       {-0.6f, 0.8f, 0}},
      {"capsule above its cap", capsule({3, 0, 0}, 0.5f, 2, 1), {0, 1.01f, 0}, {1, 0, 0}, false, 0, {}, {}},
      {"capsule along x, tip", capsule({0, 0, 0}, 0.5f, 2, 0), {-5, 0, 0}, {1, 0, 0}, true, 4, {-1, 0, 0}, {-1, 0, 0}},
      {"capsule along z, side", capsule({0, 0, 0}, 0.5f, 3, 2), {0, 5, 1}, {0, -1, 0}, true, 4.5f, {0, 0.5f, 1},
       {0, 1, 0}},
      {"capsule shorter than its width is a sphere", capsule({0, 0, 5}, 0.5f, 0.5f, 1), {0, 0.3f, 0}, {0, 0, 1}, true,
       4.6f, {0, 0.3f, 4.6f}, {0, 0.6f, -0.8f}},
  };
  for (const GeometryCase& c : cases) {
    SCOPED_TRACE(c.name);
    Collider* placed = c.place();
    RaycastHit hit;
    const bool hits = Physics::Raycast(c.origin, c.direction, hit);
    EXPECT_EQ(c.hits, hits);
    // When the outcome is wrong, the check above has already failed, and comparing an unfilled hit
    // would only add noise.
    if (hits && c.hits) {
      EXPECT_NEAR(c.distance, hit.distance, 1e-3f);
      ExpectNear(c.point, hit.point);
      ExpectNear(c.normal, hit.normal);
      ASSERT_NE(hit.collider, nullptr);
      EXPECT_EQ(hit.transform, hit.collider->transform());
    }
    // All cases share one engine, so each shape is removed at once; left until the end of a frame,
    // it would stand in the way of the next case's ray.
    Object::DestroyImmediate(placed->gameObject());
  }
}

// Scale, rotation, parents and centers, each with the hit worked out by hand.
struct PlacementCase {
  const char* name;
  // Returns nothing, since a case's objects end with the engine made for it.
  std::function<void()> place;
  Vector3 origin, direction;
  float distance;
  Vector3 normal;
};

// A plain test without the fixture, because the loop makes a fresh engine for each case.
TEST(RaycastPlacement, ShapesFollowScaleRotationParentsAndCenter) {
  // The default box is one unit wide, so its half-size is 0.5 times the scale. At z 10, a scale of
  // 2 puts the face at 10 - 1 = 9, and a scale of 4 at 10 - 2 = 8. The mirrored scale of -2 counts
  // as 2. The sphere takes 0.5 * 3 = 1.5 and is met at 8.5.
  const PlacementCase cases[] = {
      {"uniform scale doubles a box", [] { Box({0, 0, 10})->transform()->SetLocalScale({2, 2, 2}); }, {0, 0, 0},
       {0, 0, 1}, 9, {0, 0, -1}},
      {"scale along the ray only", [] { Box({0, 0, 10})->transform()->SetLocalScale({1, 1, 4}); }, {0, 0, 0},
       {0, 0, 1}, 8, {0, 0, -1}},
      {"a mirrored box keeps its size", [] { Box({0, 0, 0})->transform()->SetLocalScale({-2, 1, 1}); }, {-10, 0, 0},
       {1, 0, 0}, 9, {-1, 0, 0}},
      {"a long box turned onto the ray",
       [] {
         auto* b = Box({0, 0, 0}, {1, 1, 4});
         // A quarter turn about y lays the length of 4 along x, from -2 to 2, so the ray from -10
         // travels 8.
         b->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
       },
       {-10, 0, 0}, {1, 0, 0}, 8, {-1, 0, 0}},
      // Turned 45 degrees about z (x towards y), the face that was on top
      // looks up-left: the line through (-s, s), s = sqrt(0.5) / 2, with
      // normal (-1, 1) / sqrt(2), crossed by y = 0.2 at x = 0.2 - 2 s.
      {"a box turned onto its edge",
       [] { Box({0, 0, 0})->transform()->SetRotation(Quaternion::Euler(0, 0, 45)); }, {-10, 0.2f, 0}, {1, 0, 0},
       10 + 0.2f - std::sqrt(0.5f), {-std::sqrt(0.5f), std::sqrt(0.5f), 0}},
      {"the parent's scale and offset",
       [] {
         GameObject* parent = GameObject::Create("parent");
         parent->transform()->SetLocalScale({2, 2, 2});
         Transform* child = Box({0, 0, 0})->transform();
         // With false the child keeps its local values instead of its world placement, so the
         // parent's scale of 2 applies to both its offset and its size.
         child->SetParent(parent->transform(), false);
         child->SetLocalPosition({0, 0, 5});  // world z 10, half-size 1
       },
       {0, 0.9f, 0}, {0, 0, 1}, 9, {0, 0, -1}},
      {"a sphere takes its largest axis", [] { Sphere({0, 0, 10}, 0.5f)->transform()->SetLocalScale({1, 3, 1}); },
       {0, 0, 0}, {0, 0, 1}, 8.5f, {0, 0, -1}},
      {"the center is scaled and turned",
       [] {
         auto* b = Box({0, 0, 10});
         // The offset of 1 is doubled by the scale and turned from up to forward, which puts the
         // box's middle at z 10 + 2 = 12 and its near face at 11.
         b->SetCenter({0, 1, 0});
         b->transform()->SetLocalScale({2, 2, 2});
         b->transform()->SetRotation(Quaternion::Euler(90, 0, 0));  // local up turns to world forward
       },
       {0, 0, 0}, {0, 0, 1}, 11, {0, 0, -1}},
      {"a capsule along its stretched axis",
       [] {
         GameObject* go = GameObject::Create("capsule");
         // The doubled height reaches from y -2 to 2, so the ray from y -10 meets the tip after 8.
         go->transform()->SetLocalScale({1, 2, 1});
         go->AddComponent<CapsuleCollider>();  // radius 0.5, height 2 -> 4
       },
       {0, -10, 0}, {0, 1, 0}, 8, {0, -1, 0}},
  };
  for (const PlacementCase& c : cases) {
    SCOPED_TRACE(c.name);
    EngineOptions options;
    options.clock = std::make_shared<ManualClock>();
    // Made inside the loop, so the engine and the shapes placed in it are gone before the next
    // case starts.
    Engine engine(options);
    c.place();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(c.origin, c.direction, hit));
    EXPECT_NEAR(c.distance, hit.distance, 1e-3f);
    ExpectNear(c.normal, hit.normal);
  }
}

TEST_F(Raycast, MovesReachTheWorldBeforeTheNextQuery) {
  BoxCollider* box = Box({0, 0, 5});
  EXPECT_EQ(First({0, 0, 0}, {0, 0, 1}), box);
  box->transform()->SetPosition({3, 0, 5});
  EXPECT_EQ(First({0, 0, 0}, {0, 0, 1}), nullptr);  // no frame in between
  EXPECT_EQ(First({3, 0, 0}, {0, 0, 1}), box);
  // A parent's move carries its child's collider.
  GameObject* parent = GameObject::Create("parent");
  // The parent still sits at the origin here, so the box stays at (3, 0, 5) and only the parent's
  // later move shifts it.
  box->transform()->SetParent(parent->transform());
  parent->transform()->SetPosition({0, 10, 0});
  EXPECT_EQ(First({3, 0, 0}, {0, 0, 1}), nullptr);
  EXPECT_EQ(First({3, 10, 0}, {0, 0, 1}), box);
  // Field changes too.
  box->SetSize({1, 1, 4});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({3, 10, 0}, {0, 0, 1}, hit));
  // A depth of 4 around z 5 starts at 5 - 2 = 3.
  EXPECT_NEAR(3, hit.distance, 1e-4f);
  box->SetCenter({0, 0, 1});
  ASSERT_TRUE(Physics::Raycast({3, 10, 0}, {0, 0, 1}, hit));
  // The center moves from z 5 to 6, so the face moves from 3 to 4.
  EXPECT_NEAR(4, hit.distance, 1e-4f);
}

TEST_F(Raycast, OnlyChangedCollidersAreSynced) {
  BoxCollider* a = Box({0, 0, 5});
  Box({2, 0, 5});
  Box({4, 0, 5});
  Physics::Raycast({0, 0, 0}, {0, 0, 1});
  // A query has already run, so the world exists and can be asked for its count.
  auto* world = detail::CollisionWorld::ForCurrentEngine(false);
  ASSERT_NE(world, nullptr);
  const std::uint64_t after_first = world->syncCount();
  // The first query brings each of the three colliders in once.
  EXPECT_EQ(after_first, 3u);
  Physics::Raycast({0, 0, 0}, {0, 0, 1});
  Step();
  Physics::Raycast({0, 0, 0}, {0, 0, 1});
  // Neither repeated queries nor a whole frame may sync a collider that has not changed.
  EXPECT_EQ(world->syncCount(), after_first);
  a->transform()->SetPosition({0, 1, 5});
  Physics::Raycast({0, 0, 0}, {0, 0, 1});
  // Only the moved box is synced again; the other two add nothing to the count.
  EXPECT_EQ(world->syncCount(), after_first + 1);
}

TEST_F(Raycast, OnlyEnabledCollidersOnActiveObjectsAreHit) {
  BoxCollider* box = Box({0, 0, 5});
  const Vector3 o(0, 0, 0), d(0, 0, 1);
  box->SetEnabled(false);
  EXPECT_EQ(First(o, d), nullptr);
  box->SetEnabled(true);
  EXPECT_EQ(First(o, d), box);

  GameObject* parent = GameObject::Create("parent");
  box->transform()->SetParent(parent->transform());
  // Deactivating the parent must take the child's collider out as well, although the box itself
  // stays enabled.
  parent->SetActive(false);
  EXPECT_EQ(First(o, d), nullptr);
  box->transform()->SetPosition({0, 0, 6});  // moved while out of the world
  parent->SetActive(true);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(o, d, hit));
  // The box comes back at its new place: z 6 less half its size gives 5.5. A stale placement would
  // give 4.5.
  EXPECT_NEAR(5.5f, hit.distance, 1e-4f);

  // Added to an inactive object: nothing until it is activated.
  GameObject* sleeper = GameObject::Create("sleeper");
  sleeper->SetActive(false);
  sleeper->transform()->SetPosition({0, 0, 2});
  sleeper->AddComponent<SphereCollider>();
  // The sleeper stands nearer, at z 2, yet the ray must pass through it while its object is
  // inactive.
  EXPECT_EQ(First(o, d), box);
  sleeper->SetActive(true);
  EXPECT_EQ(First(o, d)->gameObject(), sleeper);

  // Destroyed: gone at the end of the frame, the component or its object.
  Object::Destroy(sleeper->GetComponent<SphereCollider>());
  // Destroy takes effect at the end of the frame, so one frame has to run before the ray is cast
  // again.
  Step();
  EXPECT_EQ(First(o, d), box);
  // The box is a child of this object and goes with it.
  Object::Destroy(parent);
  Step();
  EXPECT_EQ(First(o, d), nullptr);
  EXPECT_EQ(detail::CollisionWorld::ForCurrentEngine(false), nullptr);  // the last one took the world with it
}

TEST_F(Raycast, LayerMasksSelectLayersByNameAndBit) {
  TagManager::SetLayerName(8, "Ground");
  BoxCollider* ground = Box({0, 0, 5}, {1, 1, 1}, "ground");
  ground->gameObject()->SetLayer(8);
  BoxCollider* wall = Box({0, 0, 10}, {1, 1, 1}, "wall");  // layer 0, "Default"
  const Vector3 o(0, 0, 0), d(0, 0, 1);
  EXPECT_EQ(First(o, d, Physics::kInfinity, LayerMask::GetMask("Ground")), ground);
  EXPECT_EQ(First(o, d, Physics::kInfinity, LayerMask::GetMask("Default")), wall);
  EXPECT_EQ(First(o, d, Physics::kInfinity, LayerMask::GetMask("Water")), nullptr);
  // Both layers are in the mask, so distance decides, and the ground at z 5 is nearer than the
  // wall at z 10.
  EXPECT_EQ(First(o, d, Physics::kInfinity, Physics::kAllLayers), ground);
  // An empty mask selects no layer, so even a ray straight at both boxes misses.
  EXPECT_EQ(First(o, d, Physics::kInfinity, 0), nullptr);
  // A layer change is seen at once.
  ground->gameObject()->SetLayer(31);
  EXPECT_EQ(First(o, d, Physics::kInfinity, LayerMask::GetMask("Ground")), nullptr);
  // Layer 31 is the sign bit of a 32-bit int, so this mask is negative. A mask test that asked for
  // a result above zero would lose this layer.
  EXPECT_EQ(First(o, d, Physics::kInfinity, 1 << 31), ground);
  // The default mask leaves out "Ignore Raycast" only.
  EXPECT_EQ(First(o, d), ground);
  ground->gameObject()->SetLayer(LayerMask::NameToLayer("Ignore Raycast"));
  EXPECT_EQ(First(o, d), wall);
  // The collider is still in the world; only the default mask hides its layer.
  EXPECT_EQ(First(o, d, Physics::kInfinity, Physics::kAllLayers), ground);
}

TEST_F(Raycast, MaxDistanceEndsTheRay) {
  Box({0, 0, 5}, {2, 2, 2});  // front face at 4
  Box({0, 0, 10}, {2, 2, 2});  // at 9
  const Vector3 o(0, 0, 0), d(0, 0, 1);
  EXPECT_FALSE(Physics::Raycast(o, d, 3.99f));
  // The limit is inclusive: a face exactly at the maximum distance is hit, while 3.99 falls short
  // of it.
  EXPECT_TRUE(Physics::Raycast(o, d, 4.0f));
  // 8.9 reaches the face at 4 but not the one at 9; 9.1 below reaches both.
  EXPECT_EQ(Physics::RaycastAll(o, d, 8.9f).size(), 1u);
  EXPECT_EQ(Physics::RaycastAll(o, d, 9.1f).size(), 2u);
  // A direction of any length: distances are in world units.
  RaycastHit hit;
  // If the limit were scaled by the direction's length, 4.5 would reach only 0.0045 units and miss
  // the face at 4.
  ASSERT_TRUE(Physics::Raycast(o, {0, 0, 0.001f}, hit, 4.5f));
  EXPECT_NEAR(4, hit.distance, 1e-4f);
}

TEST_F(Raycast, RaycastAllReturnsEachColliderOnTheRayOnce) {
  BoxCollider* near = Box({0, 0, 3});
  SphereCollider* middle = Sphere({0, 0, 6}, 1);
  BoxCollider* far = Box({0, 0, 9});
  Box({5, 0, 6});  // off the ray
  std::vector<RaycastHit> hits = Physics::RaycastAll(Ray({0, 0, 0}, {0, 0, 1}));
  ASSERT_EQ(hits.size(), 3u);
  // Sorted by distance first, so the checks below do not depend on the order in which the hits are
  // returned.
  std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  EXPECT_EQ(hits[0].collider, near);
  EXPECT_NEAR(2.5f, hits[0].distance, 1e-4f);
  EXPECT_EQ(hits[1].collider, middle);
  EXPECT_NEAR(5, hits[1].distance, 1e-4f);
  EXPECT_EQ(hits[2].collider, far);
  ExpectNear({0, 0, 8.5f}, hits[2].point);
  // The nearest is what Raycast gives.
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
  EXPECT_EQ(hit.collider, near);
  // The buffer form reuses the caller's vector.
  std::vector<RaycastHit> reused(10);
  EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, reused), 3);
  EXPECT_EQ(reused.size(), 3u);
}

// A ray that starts inside a collider does not hit it, not even where it
// leaves; what lies beyond is hit as usual.
TEST_F(Raycast, ARayStartingInsideAColliderPassesOutOfIt) {
  // The origin lies inside three shapes at once: this box reaches 2 units from it, the ball 1.5,
  // and the default capsule 0.5 to the side and 1 along y.
  BoxCollider* around = Box({0, 0, 0}, {4, 4, 4});
  SphereCollider* ball = Sphere({0, 0, 0}, 1.5f);
  GameObject* pill = GameObject::Create("pill");
  auto* capsule = pill->AddComponent<CapsuleCollider>();
  BoxCollider* beyond = Box({0, 0, 10});
  std::vector<RaycastHit> hits = Physics::RaycastAll({0, 0, 0}, {0, 0, 1});
  // Only the far box counts; the surfaces through which the ray leaves the other three must not be
  // reported.
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].collider, beyond);
  EXPECT_EQ(First({0, 0, 0}, {0, 0, 1}), beyond);
  // From outside, all four are hit.
  EXPECT_EQ(Physics::RaycastAll({0, 0, -20}, {0, 0, 1}).size(), 4u);
  (void)around;
  (void)ball;
  (void)capsule;
}

TEST_F(Raycast, BadInputHitsNothing) {
  // Wide enough, at 50 units to each side, that a finite ray along +z near the axis would hit it;
  // a miss below therefore comes from the bad value.
  Box({0, 0, 5}, {100, 100, 2});
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* name;
    Vector3 origin, direction;
    float max;
  } cases[] = {
      {"zero direction", {0, 0, 0}, {0, 0, 0}, Physics::kInfinity},
      {"NaN direction", {0, 0, 0}, {nan, 0, 1}, Physics::kInfinity},
      {"infinite direction", {0, 0, 0}, {0, 0, inf}, Physics::kInfinity},
      {"NaN origin", {0, nan, 0}, {0, 0, 1}, Physics::kInfinity},
      {"infinite origin", {-inf, 0, 0}, {0, 0, 1}, Physics::kInfinity},
      {"NaN distance", {0, 0, 0}, {0, 0, 1}, nan},
      {"negative distance", {0, 0, 0}, {0, 0, 1}, -5},
      {"zero distance", {0, 0, 0}, {0, 0, 1}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RaycastHit hit;
    // Both forms of the query must turn the input down, the single hit and the list.
    EXPECT_FALSE(Physics::Raycast(c.origin, c.direction, hit, c.max));
    EXPECT_TRUE(Physics::RaycastAll(c.origin, c.direction, c.max).empty());
  }
  // The same scene with good input does hit, which shows that the misses above were not caused by
  // an absent box.
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));  // the box is there
}

TEST_F(Raycast, InvalidSizesLeaveAColliderOutWithOneWarning) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  BoxCollider* box = Box({0, 0, 5}, {-1, 1, 1});
  const Vector3 o(0, 0, 0), d(0, 0, 1);
  EXPECT_EQ(First(o, d), nullptr);
  // A move makes the collider change again while its size is still negative. It must stay out, and
  // the log check below shows that no second warning is written.
  box->transform()->SetPosition({0, 0, 6});
  EXPECT_EQ(First(o, d), nullptr);
  EXPECT_EQ(log_.Lines(LogLevel::Warning),
            std::vector<std::string>{
                "collider on 'box' has a negative or non-finite size or placement; rays pass through it"});
  // A valid size brings the collider back without recreating it.
  box->SetSize({1, 1, 1});
  EXPECT_EQ(First(o, d), box);

  SphereCollider* sphere = Sphere({0, 0, 2}, nan);
  // The sphere at z 2 would be the nearer hit, so getting the box proves that the sphere is left
  // out. The same holds for the radii of -1 and 0.
  EXPECT_EQ(First(o, d), box);
  sphere->SetRadius(-1);
  EXPECT_EQ(First(o, d), box);
  sphere->SetRadius(0);  // valid, but nothing to hit
  EXPECT_EQ(First(o, d), box);
  sphere->SetRadius(0.5f);
  EXPECT_EQ(First(o, d), sphere);

  // A NaN placement is left out the same way.
  sphere->transform()->SetPosition({nan, 0, 2});
  EXPECT_EQ(First(o, d), box);

  GameObject* go = GameObject::Create("pill");
  auto* capsule = go->AddComponent<CapsuleCollider>();
  capsule->SetDirection(5);
  // The rejected value leaves the earlier direction, 1 (along y), in place.
  EXPECT_EQ(capsule->direction(), 1);
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "CapsuleCollider direction must be 0 (X), 1 (Y) or 2 (Z), not 5"));
  capsule->SetHeight(-2);
  // This ray runs along y through the origin. The box at z 6 is off its path and the sphere has no
  // valid placement, so the pill with its negative height is the only candidate.
  EXPECT_EQ(Physics::RaycastAll({0, -10, 0}, {0, 1, 0}).size(), 0u);
}

TEST(RaycastWorlds, EachEngineHasItsOwnWorld) {
  EngineOptions options;
  options.clock = std::make_shared<ManualClock>();
  {
    // The inner scope ends this engine before the next query, so that query runs with no engine at
    // all and must report a miss.
    Engine first(options);
    Box({0, 0, 5});
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
  }
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));  // no engine
  Engine second(options);
  // The first engine's box at z 5 must not show up here.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
  Box({0, 0, 7});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  // The new box's face is at 7 - 0.5 = 6.5; a leftover from the first engine would be met at 4.5.
  EXPECT_NEAR(6.5f, hit.distance, 1e-4f);
}

}  // namespace
}  // namespace vexora
