#include "physics/detail/CollisionWorld.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "physics/detail/Finite.h"
#include "vexora/core/Engine.h"
#include "vexora/core/GameObject.h"
#include "vexora/core/Logger.h"
#include "vexora/core/Transform.h"
#include "vexora/physics/Collider.h"

namespace vexora::detail {

namespace {

// One world per live engine; a handful at most, so a plain list.
std::vector<std::pair<Engine*, std::unique_ptr<CollisionWorld>>>& Worlds() {
  static std::vector<std::pair<Engine*, std::unique_ptr<CollisionWorld>>> worlds;
  return worlds;
}

btVector3 ToBullet(const Vector3& v) { return {v.x, v.y, v.z}; }
Vector3 FromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

// A shape a ray can meet: a point or a line (a sphere of radius 0, a box
// with two flat sides) has no surface worth hitting and stays out.
bool HasSurface(const ColliderShape& s) {
  if (s.kind != ColliderShape::Kind::Box) return s.radius > 0;
  const int flat = (s.halfExtents.x <= 0) + (s.halfExtents.y <= 0) + (s.halfExtents.z <= 0);
  return flat < 2;
}

std::unique_ptr<btCollisionShape> MakeShape(const ColliderShape& s) {
  switch (s.kind) {
    case ColliderShape::Kind::Box: {
      auto box = std::make_unique<btBoxShape>(ToBullet(s.halfExtents));
      // The default margin would be taken off the extents (and make thin
      // boxes inside out); a box's ray test is exact without one.
      box->setMargin(0);
      return box;
    }
    case ColliderShape::Kind::Sphere:
      return std::make_unique<btSphereShape>(s.radius);
    case ColliderShape::Kind::Capsule:
      if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(s.radius, 2 * s.halfSegment);
      if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(s.radius, 2 * s.halfSegment);
      return std::make_unique<btCapsuleShape>(s.radius, 2 * s.halfSegment);
  }
  return nullptr;
}

}  // namespace

// Bullet's parts, kept out of the header. The dispatcher is only there
// because the world asks for one: nothing is dispatched (no pairs are kept,
// no contacts computed), so its pools are the smallest.
struct CollisionWorld::Bullet {
  Bullet() : configuration(SmallPools()), dispatcher(&configuration), broadphase(&pairs),
             world(&dispatcher, &broadphase, &configuration) {
    // No pair finding on insert or move: only rays are cast.
    broadphase.m_deferedcollide = true;
  }
  static btDefaultCollisionConstructionInfo SmallPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 1;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 1;
    return info;
  }
  btNullPairCache pairs;
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btCollisionWorld world;
};

// The world's broadphase finds the colliders whose bounds the ray crosses;
// each is then tested exactly against its shape. (Bullet's own convex ray
// tests converge iteratively: a few thousandths off on round shapes, and
// no hits at all on flat boxes in their precise mode.)
class CollisionWorld::HitCollector : public btBroadphaseRayCallback {
 public:
  HitCollector(const CollisionWorld& world, const Vector3& origin, const Vector3& direction, float length, int mask,
               bool nearest, std::vector<RaycastHit>& hits)
      : world_(world), origin_(origin), direction_(direction), length_(length), mask_(mask), nearest_(nearest),
        hits_(hits) {
    for (int i = 0; i < 3; ++i) {
      const float d = i == 0 ? direction.x : i == 1 ? direction.y : direction.z;
      m_rayDirectionInverse[i] = d == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / d;
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    m_lambda_max = Reach(length);
  }
  // How far the broadphase looks: a little past the end, so that bounds
  // touching it are visited (the exact test keeps to `length`).
  static float Reach(float length) { return length * 1.0001f + 1e-4f; }

  bool process(const btBroadphaseProxy* proxy) override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    auto* collider = static_cast<Collider*>(object->getUserPointer());
    // The layer as it is now: a layer change needs no sync.
    if (!(mask_ & (1 << (collider->gameObject()->layer() & 31)))) return true;
    const Entry& entry = world_.entries_[collider->slot_];
    // Into the collider's frame (a rotation and its center: no scale).
    const btTransform& placement = object->getWorldTransform();
    const Vector3 local_origin = FromBullet(placement.invXform(ToBullet(origin_)));
    if (entry.spec.Contains(local_origin)) return true;  // a ray starting inside passes out unseen
    const Vector3 local_direction = FromBullet(placement.getBasis().transpose() * ToBullet(direction_));
    float t;
    Vector3 normal;
    if (!entry.spec.Raycast(local_origin, local_direction, limit_, t, normal)) return true;
    RaycastHit hit;
    hit.collider = collider;
    hit.transform = collider->transform();
    hit.distance = t;
    hit.point = origin_ + direction_ * t;
    hit.normal = FromBullet(placement.getBasis() * ToBullet(normal));
    if (!nearest_) {
      hits_.push_back(hit);
    } else if (!has_nearest_) {
      hits_.push_back(hit);
      has_nearest_ = true;
      limit_ = t;
    } else if (t < limit_) {
      hits_.back() = hit;
      limit_ = t;
    }
    return true;
  }

 private:
  const CollisionWorld& world_;
  Vector3 origin_, direction_;
  float length_;
  int mask_;
  bool nearest_;
  bool has_nearest_ = false;
  float limit_ = length_;  // the farthest hit still wanted
  std::vector<RaycastHit>& hits_;
};

CollisionWorld* CollisionWorld::ForCurrentEngine(bool create) {
  Engine* engine = Engine::TryCurrent();
  if (!engine) return nullptr;
  auto& worlds = Worlds();
  for (auto& [owner, world] : worlds)
    if (owner == engine) return world.get();
  if (!create) return nullptr;
  worlds.emplace_back(engine, std::unique_ptr<CollisionWorld>(new CollisionWorld(engine)));
  return worlds.back().second.get();
}

CollisionWorld::CollisionWorld(Engine* engine) : engine_(engine), bullet_(std::make_unique<Bullet>()) {}

CollisionWorld::~CollisionWorld() {
  for (Entry& e : entries_) {
    if (e.in_world) bullet_->world.removeCollisionObject(e.object.get());
    e.collider->world_ = nullptr;
    e.collider->slot_ = -1;
  }
}

void CollisionWorld::Add(Collider& collider) {
  if (collider.world_) return;
  collider.world_ = this;
  collider.slot_ = static_cast<int>(entries_.size());
  collider.changed_ = true;
  Entry entry;
  entry.collider = &collider;
  entry.object = std::make_unique<btCollisionObject>();
  entry.object->setUserPointer(&collider);
  entry.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
  entries_.push_back(std::move(entry));
}

void CollisionWorld::Remove(Collider& collider) {
  const int slot = collider.slot_;
  if (collider.world_ != this || slot < 0) return;
  Entry& entry = entries_[slot];
  if (entry.in_world) bullet_->world.removeCollisionObject(entry.object.get());
  if (slot + 1 != static_cast<int>(entries_.size())) {
    entry = std::move(entries_.back());
    entry.collider->slot_ = slot;
  }
  entries_.pop_back();
  collider.world_ = nullptr;
  collider.slot_ = -1;
  if (entries_.empty()) {
    auto& worlds = Worlds();
    auto it = std::find_if(worlds.begin(), worlds.end(), [this](const auto& w) { return w.second.get() == this; });
    if (it != worlds.end()) worlds.erase(it);  // destroys this
  }
}

void CollisionWorld::Sync() {
  for (Entry& e : entries_) {
    Collider& c = *e.collider;
    const std::uint64_t version = c.transform()->worldVersion();
    if (version == c.synced_version_ && !c.changed_) continue;
    c.synced_version_ = version;
    c.changed_ = false;
    ++sync_count_;
    SyncEntry(e);
  }
}

void CollisionWorld::SyncEntry(Entry& e) {
  Collider& c = *e.collider;
  const Transform& t = *c.transform();
  const Vector3 scale = t.lossyScale();
  const Vector3 absolute_scale(std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z));
  const Vector3 position = t.TransformPoint(c.center());
  const Quaternion rotation = t.rotation();
  ColliderShape spec;
  const bool valid = c.ComputeShape(absolute_scale, spec) && Finite(position) && Finite(rotation) &&
                     Finite(spec.halfExtents) && std::isfinite(spec.radius) && std::isfinite(spec.halfSegment);
  if (!valid || !HasSurface(spec)) {
    if (e.in_world) bullet_->world.removeCollisionObject(e.object.get());
    e.in_world = false;
    if (!valid && !c.warned_)
      Logger::Warning("collider on '" + c.gameObject()->name() +
                      "' has a negative or non-finite size or placement; rays pass through it");
    c.warned_ = !valid;
    return;
  }
  c.warned_ = false;
  if (!e.shape || !spec.SameAs(e.spec)) {
    // A new shape needs a new broadphase proxy (its bounds and type change).
    if (e.in_world) bullet_->world.removeCollisionObject(e.object.get());
    e.in_world = false;
    e.shape = MakeShape(spec);
    e.spec = spec;
    e.object->setCollisionShape(e.shape.get());
  }
  e.object->setWorldTransform(
      btTransform(btQuaternion(rotation.x, rotation.y, rotation.z, rotation.w), ToBullet(position)));
  if (e.in_world) {
    bullet_->world.updateSingleAabb(e.object.get());
  } else {
    bullet_->world.addCollisionObject(e.object.get(), btBroadphaseProxy::StaticFilter, btBroadphaseProxy::AllFilter);
    e.in_world = true;
  }
}

void CollisionWorld::Cast(const Vector3& origin, const Vector3& direction, float max_distance, int layer_mask,
                          bool nearest_only, std::vector<RaycastHit>& hits) {
  Sync();
  // The broadphase walks segments: an unlimited ray ends just past the far
  // corner of everything in the world.
  btVector3 low, high;
  bullet_->broadphase.getBroadphaseAabb(low, high);
  const btVector3 from = ToBullet(origin);
  btVector3 corner;
  for (int i = 0; i < 3; ++i) corner[i] = std::max(std::fabs(low[i] - from[i]), std::fabs(high[i] - from[i]));
  const float reach = corner.length() + 1.0f;
  if (!std::isfinite(reach)) return;
  const float length = std::min(max_distance, reach);
  const btVector3 to = from + ToBullet(direction) * HitCollector::Reach(length);

  HitCollector collector(*this, origin, direction, length, layer_mask, nearest_only, hits);
  bullet_->broadphase.rayTest(from, to, collector);
}

}  // namespace vexora::detail
