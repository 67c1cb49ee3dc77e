#pragma once
// Typed values kept between runs in the engine's settings store
// (AssetRuntime::Current().settings(), which must exist). Each value is one
// entry: the caller's key, unchanged, maps to the value's text; no type is
// stored, the reader's type decides how the text is read.
//
//   type                         stored text                    read back
//   float                        widened to double, as double   double, narrowed
//   text (std::string, string    the text itself                std::string only,
//     view, const char*)                                        as stored
//   64-bit signed (long, long long)  decimal                    64-bit signed
//   32-bit signed (int)          decimal                        32-bit signed
//   double                       shortest text that reads back  double
//                                to the same value ("1.5",
//                                "1E+21", "NaN", "-Infinity")
//   char16_t (a UTF-16 code      that character in UTF-8        exactly one
//     unit, "中")                                               character of the
//                                                               16-bit range
//   32-bit unsigned              decimal                        32-bit unsigned
//   64-bit unsigned              decimal                        64-bit unsigned
//   bool                         "True" / "False"               true/false, any case
//
// Numbers use "." whatever the locale. Reading trims surrounding white space
// (not for char16_t) and accepts a leading "+"; a text that does not read as
// the type, or is out of its range, gives 0, u'\0' or false, without an
// error. A lone surrogate (U+D800..U+DFFF) is no character and is refused
// with std::invalid_argument "Not support this type U+D800" (its code).
//
// Any other type (arrays, containers, char and the other 8- and 16-bit
// integers, enums, ...)
// is refused at run time: std::invalid_argument with the message
// "Not support this type {0}", and nothing is written. When storing, {0} is
// the value's text where the type has one (ToText: numbers, enums, types
// with a ToString), the type's name otherwise ("std::vector<int>"), and empty
// for an absent value (a null pointer). When reading, {0} is the name of the
// requested type ("short"). A key that does not exist reads as T{} for any
// T, before the type is looked at.
//
// Main thread only.

#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "vexora/core/ToText.h"

namespace vexora {

class PlayerCache {
 public:
  template <class T>
  static void StoreInHost(std::string_view key, const T& value);
  template <class T>
  static T RestoreInHost(std::string_view key);
  static bool HasKey(std::string_view key);
  // Deleting a key that does not exist does nothing.
  static void RemoveKey(std::string_view key);

 private:
  enum class Row { None, Float, Text, Int64, Int32, Double, Char, UInt32, UInt64, Bool };

  template <class T>
  static constexpr Row NumberRow() {
    using V = std::remove_cv_t<T>;
    if constexpr (std::is_same_v<V, bool>) {
      return Row::Bool;
    } else if constexpr (std::is_same_v<V, char16_t>) {
      return Row::Char;
    } else if constexpr (std::is_same_v<V, float>) {
      return Row::Float;
    } else if constexpr (std::is_same_v<V, double>) {
      return Row::Double;
    } else if constexpr (std::is_same_v<V, char> || std::is_same_v<V, wchar_t> || std::is_same_v<V, char8_t> ||
                         std::is_same_v<V, char32_t>) {
      return Row::None;
    } else if constexpr (std::is_integral_v<V> && (sizeof(V) == 4 || sizeof(V) == 8)) {
      if constexpr (std::is_signed_v<V>) return sizeof(V) == 8 ? Row::Int64 : Row::Int32;
      return sizeof(V) == 8 ? Row::UInt64 : Row::UInt32;
    } else {
      return Row::None;
    }
  }
  template <class T>
  static constexpr Row StoreRow() {
    if constexpr (std::is_same_v<std::remove_cv_t<T>, std::nullptr_t>) return Row::None;
    if constexpr (std::is_convertible_v<const T&, std::string_view>) return Row::Text;
    return NumberRow<T>();
  }
  template <class T>
  static constexpr Row RestoreRow() {
    if constexpr (std::is_same_v<std::remove_cv_t<T>, std::string>) return Row::Text;
    return NumberRow<T>();
  }

  // The text that stands for {0} when a value of type T is refused.
  template <class T>
  static std::string RefusedValueText(const T& value) {
    if constexpr (std::is_same_v<T, std::nullptr_t>) {
      return {};
    } else if constexpr (std::is_pointer_v<T>) {
      return value == nullptr ? std::string() : TypeName<T>();
    } else if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T> || detail::HasToString<T>) {
      return ToText(value);
    } else {
      return TypeName<T>();
    }
  }
  // Built-in types by their shortest name ("short", not GCC's "short int"),
  // others as the compiler spells them.
  template <class T>
  static std::string TypeName() {
    using V = std::remove_cv_t<T>;
    if constexpr (std::is_same_v<V, char>)
      return "char";
    else if constexpr (std::is_same_v<V, signed char>)
      return "signed char";
    else if constexpr (std::is_same_v<V, unsigned char>)
      return "unsigned char";
    else if constexpr (std::is_same_v<V, short>)
      return "short";
    else if constexpr (std::is_same_v<V, unsigned short>)
      return "unsigned short";
    else if constexpr (std::is_same_v<V, long double>)
      return "long double";
    else if constexpr (std::is_same_v<V, wchar_t>)
      return "wchar_t";
    else if constexpr (std::is_same_v<V, char8_t>)
      return "char8_t";
    else if constexpr (std::is_same_v<V, char16_t>)
      return "char16_t";
    else if constexpr (std::is_same_v<V, char32_t>)
      return "char32_t";
    else
      return TypeNameFrom(Signature<T>());
  }
  // Returns const char* so that no typedef is spelled out in the signature.
  template <class T>
  static const char* Signature() {
    return __PRETTY_FUNCTION__;
  }
  static std::string TypeNameFrom(std::string_view signature);

  [[noreturn]] static void Refuse(std::string_view what);
  static void Write(std::string_view key, std::string_view text);
  static std::string Read(std::string_view key);
  static double ParseDouble(std::string_view text);
  static long long ParseInt64(std::string_view text);
  static int ParseInt32(std::string_view text);
  static unsigned ParseUInt32(std::string_view text);
  static unsigned long long ParseUInt64(std::string_view text);
  // The UTF-8 text of `c`; refuses a lone surrogate.
  static std::string CharText(char16_t c);
  static char16_t ParseChar(std::string_view text);
  static bool ParseBool(std::string_view text);
};

template <class T>
void PlayerCache::StoreInHost(std::string_view key, const T& value) {
  constexpr Row row = StoreRow<T>();
  if constexpr (row == Row::None) {
    Refuse(RefusedValueText(value));
  } else if constexpr (row == Row::Text) {
    if constexpr (std::is_pointer_v<T>) {
      if (value == nullptr) Refuse({});
    }
    Write(key, std::string_view(value));
  } else if constexpr (row == Row::Float || row == Row::Double) {
    Write(key, ToText(static_cast<double>(value)));
  } else if constexpr (row == Row::Char) {
    Write(key, CharText(value));
  } else if constexpr (row == Row::Bool) {
    Write(key, value ? "True" : "False");
  } else {
    Write(key, ToText(value));
  }
}

template <class T>
T PlayerCache::RestoreInHost(std::string_view key) {
  static_assert(!std::is_reference_v<T>, "RestoreInHost returns a value");
  if (!HasKey(key)) return T{};
  const std::string text = Read(key);
  constexpr Row row = RestoreRow<T>();
  if constexpr (row == Row::None) {
    Refuse(TypeName<T>());
  } else if constexpr (row == Row::Text) {
    return text;
  } else if constexpr (row == Row::Float) {
    return static_cast<float>(ParseDouble(text));
  } else if constexpr (row == Row::Double) {
    return ParseDouble(text);
  } else if constexpr (row == Row::Int64) {
    return static_cast<T>(ParseInt64(text));
  } else if constexpr (row == Row::Int32) {
    return static_cast<T>(ParseInt32(text));
  } else if constexpr (row == Row::UInt32) {
    return static_cast<T>(ParseUInt32(text));
  } else if constexpr (row == Row::UInt64) {
    return static_cast<T>(ParseUInt64(text));
  } else if constexpr (row == Row::Char) {
    return ParseChar(text);
  } else {
    return ParseBool(text);
  }
}

}  // namespace vexora
