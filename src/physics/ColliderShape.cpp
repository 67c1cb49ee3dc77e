#include "vexora/physics/ColliderShape.h"

#include <cmath>
#include <limits>

namespace vexora {

namespace {

// The ray against a sphere of radius r around c: the smaller root of
// |o + t d - c|^2 = r^2 (d unit length), when it is not behind the origin.
bool RaySphere(const Vector3& o, const Vector3& d, const Vector3& c, float r, float& t) {
  const Vector3 m = o - c;
  const double b = Vector3::Dot(m, d);
  const double cc = double(m.sqrMagnitude()) - double(r) * r;
  const double disc = b * b - cc;
  if (disc < 0) return false;
  const double root = -b - std::sqrt(disc);
  if (root < 0) return false;
  t = static_cast<float>(root);
  return true;
}

float& Along(Vector3& v, int axis) { return axis == 0 ? v.x : axis == 2 ? v.z : v.y; }
float Along(const Vector3& v, int axis) { return axis == 0 ? v.x : axis == 2 ? v.z : v.y; }

}  // namespace

bool ColliderShape::SameAs(const ColliderShape& o) const {
  return kind == o.kind && halfExtents.x == o.halfExtents.x && halfExtents.y == o.halfExtents.y &&
         halfExtents.z == o.halfExtents.z && radius == o.radius && halfSegment == o.halfSegment && axis == o.axis;
}

bool ColliderShape::Contains(const Vector3& p) const {
  switch (kind) {
    case Kind::Box:
      return std::fabs(p.x) < halfExtents.x && std::fabs(p.y) < halfExtents.y && std::fabs(p.z) < halfExtents.z;
    case Kind::Sphere:
      return p.sqrMagnitude() < radius * radius;
    case Kind::Capsule: {
      // Distance to the segment between the cap centers.
      Vector3 q = p;
      float& a = Along(q, axis);
      a = std::fabs(a) > halfSegment ? std::fabs(a) - halfSegment : 0;
      return q.sqrMagnitude() < radius * radius;
    }
  }
  return false;
}

bool ColliderShape::Raycast(const Vector3& o, const Vector3& d, float max_t, float& t, Vector3& normal) const {
  switch (kind) {
    case Kind::Box: {
      // Slabs: the ray enters the box where it has entered all three.
      float near = 0, far = max_t;
      int face = -1;
      float face_sign = 0;
      for (int i = 0; i < 3; ++i) {
        const float oi = i == 0 ? o.x : i == 1 ? o.y : o.z;
        const float di = i == 0 ? d.x : i == 1 ? d.y : d.z;
        const float h = i == 0 ? halfExtents.x : i == 1 ? halfExtents.y : halfExtents.z;
        if (di == 0) {
          if (oi < -h || oi > h) return false;
          continue;
        }
        // Moving up the axis, the ray enters through the -h face.
        const float sign = di > 0 ? -1.0f : 1.0f;
        const float t0 = (sign * h - oi) / di, t1 = (-sign * h - oi) / di;
        if (t0 >= near) {
          near = t0;
          face = i;
          face_sign = sign;
        }
        far = std::min(far, t1);
        if (near > far) return false;
      }
      if (face < 0) return false;  // starts inside (or on) every slab
      t = near;
      normal = Vector3(face == 0 ? face_sign : 0, face == 1 ? face_sign : 0, face == 2 ? face_sign : 0);
      return true;
    }
    case Kind::Sphere: {
      if (!RaySphere(o, d, Vector3(0, 0, 0), radius, t) || t > max_t) return false;
      normal = (o + d * t).normalized();
      return true;
    }
    case Kind::Capsule: {
      float best = std::numeric_limits<float>::infinity();
      Vector3 best_normal;
      // The side: the infinite cylinder around the axis, where it lies
      // between the cap centers.
      Vector3 o2 = o, d2 = d;
      Along(o2, axis) = 0;
      Along(d2, axis) = 0;
      const double a = d2.sqrMagnitude();
      if (a > 0) {
        const double b = Vector3::Dot(o2, d2);
        const double c = double(o2.sqrMagnitude()) - double(radius) * radius;
        const double disc = b * b - a * c;
        if (disc >= 0) {
          const double root = (-b - std::sqrt(disc)) / a;
          const float along = Along(o, axis) + Along(d, axis) * static_cast<float>(root);
          if (root >= 0 && std::fabs(along) <= halfSegment) {
            best = static_cast<float>(root);
            best_normal = (o2 + d2 * best).normalized();
          }
        }
      }
      // The caps.
      for (float end : {-halfSegment, halfSegment}) {
        Vector3 c(0, 0, 0);
        Along(c, axis) = end;
        float tc;
        if (RaySphere(o, d, c, radius, tc) && tc < best) {
          const Vector3 p = o + d * tc;
          // Only the outer half of each sphere is the capsule's surface.
          if ((Along(p, axis) - end) * end >= 0 || halfSegment == 0) {
            best = tc;
            best_normal = (p - c).normalized();
          }
        }
      }
      if (!(best <= max_t)) return false;
      t = best;
      normal = best_normal;
      return true;
    }
  }
  return false;
}

}  // namespace vexora
