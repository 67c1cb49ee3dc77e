#pragma once
// ToText(value): the text form of a value as the scripts' runtime prints it.
// `Log` writes every value through it.
//
//   texts (std::string, std::string_view, const char*, u8 texts)  as they are
//   char                                  the character itself
//   bool                                  "True" / "False"
//   other integers (incl. int8_t/uint8_t) decimal
//   float, double                         shortest text that reads back to the
//                                         same value, "." as the decimal
//                                         separator whatever the locale; "NaN",
//                                         "Infinity", "-Infinity", "-0";
//                                         exponent form "1E+15", "1E-05"
//   nullptr, null pointer, empty optional "Null"
//   non-null pointer, smart pointer,
//   engaged optional                      the text of what it holds
//   enums                                 their integer
//
// Customization point: a type (class or enum) gets a text form by declaring
// `std::string ToString(const T&)` (or anything returning a type a
// std::string can be made from) in its own namespace, where argument-
// dependent lookup finds it. It takes precedence over the enum rule. A type
// with no text form is a compile-time error.
//
// Doubles switch to exponent form when the decimal point would sit more than
// max(15, digit count) places right of the first digit, or when the value is
// below 1e-4 in magnitude (1E-05 but 0.0001); floats likewise with 7 in place
// of 15. long double is written as double.

#include <concepts>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace vexora {

namespace detail {

std::string DoubleText(double value);
std::string FloatText(float value);
std::string SignedText(long long value);
std::string UnsignedText(unsigned long long value);
// A NUL-terminated text, or "Null" for a null pointer.
std::string CharsText(const char* text);
std::string CharsText(const char8_t* text);

template <class T, template <class...> class Template>
inline constexpr bool kIsSpecialization = false;
template <template <class...> class Template, class... Args>
inline constexpr bool kIsSpecialization<Template<Args...>, Template> = true;

template <class T>
concept CharText = std::same_as<T, char*> || std::same_as<T, const char*> || std::same_as<T, char8_t*> ||
                   std::same_as<T, const char8_t*>;

template <class T>
concept HasToString = (std::is_class_v<T> || std::is_enum_v<T>) && requires(const T& value) {
  requires std::constructible_from<std::string, decltype(ToString(value))>;
};

}  // namespace detail

template <class T>
std::string ToText(const T& value);

namespace detail {

template <class T>
std::string TextOfPointee(const T& pointer) {
  if (!pointer) return "Null";
  return ToText(*pointer);
}

}  // namespace detail

template <class T>
std::string ToText(const T& value) {
  // Arrays (string literals) decay so that "abc" reads as a text.
  using V = std::conditional_t<std::is_array_v<T>, std::decay_t<const T>, T>;
  if constexpr (std::is_same_v<V, std::nullptr_t>) {  // before texts: it converts to string_view
    return "Null";
  } else if constexpr (detail::CharText<V>) {
    return detail::CharsText(value);
  } else if constexpr (std::is_same_v<V, std::u8string> || std::is_same_v<V, std::u8string_view>) {
    return std::string(value.begin(), value.end());
  } else if constexpr (std::is_convertible_v<const V&, std::string_view>) {
    return std::string(std::string_view(value));
  } else if constexpr (std::is_same_v<V, bool>) {
    return value ? "True" : "False";
  } else if constexpr (std::is_same_v<V, char>) {
    return std::string(1, value);
  } else if constexpr (std::is_integral_v<V>) {
    if constexpr (std::is_signed_v<V>) {
      return detail::SignedText(value);
    } else {
      return detail::UnsignedText(value);
    }
  } else if constexpr (std::is_same_v<V, float>) {
    return detail::FloatText(value);
  } else if constexpr (std::is_floating_point_v<V>) {
    return detail::DoubleText(static_cast<double>(value));
  } else if constexpr (detail::kIsSpecialization<V, std::optional>) {
    return value.has_value() ? ToText(*value) : std::string("Null");
  } else if constexpr (std::is_pointer_v<V> || detail::kIsSpecialization<V, std::unique_ptr> ||
                       detail::kIsSpecialization<V, std::shared_ptr>) {
    static_assert(!std::is_void_v<std::remove_pointer_t<V>>, "ToText: a void pointer has no text form");
    return detail::TextOfPointee(value);
  } else if constexpr (detail::HasToString<V>) {
    return std::string(ToString(value));
  } else if constexpr (std::is_enum_v<V>) {
    using U = std::underlying_type_t<V>;
    if constexpr (std::is_signed_v<U>) {
      return detail::SignedText(static_cast<long long>(value));
    } else {
      return detail::UnsignedText(static_cast<unsigned long long>(value));
    }
  } else {
    static_assert(sizeof(V) == 0,
                  "ToText: no text form for this type; declare std::string ToString(const T&) in its namespace");
  }
}

}  // namespace vexora
