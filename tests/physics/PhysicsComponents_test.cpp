/*
 * Checks that collider components survive the trip through templates: parsed from JSON,
 * instantiated, captured again and written back to JSON. Rays and getters then show whether the
 * fields reached the live colliders. A field of the wrong type must be logged without costing the
 * object its component.
 */
#include "vexora/physics/PhysicsComponents.h"

#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "vexora/core/Template.h"

namespace vexora {
namespace {

class PhysicsComponents : public test::PhysicsFixture {
 protected:
  // The templates name colliders by type string, so the types are registered before a test
  // instantiates one.
  PhysicsComponents() { RegisterPhysicsComponents(); }
};

TEST_F(PhysicsComponents, TemplatesCarryTheCollidersAndTheyAreHit) {
  auto scene = Template::Parse(R"({"name": "Level", "children": [
      {"name": "Wall", "layer": 8, "transform": {"position": [0, 0, 10]},
       "components": [{"type": "BoxCollider", "fields": {"center": [0, 0, -1], "size": [4, 4, 2]}}]},
      {"name": "Ball", "transform": {"position": [6, 0, 0]},
       "components": [{"type": "SphereCollider", "fields": {"radius": 2}}]},
      {"name": "Pill", "transform": {"position": [-6, 0, 0]},
       "components": [{"type": "CapsuleCollider", "enabled": false,
                       "fields": {"radius": 1, "height": 6, "direction": 0}}]}]})");
  ASSERT_TRUE(scene);
  GameObject* level = scene->Instantiate();
  ASSERT_TRUE(level);
  RaycastHit hit;
  // The wall's box spans z 8..10 around its center at 9.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::kInfinity, 1 << 8));
  EXPECT_EQ(hit.transform->gameObject()->name(), "Wall");
  EXPECT_NEAR(8, hit.distance, 1e-4f);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
  // The ball's center is at x 6 and its radius is 2, so its near side is at 4.
  EXPECT_NEAR(4, hit.distance, 1e-4f);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {-1, 0, 0}));  // the capsule is disabled

  // A captured copy keeps every field.
  auto captured = Template::FromObject(*level);
  // The original goes at once, so the later ray can only meet the copy.
  Object::DestroyImmediate(level);
  GameObject* copy = Template::Parse(captured->ToJson())->Instantiate();
  auto* pill = copy->transform()->Find("Pill")->gameObject()->GetComponent<CapsuleCollider>();
  ASSERT_TRUE(pill);
  EXPECT_EQ(pill->direction(), 0);
  EXPECT_EQ(pill->height(), 6);
  EXPECT_EQ(pill->radius(), 1);
  // The pill was captured disabled; it is enabled here so that a ray can confirm its radius,
  // height and direction together.
  pill->SetEnabled(true);
  // Along x: tip at -6 + 3 = -3.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {-1, 0, 0}, hit));
  EXPECT_NEAR(3, hit.distance, 1e-4f);
  auto* wall = copy->transform()->Find("Wall")->gameObject()->GetComponent<BoxCollider>();
  ASSERT_TRUE(wall);
  EXPECT_EQ(wall->center(), Vector3(0, 0, -1));
  EXPECT_EQ(wall->size(), Vector3(4, 4, 2));
}

TEST_F(PhysicsComponents, AFieldOfTheWrongShapeIsReported) {
  auto scene = Template::Parse(R"({"name": "Bad", "components": [
      {"type": "BoxCollider", "fields": {"size": "big"}}]})");
  ASSERT_TRUE(scene);
  GameObject* go = scene->Instantiate();
  ASSERT_TRUE(go);
  EXPECT_FALSE(log_.Lines(LogLevel::Error).empty());
  // The size that could not be read stays at the default of one unit per axis, and the component
  // is still there.
  EXPECT_EQ(go->GetComponent<BoxCollider>()->size(), Vector3(1, 1, 1));
}

}  // namespace
}  // namespace vexora
