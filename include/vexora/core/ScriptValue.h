#pragma once
// How a C++ type crosses a ScriptCall, for the typed binding builder
// (BindingClass): Get reads argument `index`, Push pushes a result.
//
//   int32_t, int64_t       integers (int32 range-checked)
//   double, float          numbers
//   bool
//   std::string, std::string_view   texts
//   std::vector<uint8_t>, std::span<const uint8_t>   bytes (std::array results too)
//   std::optional<T>       nil for absent
//   T* (an engine Object)  handles; a destroyed or missing object is an error
//   std::shared_ptr<T>     native objects of a class declared with Class<T>
//   ScriptFunctionRef      script functions (nil gives an empty one)

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "vexora/core/BindingRegistry.h"
#include "vexora/core/Object.h"
#include "vexora/core/ScriptCall.h"

namespace vexora {

template <class T, class = void>
struct ScriptValue;

template <>
struct ScriptValue<std::int32_t> {
  static std::int32_t Get(ScriptCall& c, int i) { return c.Int32(i); }
  static void Push(ScriptCall& c, std::int32_t v) { c.PushInteger(v); }
};
template <>
struct ScriptValue<std::int64_t> {
  static std::int64_t Get(ScriptCall& c, int i) { return c.Integer(i); }
  static void Push(ScriptCall& c, std::int64_t v) { c.PushInteger(v); }
};
template <>
struct ScriptValue<double> {
  static double Get(ScriptCall& c, int i) { return c.Number(i); }
  static void Push(ScriptCall& c, double v) { c.PushNumber(v); }
};
template <>
struct ScriptValue<float> {
  static float Get(ScriptCall& c, int i) { return static_cast<float>(c.Number(i)); }
  static void Push(ScriptCall& c, float v) { c.PushNumber(v); }
};
template <>
struct ScriptValue<bool> {
  static bool Get(ScriptCall& c, int i) { return c.Boolean(i); }
  static void Push(ScriptCall& c, bool v) { c.PushBoolean(v); }
};
template <>
struct ScriptValue<std::string> {
  static std::string Get(ScriptCall& c, int i) { return std::string(c.Text(i)); }
  static void Push(ScriptCall& c, const std::string& v) { c.PushText(v); }
};
template <>
struct ScriptValue<std::string_view> {
  static std::string_view Get(ScriptCall& c, int i) { return c.Text(i); }
  static void Push(ScriptCall& c, std::string_view v) { c.PushText(v); }
};
template <>
struct ScriptValue<std::vector<std::uint8_t>> {
  static std::vector<std::uint8_t> Get(ScriptCall& c, int i) {
    auto bytes = c.Bytes(i);
    return {bytes.begin(), bytes.end()};
  }
  static void Push(ScriptCall& c, const std::vector<std::uint8_t>& v) { c.PushBytes(v); }
};
template <>
struct ScriptValue<std::span<const std::uint8_t>> {
  static std::span<const std::uint8_t> Get(ScriptCall& c, int i) { return c.Bytes(i); }
  static void Push(ScriptCall& c, std::span<const std::uint8_t> v) { c.PushBytes(v); }
};
template <std::size_t N>
struct ScriptValue<std::array<std::uint8_t, N>> {
  static void Push(ScriptCall& c, const std::array<std::uint8_t, N>& v) { c.PushBytes(v); }
};
template <>
struct ScriptValue<ScriptFunctionRef> {
  static ScriptFunctionRef Get(ScriptCall& c, int i) { return c.Function(i, "script function"); }
};
template <class T>
struct ScriptValue<std::optional<T>> {
  static std::optional<T> Get(ScriptCall& c, int i) {
    if (c.IsNil(i)) return std::nullopt;
    return ScriptValue<T>::Get(c, i);
  }
  static void Push(ScriptCall& c, const std::optional<T>& v) {
    if (v)
      ScriptValue<T>::Push(c, *v);
    else
      c.PushNil();
  }
};
template <class T>
struct ScriptValue<T*, std::enable_if_t<std::is_base_of_v<Object, T>>> {
  static T* Get(ScriptCall& c, int i) {
    const std::string& name = BindingRegistry::ClassName(typeid(T));
    return c.CheckObject<T>(i, name.empty() ? "object" : name.c_str());
  }
  static void Push(ScriptCall& c, T* v) { c.PushObject(v, BindingRegistry::ClassName(typeid(T))); }
};
template <class T>
struct ScriptValue<std::shared_ptr<T>, std::enable_if_t<!std::is_base_of_v<Object, T>>> {
  static std::shared_ptr<T> Get(ScriptCall& c, int i) {
    std::shared_ptr<T> value = c.Shared<T>(i);
    if (!value) c.Fail(i, BindingRegistry::ClassName(typeid(T)).c_str());
    return value;
  }
  static void Push(ScriptCall& c, std::shared_ptr<T> v) {
    if (!v) return c.PushNil();
    c.PushShared(std::shared_ptr<void>(std::move(v)), typeid(T), BindingRegistry::ClassName(typeid(T)));
  }
};

// The value type behind a parameter or result type (const T& -> T).
template <class T>
using ScriptValueOf = ScriptValue<std::remove_cvref_t<T>>;

}  // namespace vexora
