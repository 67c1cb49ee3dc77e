/*
 * Gives the physics tests an engine fixture and short helpers to place a collider, cast a ray and
 * compare vectors. A helper that places a collider creates a new object for it and returns a plain
 * pointer; the object stays in the scene until a test destroys it or the engine ends.
 */
#pragma once
// An engine per test and helpers that place colliders.

#include <gtest/gtest.h>

#include <string>

#include "vexora/core/GameObject.h"
#include "vexora/core/TagManager.h"
#include "vexora/core/Transform.h"
#include "vexora/physics/BoxCollider.h"
#include "vexora/physics/CapsuleCollider.h"
#include "vexora/physics/Physics.h"
#include "vexora/physics/SphereCollider.h"
#include "vexora_test/EngineFixture.h"

namespace vexora::test {

inline BoxCollider* Box(const Vector3& position, const Vector3& size = {1, 1, 1}, std::string name = "box") {
    GameObject* go = GameObject::Create(std::move(name));
    go->transform()->SetPosition(position);
    auto* box = go->AddComponent<BoxCollider>();
    box->SetSize(size);
    return box;
  }
inline SphereCollider* Sphere(const Vector3& position, float radius) {
    GameObject* go = GameObject::Create("sphere");
    go->transform()->SetPosition(position);
    auto* sphere = go->AddComponent<SphereCollider>();
    sphere->SetRadius(radius);
    return sphere;
  }

// The nearest hit's collider along the ray, or nullptr.
inline Collider* First(const Vector3& origin, const Vector3& direction, float max = Physics::kInfinity,
                         int mask = Physics::kDefaultRaycastLayers) {
    RaycastHit hit;
    // A miss becomes nullptr, so a test can compare the result directly with the collider it
    // expects.
    return Physics::Raycast(origin, direction, hit, max, mask) ? hit.collider : nullptr;
  }

class PhysicsFixture : public EngineFixture {
 protected:
  // Tests name layers through static calls; without the reset, a name such as "Ground" would carry
  // over into the next test.
  ~PhysicsFixture() override { TagManager::ResetToDefaults(); }
};

// The tolerance applies to each axis by itself, not to the distance between the points.
inline void ExpectNear(const Vector3& expected, const Vector3& actual, float tolerance = 1e-3f) {
  EXPECT_NEAR(expected.x, actual.x, tolerance);
  EXPECT_NEAR(expected.y, actual.y, tolerance);
  EXPECT_NEAR(expected.z, actual.z, tolerance);
}

}  // namespace vexora::test
