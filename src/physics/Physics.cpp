/*
 * Answers ray queries against the current engine's collision world. The public overloads all end
 * in Cast, which checks the input, normalises the direction and appends what the world finds;
 * Raycast asks for the nearest hit, RaycastAll for all of them. Unusable input counts as a miss,
 * not as an error.
 */
#include "vexora/physics/Physics.h"

#include <cmath>

#include "physics/detail/CollisionWorld.h"
#include "physics/detail/Finite.h"

namespace vexora {

namespace {

// Casts into `hits` (appended); false for input that can hit nothing.
bool Cast(const Vector3& origin, const Vector3& direction, float max_distance, int mask, bool nearest,
          std::vector<RaycastHit>& hits) {
  // The negated comparison also rejects a NaN distance, while an infinite one passes.
  if (!detail::Finite(origin) || !detail::Finite(direction) || !(max_distance > 0)) return false;
  // Summed in double, because a float square overflows early: 1e30 squared is 1e60, and a float
  // ends near 3.4e38.
  const double length = std::sqrt(double(direction.x) * direction.x + double(direction.y) * direction.y +
                                  double(direction.z) * direction.z);
  if (!(length > 0) || !std::isfinite(length)) return false;
  // With a unit direction, the ray parameter of a hit is its distance: (0, 0, 5) becomes (0, 0,
  // 1).
  const Vector3 unit(float(direction.x / length), float(direction.y / length), float(direction.z / length));
  detail::CollisionWorld* world = detail::CollisionWorld::ForCurrentEngine(false);
  if (!world) return false;
  world->Cast(origin, unit, max_distance, mask, nearest, hits);
  return true;
}

// The engine is single-threaded; Raycast reuses one buffer.
std::vector<RaycastHit>& Scratch() {
  // Clearing keeps the capacity, so repeated rays seldom allocate; the next call wipes the hits of
  // the last.
  static std::vector<RaycastHit> hits;
  hits.clear();
  return hits;
}

}  // namespace

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask) {
  std::vector<RaycastHit>& hits = Scratch();
  if (!Cast(origin, direction, maxDistance, layerMask, true, hits) || hits.empty()) return false;
  // Written only on a hit; after a miss the caller's `hit` keeps its old content.
  hit = hits.front();
  return true;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
  return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask) {
  RaycastHit hit;
  return Raycast(origin, direction, hit, maxDistance, layerMask);
}

int Physics::RaycastAll(const Vector3& origin, const Vector3& direction, std::vector<RaycastHit>& hits,
                        float maxDistance, int layerMask) {
  // Cleared here because Cast only appends. Its result can be ignored: rejected input leaves the
  // list empty and the count 0.
  hits.clear();
  Cast(origin, direction, maxDistance, layerMask, false, hits);
  return static_cast<int>(hits.size());
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            int layerMask) {
  std::vector<RaycastHit> hits;
  RaycastAll(origin, direction, hits, maxDistance, layerMask);
  return hits;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask) {
  return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask);
}

}  // namespace vexora
