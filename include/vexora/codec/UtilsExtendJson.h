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
// Serialising uses the library's default settings (compact, object keys
// sorted), except that a text which is not valid UTF-8 is
// written with U+FFFD in place of each ill-formed part instead of throwing.

#include <cstddef>
#include <exception>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "vexora/core/Logger.h"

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
    return json_detail::FromJson<T>(nlohmann::json::parse(json));
  } catch (const std::exception& e) {
    Logger::Error(std::string(e.what()).append(json));
    return T{};
  }
}

}  // namespace vexora::UtilsExtend
