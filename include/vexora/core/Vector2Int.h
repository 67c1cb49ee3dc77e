/*
 * Holds a pair of ints by value and does its arithmetic component by component. Float vectors
 * enter through the three rounding functions and leave by the implicit conversion, while lengths
 * and distances are worked out in double. The bit mixer near the end serves the hash here and the
 * one in Vector3Int.h, so changing it changes both.
 */
#pragma once
// A 2D integer vector (grid cells, tile coordinates). Equality is exact, and
// std::hash is specialised so it can key unordered maps. Converts implicitly
// to Vector2. Arithmetic is plain int arithmetic: overflow is the caller's
// concern.

#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "vexora/core/Mathf.h"
#include "vexora/core/Vector2.h"

namespace vexora {

struct Vector2Int {
  int x = 0;
  int y = 0;

  constexpr Vector2Int() = default;
  constexpr Vector2Int(int x, int y) : x(x), y(y) {}
  // A float holds integers exactly only up to 16777216, so beyond that neighbouring cells can
  // convert to the same Vector2: 16777217 becomes 16777216.
  constexpr operator Vector2() const { return {static_cast<float>(x), static_cast<float>(y)}; }

  // Only declared here because the type is still incomplete inside its own body; the constexpr
  // definitions follow the struct.
  static const Vector2Int zero;
  static const Vector2Int one;
  static const Vector2Int up;
  static const Vector2Int down;
  static const Vector2Int left;
  static const Vector2Int right;

  // Component 0 is x, 1 is y; other indices are a programming error (they
  // read y in builds without asserts).
  constexpr int operator[](int i) const {
    assert(i >= 0 && i < 2);
    return i == 0 ? x : y;
  }
  constexpr int& operator[](int i) {
    assert(i >= 0 && i < 2);
    return i == 0 ? x : y;
  }
  constexpr void Set(int new_x, int new_y) {
    x = new_x;
    y = new_y;
  }

  float magnitude() const { return static_cast<float>(std::sqrt(double(x) * x + double(y) * y)); }
  // Stays in int, unlike magnitude(): two components of 32767 still fit, two of 32768 sum to 2^31
  // and overflow.
  constexpr int sqrMagnitude() const { return x * x + y * y; }

  static float Distance(const Vector2Int& a, const Vector2Int& b) {
    // Widening before the subtraction keeps cells at opposite ends of the int range from
    // overflowing the difference.
    return static_cast<float>(std::hypot(double(a.x) - b.x, double(a.y) - b.y));
  }
  static constexpr Vector2Int Min(const Vector2Int& a, const Vector2Int& b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
  }
  static constexpr Vector2Int Max(const Vector2Int& a, const Vector2Int& b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
  }
  static constexpr Vector2Int Scale(const Vector2Int& a, const Vector2Int& b) { return {a.x * b.x, a.y * b.y}; }
  // Component-wise Mathf::FloorToInt / RoundToInt (halves to even) /
  // CeilToInt; they saturate like those.
  static Vector2Int FloorToInt(const Vector2& v) { return {Mathf::FloorToInt(v.x), Mathf::FloorToInt(v.y)}; }
  // For (-0.5, 2.5), floor gives (-1, 2), round (0, 2) and ceil (0, 3).
  static Vector2Int RoundToInt(const Vector2& v) { return {Mathf::RoundToInt(v.x), Mathf::RoundToInt(v.y)}; }
  static Vector2Int CeilToInt(const Vector2& v) { return {Mathf::CeilToInt(v.x), Mathf::CeilToInt(v.y)}; }
};

inline constexpr Vector2Int Vector2Int::zero{0, 0};
inline constexpr Vector2Int Vector2Int::one{1, 1};
inline constexpr Vector2Int Vector2Int::up{0, 1};
inline constexpr Vector2Int Vector2Int::down{0, -1};
inline constexpr Vector2Int Vector2Int::left{-1, 0};
inline constexpr Vector2Int Vector2Int::right{1, 0};

constexpr Vector2Int operator+(const Vector2Int& a, const Vector2Int& b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vector2Int operator-(const Vector2Int& a, const Vector2Int& b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vector2Int operator*(const Vector2Int& a, const Vector2Int& b) { return {a.x * b.x, a.y * b.y}; }
// No integer division is defined: (3, 1) / 2 converts to Vector2 and yields (1.5, 0.5).
constexpr Vector2Int operator*(const Vector2Int& a, int d) { return {a.x * d, a.y * d}; }
constexpr Vector2Int operator*(int d, const Vector2Int& a) { return {a.x * d, a.y * d}; }
constexpr Vector2Int operator-(const Vector2Int& a) { return {-a.x, -a.y}; }
constexpr Vector2Int& operator+=(Vector2Int& a, const Vector2Int& b) { return a = a + b; }
constexpr Vector2Int& operator-=(Vector2Int& a, const Vector2Int& b) { return a = a - b; }
constexpr Vector2Int& operator*=(Vector2Int& a, int d) { return a = a * d; }
// Hash lookups rely on this exact match; comparing with a Vector2 instead converts and uses the
// approximate operator.
constexpr bool operator==(const Vector2Int& a, const Vector2Int& b) { return a.x == b.x && a.y == b.y; }
constexpr bool operator!=(const Vector2Int& a, const Vector2Int& b) { return !(a == b); }

// "(1, 2)"
std::string ToString(const Vector2Int& v);

namespace detail {
// A 64-bit finaliser (splitmix64): neighbouring cells land far apart.
constexpr std::uint64_t MixHash(std::uint64_t h) {
  // Each step is reversible (xor-shifts, and multiplications by odd constants modulo 2^64), so
  // different inputs never give the same 64-bit result. The shifts bring high bits down, which
  // multiplication alone cannot do. Zero maps to zero.
  h ^= h >> 30;
  h *= 0xbf58476d1ce4e5b9ULL;
  h ^= h >> 27;
  h *= 0x94d049bb133111ebULL;
  h ^= h >> 31;
  return h;
}
}  // namespace detail

}  // namespace vexora

template <>
struct std::hash<vexora::Vector2Int> {
  std::size_t operator()(const vexora::Vector2Int& v) const noexcept {
    // x fills the upper half and y the lower, so (1, 2) and (2, 1) get different keys. The cast to
    // 32 bits must come first: a negative y would otherwise sign-extend and overwrite x's half.
    std::uint64_t key = (std::uint64_t(std::uint32_t(v.x)) << 32) | std::uint32_t(v.y);
    return static_cast<std::size_t>(vexora::detail::MixHash(key));
  }
};
