// RaycastAll against N box colliders through the collision world (Bullet's
// broadphase, then the exact test on each box it reaches) against a
// brute-force loop that runs the same exact test on every box. Both see the
// same randomly placed, turned and sized boxes in a 100-unit cube, and cast
// the same rays across it. The world's time includes the per-query check
// that no transform moved.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "vexora/core/Engine.h"
#include "vexora/core/GameObject.h"
#include "vexora/core/Transform.h"
#include "vexora/physics/BoxCollider.h"
#include "vexora/physics/ColliderShape.h"
#include "vexora/physics/Physics.h"

namespace {

using namespace vexora;

constexpr float kCube = 100;
constexpr int kRays = 256;

struct Placed {
  Vector3 position;
  Quaternion rotation;
  Vector3 size;
};

std::vector<Placed> Boxes(int n) {
  std::mt19937 random(12345);
  std::uniform_real_distribution<float> where(0, kCube), angle(0, 360), extent(0.5f, 2.0f);
  std::vector<Placed> out(static_cast<std::size_t>(n));
  for (Placed& p : out) {
    p.position = Vector3(where(random), where(random), where(random));
    p.rotation = Quaternion::Euler(angle(random), angle(random), angle(random));
    p.size = Vector3(extent(random), extent(random), extent(random));
  }
  return out;
}

struct Cast {
  Vector3 origin, direction;
};

// Rays from one face of the cube to a random point of the opposite face.
std::vector<Cast> Rays() {
  std::mt19937 random(777);
  std::uniform_real_distribution<float> face(0, kCube);
  std::vector<Cast> out(kRays);
  for (Cast& c : out) {
    c.origin = Vector3(face(random), face(random), -1);
    const Vector3 to(face(random), face(random), kCube + 1);
    c.direction = (to - c.origin).normalized();
  }
  return out;
}

EngineOptions ManualOptions() {
  EngineOptions o;
  o.clock = std::make_shared<ManualClock>();
  return o;
}

// With `moving`, one box moves before each cast (and is synced by it).
void RaycastAllWorld(benchmark::State& state, bool moving) {
  Engine engine(ManualOptions());
  std::vector<Transform*> transforms;
  for (const Placed& p : Boxes(static_cast<int>(state.range(0)))) {
    GameObject* go = GameObject::Create("box");
    go->transform()->SetPositionAndRotation(p.position, p.rotation);
    go->AddComponent<BoxCollider>()->SetSize(p.size);
    transforms.push_back(go->transform());
  }
  const std::vector<Cast> rays = Rays();
  std::vector<RaycastHit> hits;
  Physics::RaycastAll(rays[0].origin, rays[0].direction, hits);  // the first sync
  std::size_t i = 0, total = 0;
  for (auto _ : state) {
    if (moving) {
      Transform* t = transforms[i % transforms.size()];
      t->SetPosition(t->position() + Vector3(0, (i & 1) ? 0.01f : -0.01f, 0));
    }
    const Cast& c = rays[i++ % kRays];
    total += static_cast<std::size_t>(Physics::RaycastAll(c.origin, c.direction, hits));
    benchmark::DoNotOptimize(hits.data());
  }
  state.counters["hits/ray"] = static_cast<double>(total) / static_cast<double>(state.iterations());
}
void BM_RaycastAll_World(benchmark::State& state) { RaycastAllWorld(state, false); }
void BM_RaycastAll_WorldOneMoving(benchmark::State& state) { RaycastAllWorld(state, true); }

// The same boxes as plain data: each box's inverse rotation and half size,
// and the same exact test (ColliderShape::Raycast) on every one.
void BM_RaycastAll_BruteForce(benchmark::State& state) {
  struct Box {
    Vector3 center;
    Quaternion inverse;
    ColliderShape shape;
  };
  std::vector<Box> boxes;
  for (const Placed& p : Boxes(static_cast<int>(state.range(0)))) {
    Box b;
    b.center = p.position;
    b.inverse = Quaternion::Inverse(p.rotation);
    b.shape.kind = ColliderShape::Kind::Box;
    b.shape.halfExtents = p.size * 0.5f;
    boxes.push_back(b);
  }
  const std::vector<Cast> rays = Rays();
  std::vector<RaycastHit> hits;
  std::size_t i = 0, total = 0;
  for (auto _ : state) {
    const Cast& c = rays[i++ % kRays];
    hits.clear();
    for (const Box& b : boxes) {
      const Vector3 o = b.inverse * (c.origin - b.center);
      if (b.shape.Contains(o)) continue;
      float t;
      Vector3 normal;
      if (!b.shape.Raycast(o, b.inverse * c.direction, Physics::kInfinity, t, normal)) continue;
      RaycastHit hit;
      hit.distance = t;
      hit.point = c.origin + c.direction * t;
      hit.normal = Quaternion::Inverse(b.inverse) * normal;
      hits.push_back(hit);
    }
    total += hits.size();
    benchmark::DoNotOptimize(hits.data());
  }
  state.counters["hits/ray"] = static_cast<double>(total) / static_cast<double>(state.iterations());
}

#define COLLIDER_COUNTS ->Arg(10)->Arg(30)->Arg(100)->Arg(300)->Arg(1000)->Arg(3000)->Arg(10000)
BENCHMARK(BM_RaycastAll_World) COLLIDER_COUNTS;
BENCHMARK(BM_RaycastAll_WorldOneMoving) COLLIDER_COUNTS;
BENCHMARK(BM_RaycastAll_BruteForce) COLLIDER_COUNTS;

}  // namespace

BENCHMARK_MAIN();
