/*
 * Checks how transforms combine into world placement, how that placement stays current when
 * something above changes, and how the hierarchy is ordered, searched and rearranged. The tests
 * build small trees, change a node and read the result at a descendant, so a change that does not
 * travel down shows up as an old value. Re-parenting is covered with and without keeping the world
 * placement, along with refused cycles and the enable callbacks it can cause.
 */
#include "vexora/core/Transform.h"

#include <gtest/gtest.h>

#include <functional>

#include "vexora/core/GameObject.h"
#include "vexora/core/SceneManager.h"
#include "vexora_test/EngineFixture.h"
#include "vexora_test/Recorder.h"

namespace vexora {
namespace {

class TransformTest : public test::EngineFixture {};

TEST_F(TransformTest, WorldPlacementComposesThroughParents) {
  Transform* parent = GameObject::Create("parent")->transform();
  parent->SetLocalPosition({10, 0, 0});
  parent->SetLocalRotation(Quaternion::Euler(0, 90, 0));
  parent->SetLocalScale({2, 2, 2});
  Transform* child = GameObject::Create("child", parent)->transform();
  child->SetLocalPosition({0, 0, 1});

  // Forward (+z) of the child's local point turns to +x and doubles.
  EXPECT_EQ(child->position(), Vector3(12, 0, 0));
  EXPECT_EQ(child->rotation(), Quaternion::Euler(0, 90, 0));
  EXPECT_EQ(child->lossyScale(), Vector3(2, 2, 2));
  EXPECT_EQ(child->forward(), Vector3(1, 0, 0));
  // Undoes the steps in reverse: (12, 0, 0) less the parent's position is (2, 0, 0), turned back
  // it is (0, 0, 2), and halved it is (0, 0, 1).
  EXPECT_EQ(parent->InverseTransformPoint(child->position()), Vector3(0, 0, 1));

  child->SetPosition({10, 4, 0});
  // The point lies 4 above the parent. The turn about y leaves that direction alone and the scale
  // of 2 halves it, so the local height is 2.
  EXPECT_EQ(child->localPosition(), Vector3(0, 2, 0));
}

TEST_F(TransformTest, TheCachedWorldPlacementFollowsEveryChangeAbove) {
  Transform* a = GameObject::Create("a")->transform();
  Transform* b = GameObject::Create("b", a)->transform();
  Transform* c = GameObject::Create("c", b)->transform();
  Transform* other = GameObject::Create("other")->transform();
  other->SetLocalPosition({0, 100, 0});
  c->SetLocalPosition({1, 0, 0});
  EXPECT_EQ(c->position(), Vector3(1, 0, 0));

  // Each step changes something above `c` after `c` was read, so a stale
  // cache shows up as the old position.
  struct Step {
    const char* what;
    std::function<void()> change;
    Vector3 expected;
  } steps[] = {
      {"grandparent moves", [&] { a->SetLocalPosition({10, 0, 0}); }, {11, 0, 0}},
      {"parent scales", [&] { b->SetLocalScale({2, 2, 2}); }, {12, 0, 0}},
      {"grandparent turns", [&] { a->SetRotation(Quaternion::Euler(0, 0, 90)); }, {10, 2, 0}},
      {"parent set in world space", [&] { b->SetPosition({0, 0, 0}); }, {0, 2, 0}},
      {"parent moves under another", [&] { b->SetParent(other, false); }, {2, 110, 0}},  // local (0, 10, 0) kept
      {"new grandparent moves", [&] { other->SetLocalPosition({0, 50, 0}); }, {2, 60, 0}},
  };
  for (const Step& step : steps) {
    const auto before = c->worldVersion();
    EXPECT_EQ(c->worldVersion(), before) << "reading does not change the version";
    step.change();
    // The version must differ before the position is read again, so code that only watches the
    // version learns of the change without asking for the placement.
    EXPECT_NE(c->worldVersion(), before) << step.what;
    const Vector3 p = c->position();
    EXPECT_NEAR(p.x, step.expected.x, 1e-4) << step.what;
    EXPECT_NEAR(p.y, step.expected.y, 1e-4) << step.what;
    EXPECT_NEAR(p.z, step.expected.z, 1e-4) << step.what;
  }

  const auto version = c->worldVersion();
  a->SetLocalPosition({-5, 0, 0});  // no longer above `c`
  GameObject::Create("sibling", b)->transform()->SetLocalPosition({3, 3, 3});
  // Neither a former ancestor nor a new sibling affects this transform, so its version must stay
  // equal; otherwise watchers would do work for nothing.
  EXPECT_EQ(c->worldVersion(), version);
}

// A transform subclass, as the interface's rectangle is.
class Wide : public Transform {};

TEST_F(TransformTest, ChildrenOfAReplacedTransformFollowItsLaterMoves) {
  GameObject* parent = GameObject::Create("parent");
  Transform* child = GameObject::Create("child", parent->transform())->transform();
  child->SetLocalPosition({1, 0, 0});
  EXPECT_EQ(child->position(), Vector3(1, 0, 0));
  // Adding a component derived from Transform replaces the object's transform. The child was read
  // just before, so it holds a cached placement and must be linked to the new parent transform for
  // the later move to reach it.
  auto* wide = parent->AddComponent<Wide>();
  EXPECT_EQ(child->position(), Vector3(1, 0, 0));
  wide->SetLocalPosition({0, 7, 0});
  EXPECT_EQ(child->position(), Vector3(1, 7, 0));
}

TEST_F(TransformTest, SetParentKeepsWorldPlacementOnlyWhenAsked) {
  Transform* parent = GameObject::Create("parent")->transform();
  parent->SetLocalPosition({5, 5, 0});
  parent->SetLocalScale({2, 2, 2});
  Transform* a = GameObject::Create("a")->transform();
  a->SetLocalPosition({1, 1, 0});
  Transform* b = GameObject::Create("b")->transform();
  b->SetLocalPosition({1, 1, 0});

  a->SetParent(parent, true);
  EXPECT_EQ(a->position(), Vector3(1, 1, 0));
  // To stay at world position 1 under a parent at 5 with scale 2, the local position becomes (1 -
  // 5) / 2 = -2, and the local scale is halved.
  EXPECT_EQ(a->localPosition(), Vector3(-2, -2, 0));
  EXPECT_EQ(a->localScale(), Vector3(0.5f, 0.5f, 0.5f));

  b->SetParent(parent, false);
  EXPECT_EQ(b->localPosition(), Vector3(1, 1, 0));
  // The local values are kept instead, so the world position becomes 1 * 2 + 5 = 7.
  EXPECT_EQ(b->position(), Vector3(7, 7, 0));
}

TEST_F(TransformTest, ChildrenAreOrderedAndSiblingIndexMovesThem) {
  Transform* p = GameObject::Create("p")->transform();
  Transform* a = GameObject::Create("a", p)->transform();
  Transform* b = GameObject::Create("b", p)->transform();
  Transform* c = GameObject::Create("c", p)->transform();
  EXPECT_EQ(b->GetSiblingIndex(), 1);
  // The order goes from a, b, c to c, a, b, and the next move, with its index beyond the end,
  // makes it c, b, a.
  c->SetAsFirstSibling();
  EXPECT_EQ(p->GetChild(0), c);
  EXPECT_EQ(p->GetChild(1), a);
  a->SetSiblingIndex(99);  // clamped
  EXPECT_EQ(p->GetChild(2), a);
  // An index past the last child gives null, not an error.
  EXPECT_EQ(p->GetChild(3), nullptr);

  // Roots are ordered within their scene too.
  Transform* r2 = GameObject::Create("r2")->transform();
  // The transform p is the only root before it, so this one gets index 1.
  EXPECT_EQ(r2->GetSiblingIndex(), 1);
  r2->SetAsFirstSibling();
  EXPECT_EQ(SceneManager::GetActiveScene().GetRootGameObjects().front(), r2->gameObject());

  // Re-parenting appends at the end; leaving a parent makes a root.
  b->SetParent(r2);
  EXPECT_EQ(p->childCount(), 2);
  EXPECT_EQ(r2->GetChild(0), b);
  b->SetParent(nullptr);
  // The roots are now p, r2 and b.
  EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 3);
}

TEST_F(TransformTest, FindFollowsChildPaths) {
  Transform* boot = GameObject::Create("HotUpdate")->transform();
  Transform* bar = GameObject::Create("pgsDownloader", boot)->transform();
  Transform* val = GameObject::Create("val", bar)->transform();
  // Each part of a path names a direct child, so val alone is not found from the top. The empty
  // path gives the transform itself and a trailing slash is ignored, but an empty part in the
  // middle matches nothing.
  struct Case {
    const char* path;
    Transform* expected;
  } cases[] = {
      {"pgsDownloader/val", val}, {"pgsDownloader", bar}, {"", boot},
      {"val", nullptr},           {"pgsDownloader/", bar}, {"pgsDownloader//val", nullptr},
      {"pgsDownloader/val/x", nullptr},
  };
  for (const Case& c : cases) EXPECT_EQ(boot->Find(c.path), c.expected) << c.path;
}

TEST_F(TransformTest, ACycleIsRefused) {
  Transform* a = GameObject::Create("a")->transform();
  Transform* b = GameObject::Create("b", a)->transform();
  // Refused because b is below a; the next attempt, under itself, is refused too. Each logs one
  // error and leaves the parent as it was.
  a->SetParent(b);
  EXPECT_EQ(a->parent(), nullptr);
  a->SetParent(a);
  EXPECT_EQ(a->parent(), nullptr);
  EXPECT_EQ(log_.Lines(LogLevel::Error).size(), 2u);
}

TEST_F(TransformTest, MovingUnderAnInactiveParentDeactivates) {
  Transform* hidden = GameObject::Create("hidden")->transform();
  hidden->gameObject()->SetActive(false);
  auto* r = test::MakeRecorder(j, "r");
  // Drops the entries from creating the recorder, so only the effect of the move is compared.
  j.clear();
  r->transform()->SetParent(hidden);
  EXPECT_EQ(j, (test::Journal{"r.OnDisable"}));
  j.clear();
  // The recorder's own active flag was not touched by the move, so leaving the inactive parent is
  // enough to enable it again.
  r->transform()->SetParent(nullptr);
  EXPECT_EQ(j, (test::Journal{"r.OnEnable"}));
}

}  // namespace
}  // namespace vexora
