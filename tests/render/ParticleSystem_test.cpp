/*
 * Advances particle systems by hand with Simulate, and in the last test by the engine's frame
 * clock, then checks particle counts, positions, clock and play state. The tests take their
 * emitters from Make, whose round settings let births and deaths be counted on paper.
 */
#include "vexora/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include "vexora/core/GameObject.h"
#include "vexora_test/EngineFixture.h"

namespace vexora {
namespace {

class ParticleSystemTest : public test::EngineFixture {
 protected:
  ParticleSystem* Make(bool play_on_awake = false) {
    GameObject* go = GameObject::Create("Sparks");
    // Kept inactive while the fields are filled, so that activation sees their final values,
    // playOnAwake included.
    go->SetActive(false);
    auto* p = go->AddComponent<ParticleSystem>();
    p->playOnAwake = play_on_awake;
    p->emissionRate = 10;
    p->startLifetime = 0.45f;
    p->startSpeed = 2;
    p->duration = 1;
    go->SetActive(true);
    return p;
  }
};

TEST_F(ParticleSystemTest, EmitsAtItsRateAndParticlesDieAtTheirLifetime) {
  ParticleSystem* p = Make();
  EXPECT_FALSE(p->isPlaying());
  p->Play();
  p->Simulate(0.25f);  // born at 0.1 and 0.2
  EXPECT_EQ(p->particleCount(), 2);
  p->Simulate(0.25f);  // and at 0.3, 0.4, 0.5; none older than 0.45 yet
  EXPECT_EQ(p->particleCount(), 5);
  p->Simulate(0.13f);  // at 0.63: the one born at 0.1 died, one more born at 0.6
  EXPECT_EQ(p->particleCount(), 5);
  // Every particle moved at startSpeed from the emitter.
  for (const auto& q : p->particles()) EXPECT_NEAR(q.position.magnitude(), 2 * q.age, 1e-4f);
}

TEST_F(ParticleSystemTest, DurationEndsOrWrapsEmission) {
  ParticleSystem* once = Make();
  once->looping = false;
  once->Play();
  once->Simulate(1.5f);
  EXPECT_FALSE(once->isPlaying());
  // The clock stops at the duration, not at the 1.5 s simulated.
  EXPECT_FLOAT_EQ(once->time(), 1.0f);
  const int born = 10;  // one second at 10 per second, then nothing
  EXPECT_LE(once->particleCount(), born);
  once->Simulate(1.0f);
  EXPECT_EQ(once->particleCount(), 0);

  ParticleSystem* loop = Make();
  loop->Play();
  loop->Simulate(1.25f);
  EXPECT_TRUE(loop->isPlaying());
  // Looping is on unless cleared, so the clock wraps: 1.25 - 1 = 0.25.
  EXPECT_NEAR(loop->time(), 0.25f, 1e-5f);
}

TEST_F(ParticleSystemTest, StopLetsParticlesLiveOut) {
  ParticleSystem* p = Make();
  p->Play();
  p->Simulate(0.3f);
  p->Stop();
  EXPECT_FALSE(p->isPlaying());
  const int alive = p->particleCount();
  EXPECT_GT(alive, 0);
  // Now at 0.4 s: the one born at 0.1 is 0.3 old, so none dies, and a stopped system adds none.
  p->Simulate(0.1f);
  EXPECT_EQ(p->particleCount(), alive);
  p->Simulate(0.5f);
  EXPECT_EQ(p->particleCount(), 0);
}

TEST_F(ParticleSystemTest, SameSeedSameParticlesUnderTheFrameClock) {
  auto run = [&](std::uint32_t seed) {
    ParticleSystem* p = Make();
    p->randomSeed = seed;
    p->playOnAwake = true;
    p->Play();
    Steps(10, 0.02);  // Update advances by the manual clock's frame time
    std::vector<Vector3> out;
    for (const auto& q : p->particles()) out.push_back(q.position);
    // The positions are copied out before the emitter goes; the next run starts without it.
    Object::DestroyImmediate(p->gameObject());
    return out;
  };
  const auto a = run(7), b = run(7), c = run(8);
  // Two empty lists would also compare equal and prove nothing.
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
}

}  // namespace
}  // namespace vexora
