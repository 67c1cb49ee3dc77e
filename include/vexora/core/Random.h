#pragma once
// The engine's shared random generator (a Mersenne Twister, mt19937).
//
// Main thread only: the state is one process-wide generator without a lock.
// Until InitState() is called it is seeded once from std::random_device on
// first use. After InitState(seed) the sequence of every function below is
// fixed for that seed and the same across compilers (draws are built from
// the raw 32-bit outputs, not from the standard distributions, whose
// results vary between library versions).

#include <cstdint>

#include "vexora/core/Quaternion.h"
#include "vexora/core/Vector2.h"
#include "vexora/core/Vector3.h"

namespace vexora {

class Random {
 public:
  Random() = delete;

  static void InitState(std::uint32_t seed);

  // An int in [min, max): max is excluded. Range(n, n) returns n. With
  // min > max the roles turn round and the result lies in (max, min]:
  // min is included and max is not.
  static int Range(int min, int max);
  // A float in [min, max], both ends included (either order).
  static float Range(float min, float max);
  // A float in [0, 1], both ends included.
  static float value();
  // A point inside or on the unit circle / sphere, uniformly spread.
  static Vector2 insideUnitCircle();
  static Vector3 insideUnitSphere();
  // A point on the unit sphere (length 1), uniformly spread.
  static Vector3 onUnitSphere();
  // A uniformly random rotation.
  static Quaternion rotation();
};

}  // namespace vexora
