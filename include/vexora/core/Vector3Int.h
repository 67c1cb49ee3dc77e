/*
 * Extends the integer cell to three components, again held by value and combined component by
 * component. Float positions become cells through the rounding functions, and cells become float
 * positions implicitly, but moving to or from the 2D cell takes an explicit cast. The hash at the
 * end builds on the mixer from Vector2Int.h and pairs with the exact equality operator.
 */
#pragma once
// A 3D integer vector (grid cells with a layer). Equality is exact, and
// std::hash is specialised so it can key unordered maps. Converts implicitly
// to Vector3 and explicitly to Vector2Int (z dropped). Arithmetic is plain
// int arithmetic: overflow is the caller's concern.

#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "vexora/core/Mathf.h"
#include "vexora/core/Vector2Int.h"
#include "vexora/core/Vector3.h"

namespace vexora {

struct Vector3Int {
  int x = 0;
  int y = 0;
  int z = 0;

  constexpr Vector3Int() = default;
  constexpr Vector3Int(int x, int y, int z) : x(x), y(y), z(z) {}
  constexpr Vector3Int(int x, int y) : x(x), y(y) {}
  // z starts at 0, so a 2D cell lands on layer 0.
  constexpr explicit Vector3Int(const Vector2Int& v) : x(v.x), y(v.y) {}
  // Components beyond 16777216 in magnitude may be rounded, so distinct cells can coincide after
  // conversion.
  constexpr operator Vector3() const { return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)}; }
  // Explicit, so that losing the layer is visible at the call: (1, 2, 3) and (1, 2, 7) both become
  // (1, 2).
  constexpr explicit operator Vector2Int() const { return {x, y}; }

  static const Vector3Int zero;
  static const Vector3Int one;
  static const Vector3Int up;
  static const Vector3Int down;
  static const Vector3Int left;
  static const Vector3Int right;
  static const Vector3Int forward;
  static const Vector3Int back;

  // Components 0, 1, 2 are x, y, z; other indices are a programming error
  // (they read z in builds without asserts).
  constexpr int operator[](int i) const {
    assert(i >= 0 && i < 3);
    return i == 0 ? x : (i == 1 ? y : z);
  }
  constexpr int& operator[](int i) {
    assert(i >= 0 && i < 3);
    return i == 0 ? x : (i == 1 ? y : z);
  }
  constexpr void Set(int new_x, int new_y, int new_z) {
    x = new_x;
    y = new_y;
    z = new_z;
  }

  float magnitude() const { return static_cast<float>(std::sqrt(double(x) * x + double(y) * y + double(z) * z)); }
  // Can overflow where magnitude() does not: three components of 26754 still fit in an int, three
  // of 26755 do not.
  constexpr int sqrMagnitude() const { return x * x + y * y + z * z; }

  static float Distance(const Vector3Int& a, const Vector3Int& b) {
    // The differences are taken in double, since an int subtraction could overflow before the
    // squares are even formed.
    double dx = double(a.x) - b.x;
    double dy = double(a.y) - b.y;
    double dz = double(a.z) - b.z;
    return static_cast<float>(std::sqrt(dx * dx + dy * dy + dz * dz));
  }
  // Picks each component separately, so the result may be neither input: (1, 5, 0) and (3, 2, 4)
  // give (1, 2, 0). With Max this yields the two corners of the box around both cells.
  static constexpr Vector3Int Min(const Vector3Int& a, const Vector3Int& b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
  }
  static constexpr Vector3Int Max(const Vector3Int& a, const Vector3Int& b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
  }
  static constexpr Vector3Int Scale(const Vector3Int& a, const Vector3Int& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
  }
  // Component-wise Mathf::FloorToInt / RoundToInt (halves to even) /
  // CeilToInt; they saturate like those.
  static Vector3Int FloorToInt(const Vector3& v) {
    // Floor keeps cells equally wide across zero: -0.5 goes to -1 and 0.5 to 0, whereas a plain
    // cast to int would put both in 0.
    return {Mathf::FloorToInt(v.x), Mathf::FloorToInt(v.y), Mathf::FloorToInt(v.z)};
  }
  static Vector3Int RoundToInt(const Vector3& v) {
    return {Mathf::RoundToInt(v.x), Mathf::RoundToInt(v.y), Mathf::RoundToInt(v.z)};
  }
  static Vector3Int CeilToInt(const Vector3& v) {
    return {Mathf::CeilToInt(v.x), Mathf::CeilToInt(v.y), Mathf::CeilToInt(v.z)};
  }
};

inline constexpr Vector3Int Vector3Int::zero{0, 0, 0};
inline constexpr Vector3Int Vector3Int::one{1, 1, 1};
inline constexpr Vector3Int Vector3Int::up{0, 1, 0};
inline constexpr Vector3Int Vector3Int::down{0, -1, 0};
inline constexpr Vector3Int Vector3Int::left{-1, 0, 0};
inline constexpr Vector3Int Vector3Int::right{1, 0, 0};
inline constexpr Vector3Int Vector3Int::forward{0, 0, 1};
inline constexpr Vector3Int Vector3Int::back{0, 0, -1};

constexpr Vector3Int operator+(const Vector3Int& a, const Vector3Int& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vector3Int operator-(const Vector3Int& a, const Vector3Int& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vector3Int operator*(const Vector3Int& a, const Vector3Int& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
// Scaling takes an int only; dividing by a number goes through Vector3 and gives fractional
// components.
constexpr Vector3Int operator*(const Vector3Int& a, int d) { return {a.x * d, a.y * d, a.z * d}; }
constexpr Vector3Int operator*(int d, const Vector3Int& a) { return {a.x * d, a.y * d, a.z * d}; }
constexpr Vector3Int operator-(const Vector3Int& a) { return {-a.x, -a.y, -a.z}; }
constexpr Vector3Int& operator+=(Vector3Int& a, const Vector3Int& b) { return a = a + b; }
constexpr Vector3Int& operator-=(Vector3Int& a, const Vector3Int& b) { return a = a - b; }
constexpr Vector3Int& operator*=(Vector3Int& a, int d) { return a = a * d; }
// Two Vector3Int operands select this overload over the approximate Vector3 one, as unordered maps
// need for keys that are equal exactly when all components are.
constexpr bool operator==(const Vector3Int& a, const Vector3Int& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
constexpr bool operator!=(const Vector3Int& a, const Vector3Int& b) { return !(a == b); }

// "(1, 2, 3)"
std::string ToString(const Vector3Int& v);

}  // namespace vexora

template <>
struct std::hash<vexora::Vector3Int> {
  std::size_t operator()(const vexora::Vector3Int& v) const noexcept {
    // x and y are mixed before z joins. Without this first pass, z would be xored straight onto
    // y's bits, and (0, 1, 0) and (0, 0, 1) would both reduce to 1.
    std::uint64_t h = vexora::detail::MixHash((std::uint64_t(std::uint32_t(v.x)) << 32) | std::uint32_t(v.y));
    // The second pass spreads z over the whole word. Three ints do not fit in 64 bits, so
    // different cells can share a hash and the map's equality check tells them apart; cells that
    // differ only in z still get different 64-bit values.
    return static_cast<std::size_t>(vexora::detail::MixHash(h ^ std::uint32_t(v.z)));
  }
};
