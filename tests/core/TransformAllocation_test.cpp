#include <gtest/gtest.h>

#include "vexora/core/GameObject.h"
#include "vexora/core/Transform.h"
#include "vexora_test/EngineFixture.h"
// Replaces the global operator new: included in this file only.
#include "vexora_test/AllocationCounter.h"

namespace vexora {
namespace {

using test::AllocationCounter;

class TransformAllocation : public test::EngineFixture {};

// Animated sprites move their transform every step: once the walks have
// grown, a move and the world placement read after it allocate nothing.
TEST_F(TransformAllocation, MovingAndReadingBackAllocatesNothingOnceWarm) {
  GameObject* root = GameObject::Create("root");
  GameObject* mid = GameObject::Create("mid", root->transform());
  GameObject* leaf = GameObject::Create("leaf", mid->transform());
  auto move = [&](float x) {
    root->transform()->SetLocalPosition(Vector3(x, 0, 0));
    leaf->transform()->SetLocalPosition(Vector3(0, x, 0));
    return leaf->transform()->position();
  };
  move(1);
  move(2);
  AllocationCounter::Reset();
  AllocationCounter::Start();
  Vector3 p;
  for (int i = 0; i < 100; ++i) p = move(static_cast<float>(i));
  AllocationCounter::Stop();
  EXPECT_EQ(AllocationCounter::Count(), 0);
  EXPECT_EQ(p, Vector3(99, 99, 0));
}

}  // namespace
}  // namespace vexora
