#pragma once
// One engine's Bullet collision world (collision only, no dynamics): its
// dbvt broadphase culls, and each collider the ray reaches is tested
// exactly against its shape. Colliders join while they
// are active and enabled; each query first brings over the colliders whose
// transform version or fields changed. The world of an engine goes away
// with its last collider (an engine's shutdown disables them all).

#include <cstdint>
#include <memory>
#include <vector>

#include "vexora/core/Vector3.h"
#include "vexora/physics/ColliderShape.h"
#include "vexora/physics/RaycastHit.h"

class btCollisionObject;
class btCollisionShape;

namespace vexora {
class Collider;
class Engine;
}  // namespace vexora

namespace vexora::detail {

class CollisionWorld {
 public:
  // The current engine's world, made on first use; nullptr without an engine.
  static CollisionWorld* ForCurrentEngine(bool create);

  ~CollisionWorld();
  CollisionWorld(const CollisionWorld&) = delete;
  CollisionWorld& operator=(const CollisionWorld&) = delete;

  void Add(Collider& collider);
  // May destroy this world (its last collider left).
  void Remove(Collider& collider);

  // Hits along origin + t * unit_direction for t in [0, max_distance]:
  // all of them into `hits`, or only the nearest when `nearest_only`.
  void Cast(const Vector3& origin, const Vector3& unit_direction, float max_distance, int layer_mask,
            bool nearest_only, std::vector<RaycastHit>& hits);

  int size() const { return static_cast<int>(entries_.size()); }
  // Colliders brought over to Bullet so far (each sync of one counts).
  std::uint64_t syncCount() const { return sync_count_; }

 private:
  struct Bullet;
  class HitCollector;
  struct Entry {
    Collider* collider;
    std::unique_ptr<btCollisionObject> object;
    std::unique_ptr<btCollisionShape> shape;
    ColliderShape spec;
    bool in_world = false;  // false while the collider has no valid shape
  };

  explicit CollisionWorld(Engine* engine);
  void Sync();
  void SyncEntry(Entry& entry);

  Engine* engine_;
  std::unique_ptr<Bullet> bullet_;
  std::vector<Entry> entries_;  // swap-removed: each collider knows its slot
  std::uint64_t sync_count_ = 0;
};

}  // namespace vexora::detail
