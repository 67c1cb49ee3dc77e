#pragma once
// The built-in name tables behind UtilsExtend::RandomName. Every entry is
// one or two Chinese characters (UTF-8) and no table holds an entry twice;
// the men's and women's given names share no entry, so a given name tells
// which table it came from. Constant-initialised: usable at any time.
//
//   firName      surnames: kSingleSurnames single characters, then the
//                compound (two-character) surnames
//   manSecond    men's given names, one and two characters mixed
//   womanSecond  women's given names, one and two characters mixed

#include <array>
#include <cstddef>
#include <string_view>

namespace vexora::detail {

inline constexpr std::size_t kSingleSurnames = 218;

extern const std::array<std::string_view, 283> firName;
extern const std::array<std::string_view, 449> manSecond;
extern const std::array<std::string_view, 1444> womanSecond;

}  // namespace vexora::detail
