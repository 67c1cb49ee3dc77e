#include "vexora/tween/TransformTweens.h"

#include <gtest/gtest.h>

#include "vexora/core/GameObject.h"
#include "vexora/core/Transform.h"
#include "vexora/tween/TweenManager.h"
#include "vexora_test/EngineFixture.h"

namespace vexora {
namespace {

class TransformTweensTest : public test::EngineFixture {
 protected:
  TransformTweensTest() : go_(GameObject::Create("icon")), t_(go_->transform()) {}
  GameObject* go_;
  Transform* t_;
};

TEST_F(TransformTweensTest, MoveOneAxisKeepsTheOthers) {
  t_->SetLocalPosition({1, 2, 3});
  TransformTweens::LocalMoveY(t_, 12, 1).SetEase(Ease::Linear);
  Step(0.5);
  EXPECT_EQ(t_->localPosition(), Vector3(1, 7, 3));
  // The axis shortcut does not undo a move of another axis made meanwhile.
  t_->SetLocalPosition({5, 7, 3});
  Step(0.5);
  EXPECT_EQ(t_->localPosition(), Vector3(5, 12, 3));
}

TEST_F(TransformTweensTest, MoveScaleAndRotateReachTheirEnds) {
  TransformTweens::LocalMove(t_, {4, 0, -2}, 0.5f);
  TransformTweens::Scale(t_, 3.0f, 0.5f);
  TransformTweens::LocalRotate(t_, {0, 0, 90}, 0.5f).SetEase(Ease::Linear);
  Step(0.25);
  EXPECT_NEAR(t_->localEulerAngles().z, 45.0f, 1e-3);
  Step(0.25);
  EXPECT_EQ(t_->localPosition(), Vector3(4, 0, -2));
  EXPECT_EQ(t_->localScale(), Vector3(3, 3, 3));
  EXPECT_NEAR(t_->localEulerAngles().z, 90.0f, 1e-3);
}

TEST_F(TransformTweensTest, KillByTheTransformStopsItsShortcuts) {
  Tween move = TransformTweens::LocalMoveX(t_, 10, 1);
  Tween scale = TransformTweens::Scale(t_, 2.0f, 1);
  EXPECT_EQ(TweenManager::Kill(t_), 2);
  EXPECT_FALSE(move.IsActive() || scale.IsActive());
  EXPECT_EQ(TransformTweens::LocalMoveX(nullptr, 1, 1), Tween());
}

// The punch with vibrato 10 over 1 s has 10 legs; leg i lasts (i + 1) / 55
// of the time. Waypoints (as fractions of the punch): 1, -0.9e, 0.8, -0.7e,
// ..., 0 at the end, with elasticity e.
TEST_F(TransformTweensTest, PunchScaleSwingsAroundTheStartAndEndsOnIt) {
  struct Case {
    float elasticity;
    double at;      // seconds
    float offset;   // scale - 1, for a punch of 0.1
  };
  const Case cases[] = {
      {1.0f, 1.0 / 55, 0.1f},   {1.0f, 3.0 / 55, -0.09f}, {1.0f, 6.0 / 55, 0.08f},
      {1.0f, 2.0 / 55, 0.005f},  // halfway down the second leg
      {0.0f, 3.0 / 55, 0.0f},   {0.0f, 6.0 / 55, 0.08f},  {0.5f, 3.0 / 55, -0.045f},
  };
  for (const Case& c : cases) {
    t_->SetLocalScale({1, 1, 1});
    Tween punch = TransformTweens::PunchScale(t_, {0.1f, 0.1f, 0.1f}, 1, 10, c.elasticity).SetEase(Ease::Linear);
    Step(c.at);
    EXPECT_NEAR(t_->localScale().x, 1 + c.offset, 1e-4) << c.elasticity << " at " << c.at;
    Step(1);
    EXPECT_EQ(t_->localScale(), Vector3(1, 1, 1));
    EXPECT_FALSE(punch.IsActive());
  }
}

TEST_F(TransformTweensTest, AShortPunchHasTwoLegs) {
  // 0.15 s x 10 vibrations is below two legs (as a button's click feedback
  // of 0.05 s): out to the punch in a third of the time, back in the rest.
  t_->SetLocalScale({2, 2, 2});
  bool done = false;
  TransformTweens::PunchScale(t_, {0.1f, 0.1f, 0.1f}, 0.15f).SetEase(Ease::Linear).OnComplete([&] { done = true; });
  Step(0.05);
  EXPECT_NEAR(t_->localScale().y, 2.1f, 1e-5);
  Step(0.05);
  EXPECT_NEAR(t_->localScale().y, 2.05f, 1e-5);
  Step(0.05);
  EXPECT_EQ(t_->localScale(), Vector3(2, 2, 2));
  EXPECT_TRUE(done);
}

TEST_F(TransformTweensTest, AnObjectDestroyedMidTweenIsLeftAlone) {
  TransformTweens::LocalMoveX(t_, 10, 1).OnComplete([] { FAIL() << "completed on a destroyed object"; });
  Step(0.5);
  Object::Destroy(go_);
  Steps(40, 0.05);
  EXPECT_EQ(TweenManager::ActiveCount(), 0);
}

}  // namespace
}  // namespace vexora
