/*
 * Exposes ray queries, layer masks, hits and colliders to scripts as the "physics" module. Each
 * binding function reads its arguments from the ScriptCall by position, counted from 1, calls the
 * engine and pushes its results. Vectors cross the border as three separate numbers in both
 * directions, which fixes the argument positions used throughout. RegisterPhysicsBindings ties the
 * functions to their script names.
 */
#include "vexora/physics/PhysicsBindings.h"

#include <memory>
#include <string>
#include <vector>

#include "vexora/core/BindingModule.h"
#include "vexora/core/GameObject.h"
#include "vexora/core/LayerMask.h"
#include "vexora/core/Transform.h"
#include "vexora/physics/BoxCollider.h"
#include "vexora/physics/CapsuleCollider.h"
#include "vexora/physics/Physics.h"
#include "vexora/physics/SphereCollider.h"
#include "vexora/render/Camera.h"

namespace vexora {

namespace {

// Uses three arguments, so the next one starts at first + 3: an origin at 1 takes 1 to 3 and a
// direction at 4 takes 4 to 6.
Vector3 VectorAt(ScriptCall& c, int first) {
  return {static_cast<float>(c.Number(first)), static_cast<float>(c.Number(first + 1)),
          static_cast<float>(c.Number(first + 2))};
}

void PushVector(ScriptCall& c, const Vector3& v) {
  c.PushNumber(v.x);
  c.PushNumber(v.y);
  c.PushNumber(v.z);
}

// The optional maxDistance and layerMask from argument `first` on.
float DistanceAt(ScriptCall& c, int first) {
  return c.IsNil(first) ? Physics::kInfinity : static_cast<float>(c.Number(first));
}
// Only nil selects the default layers; a mask of 0 is passed on as given.
int MaskAt(ScriptCall& c, int index) { return c.IsNil(index) ? Physics::kDefaultRaycastLayers : c.Int32(index); }

// Copies the hit to the heap under shared ownership, since the caller's hit is a local or a vector
// element that is gone once the binding returns.
void PushHit(ScriptCall& c, const RaycastHit& hit) {
  c.PushShared(std::make_shared<RaycastHit>(hit), typeid(RaycastHit), "RaycastHit");
}

// Arguments 7 and 8 are the optional distance and mask, after the two vectors. A miss pushes nil,
// so the script gets one value either way.
void Raycast(ScriptCall& c) {
  RaycastHit hit;
  if (Physics::Raycast(VectorAt(c, 1), VectorAt(c, 4), hit, DistanceAt(c, 7), MaskAt(c, 8)))
    PushHit(c, hit);
  else
    c.PushNil();
}

// Pushes one value per hit, so the number of results varies; a miss pushes nothing, not even nil.
void RaycastAll(ScriptCall& c) {
  for (const RaycastHit& hit : Physics::RaycastAll(VectorAt(c, 1), VectorAt(c, 4), DistanceAt(c, 7), MaskAt(c, 8)))
    PushHit(c, hit);
}

// The camera is argument 1 and the screen position 2 and 3, so the optional distance and mask move
// up to 4 and 5.
void RaycastFromScreen(ScriptCall& c) {
  Camera* camera = c.CheckObject<Camera>(1, "Camera");
  const Vector3 screen(static_cast<float>(c.Number(2)), static_cast<float>(c.Number(3)), 0);
  RaycastHit hit;
  if (Physics::Raycast(camera->ScreenPointToRay(screen), hit, DistanceAt(c, 4), MaskAt(c, 5)))
    PushHit(c, hit);
  else
    c.PushNil();
}

// Callers dereference the result without a null test and so depend on Fail not returning.
std::shared_ptr<RaycastHit> HitAt(ScriptCall& c) {
  std::shared_ptr<RaycastHit> hit = c.Shared<RaycastHit>(1);
  if (!hit) c.Fail(1, "RaycastHit");
  return hit;
}
// Pushed as its own collider class, so that its members are reachable.
void HitCollider(ScriptCall& c) {
  Collider* collider = HitAt(c)->collider;
  // Has to come before the typeid below, which throws std::bad_typeid for a dereferenced null
  // pointer.
  if (!collider) return c.PushNil();
  c.PushObject(collider, BindingRegistry::ClassName(typeid(*collider)));
}
void HitTransform(ScriptCall& c) { c.PushObject(HitAt(c)->transform); }
void HitDistance(ScriptCall& c) { c.PushNumber(HitAt(c)->distance); }
void HitPoint(ScriptCall& c) { PushVector(c, HitAt(c)->point); }
void HitNormal(ScriptCall& c) { PushVector(c, HitAt(c)->normal); }

void NameToLayer(ScriptCall& c) { c.PushInteger(LayerMask::NameToLayer(c.Text(1))); }
void LayerToName(ScriptCall& c) { c.PushText(LayerMask::LayerToName(c.Int32(1))); }
// Takes each layer name as its own argument and copies it into a string, because the engine call
// wants a span of std::string.
void GetMask(ScriptCall& c) {
  std::vector<std::string> names;
  for (int i = 1; i <= c.argumentCount(); ++i) names.emplace_back(c.Text(i));
  c.PushInteger(LayerMask::GetMask(std::span<const std::string>(names)));
}

// Property takes a getter as its template argument, so the constants are wrapped in functions.
int AllLayers() { return Physics::kAllLayers; }
int DefaultRaycastLayers() { return Physics::kDefaultRaycastLayers; }

void ColliderObject(ScriptCall& c) { c.PushObject(c.CheckObject<Collider>(1, "Collider")->gameObject()); }
void ColliderTransform(ScriptCall& c) { c.PushObject(c.CheckObject<Collider>(1, "Collider")->transform()); }
void Center(ScriptCall& c) { PushVector(c, c.CheckObject<Collider>(1, "Collider")->center()); }
// The collider itself is argument 1, so the new center is read from 2 to 4.
void SetCenter(ScriptCall& c) { c.CheckObject<Collider>(1, "Collider")->SetCenter(VectorAt(c, 2)); }
void Size(ScriptCall& c) { PushVector(c, c.CheckObject<BoxCollider>(1, "BoxCollider")->size()); }
void SetSize(ScriptCall& c) { c.CheckObject<BoxCollider>(1, "BoxCollider")->SetSize(VectorAt(c, 2)); }

// Adds the members common to the collider classes to a class that may already have its own. The
// `template` keyword below is needed because the type of `k` depends on T.
template <class T>
void ColliderMembers(BindingClass<T> k) {
  k.template Field<&T::enabled, &T::SetEnabled>("enabled")
      .Field("gameObject", &ColliderObject)
      .Field("transform", &ColliderTransform)
      .Method("Center", &Center)
      .Method("SetCenter", &SetCenter);
}

}  // namespace

void RegisterPhysicsBindings() {
  BindingRegistry::Register("physics", 1, [](BindingModule& m) {
    m.Class("Physics")
        .Function("Raycast", &Raycast)
        .Function("RaycastAll", &RaycastAll)
        .Function("RaycastFromScreen", &RaycastFromScreen)
        .Property<&AllLayers>("AllLayers")
        .Property<&DefaultRaycastLayers>("DefaultRaycastLayers");
    m.Class("LayerMask")
        .Function("NameToLayer", &NameToLayer)
        .Function("LayerToName", &LayerToName)
        .Function("GetMask", &GetMask);
    // Point and normal are methods, not fields, and each pushes three numbers.
    m.Class<RaycastHit>("RaycastHit")
        .Field("collider", &HitCollider)
        .Field("transform", &HitTransform)
        .Field("distance", &HitDistance)
        .Method("Point", &HitPoint)
        .Method("Normal", &HitNormal);
    // Size and SetSize are added first, since the chained call returns the class handle that
    // ColliderMembers then extends.
    ColliderMembers(m.Class<BoxCollider>("BoxCollider").Method("Size", &Size).Method("SetSize", &SetSize));
    ColliderMembers(m.Class<SphereCollider>("SphereCollider")
                        .Field<&SphereCollider::radius, &SphereCollider::SetRadius>("radius"));
    ColliderMembers(m.Class<CapsuleCollider>("CapsuleCollider")
                        .Field<&CapsuleCollider::radius, &CapsuleCollider::SetRadius>("radius")
                        .Field<&CapsuleCollider::height, &CapsuleCollider::SetHeight>("height")
                        .Field<&CapsuleCollider::direction, &CapsuleCollider::SetDirection>("direction"));
  });
}

}  // namespace vexora
