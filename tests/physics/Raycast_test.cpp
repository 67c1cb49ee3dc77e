#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "vexora/core/LayerMask.h"
#include "vexora/core/Quaternion.h"

namespace vexora {
namespace {

using test::ExpectNear;

class Raycast : public test::PhysicsFixture {};

// One collider, one ray; the expected hit worked out by hand from the
// shape's equations.
struct GeometryCase {
  const char* name;
  std::function<Collider*()> place;
  Vector3 origin, direction;
  bool hits;
  float distance;
  Vector3 point, normal;
};

TEST_F(Raycast, HitsAndMissesMatchTheGeometry) {
  const float r2 = std::sqrt(2.0f);
  auto capsule = [](const Vector3& at, float radius, float height, int direction) {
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
    if (hits && c.hits) {
      EXPECT_NEAR(c.distance, hit.distance, 1e-3f);
      ExpectNear(c.point, hit.point);
      ExpectNear(c.normal, hit.normal);
      ASSERT_NE(hit.collider, nullptr);
      EXPECT_EQ(hit.transform, hit.collider->transform());
    }
    Object::DestroyImmediate(placed->gameObject());
  }
}

}  // namespace
}  // namespace vexora
