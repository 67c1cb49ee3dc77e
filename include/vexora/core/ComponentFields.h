/*
 * Turns the members of a component type into named read and write functions over JSON, with the
 * conversion chosen at compile time from each member's type. Register stores the entry first and
 * hands back a builder; every chained call then appends to that stored entry, so the tables keep
 * declaration order. Each stored field function casts the Component to T and goes through
 * fields::Write or fields::Read, which recurse for vectors and leave object references to
 * ObjectReferences. Reading throws before it assigns, so a refused value leaves the member as it
 * was, and the caller handles the exception.
 */
#pragma once
// Field tables for component types: include this only in the .cpp that
// registers a type (it brings in the full JSON library).
//
// Supported field types: bool, integers, floating point, enums (as their
// integer), std::string, the math types (as arrays), std::vector of any
// supported type, and Ref<T> to an object or component (as a reference).

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "vexora/core/Color.h"
#include "vexora/core/ComponentRegistry.h"
#include "vexora/core/Quaternion.h"
#include "vexora/core/Rect.h"
#include "vexora/core/Ref.h"
#include "vexora/core/Vector2.h"
#include "vexora/core/Vector2Int.h"
#include "vexora/core/Vector3.h"
#include "vexora/core/Vector4.h"

namespace vexora {

using Json = nlohmann::ordered_json;

namespace fields {

// These traits let Write and Read pick a branch for a whole template family, which std::is_same_v
// cannot match without knowing the element type.
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

// An integer JSON number within [lo, hi]. A float, or an integer beyond the
// range, is not: template numbers are checked, never narrowed.
inline bool IsIntegerIn(const Json& j, std::int64_t lo, std::int64_t hi) {
  // Tested first because is_number_integer is also true for unsigned numbers, and one above the
  // int64 maximum would not survive the signed path.
  if (j.is_number_unsigned()) {
    const std::uint64_t u = j.get<std::uint64_t>();
    // A negative hi must be ruled out before its cast: -1 would become the largest uint64 and let
    // every u pass. Once u <= hi holds, the cast of u to int64 is exact.
    return hi >= 0 && u <= static_cast<std::uint64_t>(hi) && static_cast<std::int64_t>(u) >= lo;
  }
  if (j.is_number_integer()) {
    const std::int64_t i = j.get<std::int64_t>();
    return i >= lo && i <= hi;
  }
  return false;
}

// A number for an integer of type T: integers must fit; a float is
// truncated when it fits, as before, and refused when it does not (the
// conversion would be undefined).
template <class T>
T Integer(const Json& j) {
  using L = std::numeric_limits<T>;
  auto out_of_range = [] {
    return std::invalid_argument("expected an integer from " + std::to_string(L::min()) + " to " +
                                 std::to_string(L::max()));
  };
  if (j.is_number_unsigned()) {
    const std::uint64_t u = j.get<std::uint64_t>();
    // Only the upper bound matters here, as the value cannot be negative: for an int8_t, 127
    // passes and 200 throws.
    if (u > static_cast<std::uint64_t>(L::max())) throw out_of_range();
    return static_cast<T>(u);
  }
  if (j.is_number_integer()) {
    const std::int64_t i = j.get<std::int64_t>();
    // The bounds are compared in a type that holds them: the maximum of a uint64_t cast to int64
    // would turn into -1. For unsigned types negatives are refused first, after which the cast of
    // i is exact.
    if constexpr (L::is_signed) {
      if (i < static_cast<std::int64_t>(L::min()) || i > static_cast<std::int64_t>(L::max())) throw out_of_range();
    } else {
      if (i < 0 || static_cast<std::uint64_t>(i) > static_cast<std::uint64_t>(L::max())) throw out_of_range();
    }
    return static_cast<T>(i);
  }
  if (!j.is_number()) throw std::invalid_argument("expected a number");
  const double d = j.get<double>();
  // Both bounds are powers of two or their negatives, so exact in a double.
  const double below = L::is_signed ? static_cast<double>(L::min()) - 1.0 : -1.0;
  // The bounds are exclusive, so fractions next to a limit still truncate into range. For a
  // uint8_t they are -1 and 256: 255.9 gives 255, -0.5 gives 0, 256.0 throws. For 64-bit types the
  // maximum already rounds up to the power of two and adding 1 changes nothing, which is still the
  // right upper limit.
  const double above = static_cast<double>(L::max()) + 1.0;
  // NaN compares false with both bounds, so only the isfinite test stops it.
  if (!std::isfinite(d) || d <= below || d >= above) throw out_of_range();
  return static_cast<T>(d);
}

inline float Float(const Json& j) {
  if (!j.is_number()) throw std::invalid_argument("expected a number");
  return j.get<float>();
}
// Must run before elements are indexed: operator[] on a const Json does not check its range. The
// size has to match exactly, so extra elements are refused too.
inline void ExpectArray(const Json& j, std::size_t n) {
  if (!j.is_array() || j.size() != n)
    throw std::invalid_argument("expected an array of " + std::to_string(n) + " numbers");
}

template <class T>
Json Write(const T& value, const ObjectReferences& refs) {
  if constexpr (IsRef<T>::value) {
    return refs.Write(value.get());
  } else if constexpr (IsVector<T>::value) {
    Json out = Json::array();
    for (const auto& v : value) out.push_back(Write(v, refs));
    return out;
  } else if constexpr (std::is_enum_v<T>) {
    return static_cast<std::underlying_type_t<T>>(value);
  } else if constexpr (std::is_same_v<T, Vector2>) {
    return Json::array({value.x, value.y});
  } else if constexpr (std::is_same_v<T, Vector3>) {
    return Json::array({value.x, value.y, value.z});
  } else if constexpr (std::is_same_v<T, Vector4>) {
    return Json::array({value.x, value.y, value.z, value.w});
  } else if constexpr (std::is_same_v<T, Quaternion>) {
    return Json::array({value.x, value.y, value.z, value.w});
  } else if constexpr (std::is_same_v<T, Color>) {
    return Json::array({value.r, value.g, value.b, value.a});
  } else if constexpr (std::is_same_v<T, Rect>) {
    return Json::array({value.x, value.y, value.width, value.height});
  } else if constexpr (std::is_same_v<T, Vector2Int>) {
    return Json::array({value.x, value.y});
  } else {
    return Json(value);
  }
}

// The order of the branches matters: bool is also an integral type, and integers are also
// arithmetic, so the narrower test comes first.
template <class T>
void Read(const Json& j, T& value, const ObjectReferences& refs) {
  if constexpr (IsRef<T>::value) {
    using Target = std::remove_pointer_t<decltype(value.get())>;
    Object* o = refs.Read(j);
    auto* t = dynamic_cast<Target*>(o);
    // A null from refs.Read is accepted and assigned; only an object that exists but is not a
    // Target throws.
    if (o && !t) throw std::invalid_argument("reference of the wrong type");
    value = t;
  } else if constexpr (IsVector<T>::value) {
    if (!j.is_array()) throw std::invalid_argument("expected an array");
    T out;
    out.resize(j.size());
    // Elements are read into a local vector, so if the third of five throws, the member keeps its
    // old contents.
    for (std::size_t i = 0; i < j.size(); ++i) Read(j[i], out[i], refs);
    value = std::move(out);
  } else if constexpr (std::is_enum_v<T>) {
    // Stricter than plain integer fields: 2.0 is refused here, while an int field would truncate
    // it to 2.
    if (!j.is_number_integer()) throw std::invalid_argument("expected an integer");
    value = static_cast<T>(Integer<std::underlying_type_t<T>>(j));
  } else if constexpr (std::is_same_v<T, Vector2>) {
    ExpectArray(j, 2);
    value = Vector2(Float(j[0]), Float(j[1]));
  } else if constexpr (std::is_same_v<T, Vector3>) {
    ExpectArray(j, 3);
    value = Vector3(Float(j[0]), Float(j[1]), Float(j[2]));
  } else if constexpr (std::is_same_v<T, Vector4>) {
    ExpectArray(j, 4);
    value = Vector4(Float(j[0]), Float(j[1]), Float(j[2]), Float(j[3]));
  } else if constexpr (std::is_same_v<T, Quaternion>) {
    ExpectArray(j, 4);
    value = Quaternion(Float(j[0]), Float(j[1]), Float(j[2]), Float(j[3]));
  } else if constexpr (std::is_same_v<T, Color>) {
    ExpectArray(j, 4);
    value = Color(Float(j[0]), Float(j[1]), Float(j[2]), Float(j[3]));
  } else if constexpr (std::is_same_v<T, Rect>) {
    ExpectArray(j, 4);
    value = Rect(Float(j[0]), Float(j[1]), Float(j[2]), Float(j[3]));
  } else if constexpr (std::is_same_v<T, Vector2Int>) {
    ExpectArray(j, 2);
    value = Vector2Int(Integer<int>(j[0]), Integer<int>(j[1]));
  } else if constexpr (std::is_same_v<T, bool>) {
    if (!j.is_boolean()) throw std::invalid_argument("expected true or false");
    value = j.get<bool>();
  } else if constexpr (std::is_integral_v<T>) {
    value = Integer<T>(j);
  } else if constexpr (std::is_arithmetic_v<T>) {
    if (!j.is_number()) throw std::invalid_argument("expected a number");
    value = j.get<T>();
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!j.is_string()) throw std::invalid_argument("expected a text");
    value = j.get<std::string>();
  } else {
    // Other types use the JSON library's own conversion, so a mismatch raises that library's
    // exception rather than std::invalid_argument.
    value = j.get<T>();
  }
}

}  // namespace fields

// Holds a plain pointer to the registry's entry, so it must not be used once the type is
// unregistered. The stored lambdas capture member pointers or accessors, not the builder, which
// may therefore be a temporary.
template <class T>
class ComponentTypeBuilder {
 public:
  explicit ComponentTypeBuilder(ComponentType& type) : type_(&type) {}

  // A public data member.
  template <class M>
  ComponentTypeBuilder& Field(std::string name, M T::*member) {
    type_->fields.push_back(ComponentField{
        std::move(name),
        [member](const Component& c, Json& out, const ObjectReferences& refs) {
          out = fields::Write(static_cast<const T&>(c).*member, refs);
        },
        [member](Component& c, const Json& in, const ObjectReferences& refs) {
          fields::Read(in, static_cast<T&>(c).*member, refs);
        }});
    return *this;
  }

  // A value reached through a getter and a setter (for private state).
  template <class Get, class Set>
  ComponentTypeBuilder& Property(std::string name, Get get, Set set) {
    using V = std::decay_t<decltype(get(std::declval<const T&>()))>;
    type_->fields.push_back(ComponentField{
        std::move(name),
        [get](const Component& c, Json& out, const ObjectReferences& refs) {
          out = fields::Write<V>(get(static_cast<const T&>(c)), refs);
        },
        [set](Component& c, const Json& in, const ObjectReferences& refs) {
          // V must be default constructible. The setter runs only after the whole value was read,
          // so it never sees a partial one.
          V v{};
          fields::Read(in, v, refs);
          set(static_cast<T&>(c), std::move(v));
        }});
    return *this;
  }

  // An editor heading above the next field declared.
  ComponentTypeBuilder& Header(std::string text) {
    // The current field count is the index the next field will get: after two fields the heading
    // stores 2 and stands above the third.
    type_->headers.push_back(ComponentHeader{type_->fields.size(), std::move(text)});
    return *this;
  }

  // A method reachable by GameObject::SendMessage: void (T::*)(const std::string&).
  ComponentTypeBuilder& Message(std::string name, void (T::*method)(const std::string&)) {
    type_->messages.push_back(ComponentMessage{
        std::move(name), [method](Component& c, const std::string& arg) { (static_cast<T&>(c).*method)(arg); }});
    return *this;
  }

  ComponentType& type() { return *type_; }

 private:
  ComponentType* type_;
};

template <class T>
ComponentTypeBuilder<T> ComponentRegistry::Register(std::string name) {
  static_assert(std::is_base_of_v<Component, T>);
  ComponentType type;
  type.name = std::move(name);
  type.type = typeid(T);
  // A type without a default constructor still registers, but its create function stays empty.
  if constexpr (std::is_default_constructible_v<T>) type.create = [] { return std::make_unique<T>(); };
  return ComponentTypeBuilder<T>(Register(std::move(type)));
}

}  // namespace vexora
