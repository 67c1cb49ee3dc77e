#pragma once
// Ray casts against the current engine's collision world (see Collider).
//
// Layers: `layerMask` has bit n for layer n (LayerMask::GetMask builds one
// from names); kAllLayers (-1) hits every layer, and the default leaves out
// layer 2, "Ignore Raycast".
//
// What counts as a hit: only enabled colliders on objects active in the
// hierarchy, on a layer in the mask, within `maxDistance` along the ray
// (the default: no limit). A ray whose origin lies inside a collider does
// not hit that collider (not even where it leaves it); other colliders
// along the way are hit as usual.
//
// Bad input gives no hit, never an error or a crash: a zero, infinite or
// NaN direction, a non-finite origin, or a NaN, zero or negative
// maxDistance. The direction need not be unit length.
//
// RaycastAll returns the hits in no particular order (sort by distance when
// the order matters); at most one hit per collider.

#include <limits>
#include <vector>

#include "vexora/core/Vector3.h"
#include "vexora/physics/RaycastHit.h"
#include "vexora/render/Ray.h"

namespace vexora {

class Physics {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();
  static constexpr int kAllLayers = -1;
  static constexpr int kIgnoreRaycastLayer = 1 << 2;
  static constexpr int kDefaultRaycastLayers = ~kIgnoreRaycastLayer;

  // The nearest hit; false (and `hit` untouched) when there is none.
  static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers);
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                      int layerMask = kDefaultRaycastLayers);
  // Whether anything is hit.
  static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
                      int layerMask = kDefaultRaycastLayers);

  static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers);
  static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                            int layerMask = kDefaultRaycastLayers);
  // The same into `hits` (cleared first), reusing its storage; returns the count.
  static int RaycastAll(const Vector3& origin, const Vector3& direction, std::vector<RaycastHit>& hits,
                        float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers);
};

}  // namespace vexora
