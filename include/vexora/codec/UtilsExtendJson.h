#pragma once
// UtilsExtend, JSON theme: any type with the usual nlohmann to_json /
// from_json (or one the library knows: numbers, texts, containers) to JSON
// text and back. This header pulls in <nlohmann/json.hpp>; include it only
// where these are called.
//
// Absent values: a null pointer (raw, std::shared_ptr, std::unique_ptr), an
// empty std::optional and nullptr are absent; a present one stands for the
// value it holds. DecodeJson gives those types from "null" as absent.
// Texts are std::string, std::string_view and C strings (char arrays and
// char pointers; a null char pointer is absent).
//
// Serialising is compact and keeps object members in the order they are
// written (the order of a type's to_json, of VEXORA_JSON_FIELDS fields;
// a std::map's own order), and a text which is not valid UTF-8 is written
// with U+FFFD in place of each ill-formed part instead of throwing.
// Declare a record's fields with VEXORA_JSON_FIELDS (below) or write its
// to_json for nlohmann::ordered_json (or templated over the JSON type): a
// to_json written only for nlohmann::json, as this library version's
// NLOHMANN_DEFINE_TYPE_* macros write it, goes through nlohmann::json,
// whose objects sort their keys.
//
// Parsing is bounded in depth (ParseJsonBounded): the texts come from files
// and servers.

#include <cstddef>
#include <exception>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "vexora/core/JsonBounds.h"
#include "vexora/core/Logger.h"

// to_json and from_json of a record's fields, in the order given, for both
// nlohmann::json and nlohmann::ordered_json; use it where the type is
// declared (its namespace), like NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE. Every
// field is required when decoding.
#define VEXORA_JSON_FIELDS(Type, ...)                                                                     \
  template <class BasicJsonType,                                                                          \
            nlohmann::detail::enable_if_t<nlohmann::detail::is_basic_json<BasicJsonType>::value, int> = 0> \
  void to_json(BasicJsonType& nlohmann_json_j, const Type& nlohmann_json_t) {                             \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_TO, __VA_ARGS__))                               \
  }                                                                                                       \
  template <class BasicJsonType,                                                                          \
            nlohmann::detail::enable_if_t<nlohmann::detail::is_basic_json<BasicJsonType>::value, int> = 0> \
  void from_json(const BasicJsonType& nlohmann_json_j, Type& nlohmann_json_t) {                           \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_FROM, __VA_ARGS__))                             \
  }

namespace vexora::UtilsExtend {

namespace json_detail {

template <class T>
struct Nullable : std::false_type {};
template <class T>
struct Nullable<std::optional<T>> : std::true_type {
  using Value = T;
};
template <class T>
struct Nullable<std::shared_ptr<T>> : std::true_type {
  using Value = T;
};
template <class T, class D>
struct Nullable<std::unique_ptr<T, D>> : std::true_type {
  using Value = T;
};
template <class T>
struct Nullable<T*> : std::true_type {
  using Value = T;
};

template <class T>
constexpr bool kIsCharPointer = std::is_same_v<T, const char*> || std::is_same_v<T, char*>;

template <class T>
T FromJson(const nlohmann::json& json) {
  if constexpr (Nullable<T>::value && !std::is_pointer_v<T>) {
    using V = typename Nullable<T>::Value;
    if (json.is_null()) return T{};
    if constexpr (std::is_same_v<T, std::optional<V>>) {
      return T(FromJson<V>(json));
    } else if constexpr (std::is_same_v<T, std::shared_ptr<V>>) {
      return std::make_shared<V>(FromJson<V>(json));
    } else {
      return T(new V(FromJson<V>(json)));
    }
  } else {
    return json.get<T>();
  }
}

}  // namespace json_detail

// A text unchanged (not quoted); anything else as its JSON text. An absent
// value gives "null".
template <class T>
std::string EncodeObject(const T& obj) {
  using D = std::decay_t<T>;
  if constexpr (std::is_same_v<D, std::nullptr_t>) {
    return "null";
  } else if constexpr (std::is_array_v<std::remove_cvref_t<T>>) {
    static_assert(json_detail::kIsCharPointer<D>, "arrays other than char arrays are not texts");
    return std::string(obj);
  } else if constexpr (std::is_same_v<D, std::string>) {
    return obj;
  } else if constexpr (std::is_same_v<D, std::string_view>) {
    return std::string(obj);
  } else if constexpr (json_detail::kIsCharPointer<D>) {
    return obj != nullptr ? std::string(obj) : std::string("null");
  } else if constexpr (json_detail::Nullable<D>::value) {
    return obj ? EncodeObject(*obj) : std::string("null");
  } else if constexpr (std::is_constructible_v<nlohmann::ordered_json, const T&>) {
    const nlohmann::ordered_json json = obj;
    return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  } else {
    const nlohmann::json json = obj;
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }
}

// "" for an absent value; otherwise EncodeObject(obj).
template <class T>
std::string ToJson(const T& obj) {
  using D = std::decay_t<T>;
  if constexpr (std::is_same_v<D, std::nullptr_t>) {
    return {};
  } else if constexpr (std::is_array_v<std::remove_cvref_t<T>>) {
    return EncodeObject(obj);
  } else if constexpr (json_detail::kIsCharPointer<D> || json_detail::Nullable<D>::value) {
    return obj ? EncodeObject(obj) : std::string();
  } else {
    return EncodeObject(obj);
  }
}

// The T read from the JSON text. On any failure (malformed text, a value
// that does not fit T) logs one error line, the library's message
// immediately followed by the text, and returns T{} (absent for the
// absent-able types above). Never throws, unless T's own construction does.
template <class T>
T DecodeJson(std::string_view json) {
  try {
    return json_detail::FromJson<T>(ParseJsonBounded<nlohmann::json>(json));
  } catch (const std::exception& e) {
    Logger::Error(std::string(e.what()).append(json));
    return T{};
  }
}

}  // namespace vexora::UtilsExtend
