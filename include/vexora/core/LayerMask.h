#pragma once
// A set of layers as a bit mask (bit n for layer n), and the lookups between
// layer numbers and the names that TagManager holds. Main thread only.

#include <concepts>
#include <span>
#include <string>
#include <string_view>

namespace vexora {

struct LayerMask {
  int value = 0;

  constexpr LayerMask() = default;
  constexpr LayerMask(int mask) : value(mask) {}    // NOLINT: implicit by design
  constexpr operator int() const { return value; }  // NOLINT: implicit by design

  // The layer with this name, or -1 ("" names no layer).
  static int NameToLayer(std::string_view name);
  // The layer's name; "" when it is unnamed or outside 0..31.
  static std::string LayerToName(int layer);

  // The mask with the bit of each named layer; unknown names add nothing.
  static int GetMask(std::span<const std::string_view> names);
  static int GetMask(std::span<const std::string> names);
  template <class... Names>
    requires(std::convertible_to<const Names&, std::string_view> && ...)
  static int GetMask(const Names&... names) {
    if constexpr (sizeof...(Names) == 0) {
      return 0;
    } else {
      const std::string_view list[] = {std::string_view(names)...};
      return GetMask(std::span<const std::string_view>(list));
    }
  }
};

}  // namespace vexora
