#pragma once
// UtilsExtend, sprites and small collections: an atlas's sprites, counting
// a sequence, cutting an array, a map look-up that never fails, a list
// converted element by element, and a callback that does nothing.

#include <cstddef>
#include <iterator>
#include <ranges>
#include <string_view>
#include <vector>

namespace vexora {
class Sprite;
class SpriteAtlas;
}  // namespace vexora

namespace vexora::UtilsExtend {

// As many slots as the atlas has sprites: every sprite for an empty name,
// else the sprites of that name at the start and empty slots after them.
std::vector<Sprite*> AllSprite(const SpriteAtlas& atlas, std::string_view name = "");

// The number of elements, counted by walking the sequence.
template <std::ranges::input_range R>
int Count(R&& col) {
  int n = 0;
  for (auto it = std::ranges::begin(col); it != std::ranges::end(col); ++it) ++n;
  return n;
}

namespace detail {
// Whether [start, start + count) lies inside an array of `size`; logs the
// refused range when not.
bool CutRangeValid(std::size_t size, int start, int count);
}  // namespace detail

// `count` elements of arr from `start` on, as a new array. A range that
// does not lie inside arr (a negative start or count, or past the end) is
// refused with an error in the log and gives an empty array.
template <class T>
std::vector<T> CutArray(const std::vector<T>& arr, int start, int count) {
  if (!detail::CutRangeValid(arr.size(), start, count)) return {};
  const auto first = arr.begin() + start;
  return std::vector<T>(first, first + count);
}

// The value under key, or the value type's empty value (nullptr, 0, "").
template <class Map, class Key>
typename Map::mapped_type GetValue(const Map& map, const Key& key) {
  const auto it = map.find(key);
  return it == map.end() ? typename Map::mapped_type{} : it->second;
}

// Every element converted to To, in a list whose capacity is the count.
template <class To, class From>
std::vector<To> ToTypeList(const std::vector<From>& list) {
  std::vector<To> out;
  out.reserve(list.size());
  for (const From& v : list) out.push_back(static_cast<To>(v));
  return out;
}

// Does nothing: passed where a callback is required.
void empty();

}  // namespace vexora::UtilsExtend
