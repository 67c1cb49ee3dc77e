#pragma once
// Fonts by (file, size) and rasterised text runs. A run is rendered once,
// white, into a device texture and tinted when drawn; runs not drawn for a
// while are dropped at the end of a frame. A font that cannot be opened is
// logged once and remembered as missing.

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

namespace vexora::detail {

class TextCache {
 public:
  static constexpr std::uint64_t kIdleFrames = 300;

  struct Run {
    SDL_Texture* texture = nullptr;  // null for a text that rendered to nothing
    int width = 0;
    int height = 0;
    std::uint64_t used = 0;
  };

  explicit TextCache(SDL_Renderer* renderer);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // Null when the font is missing (logged once).
  TTF_Font* Font(std::string_view name, int size);
  // Null when the font is missing.
  const Run* Get(std::string_view font, int size, std::string_view text, std::uint64_t frame);
  // Size without rasterising.
  bool Measure(std::string_view font, int size, std::string_view text, int& width, int& height);
  void Evict(std::uint64_t frame);
  std::uint64_t rasterised() const { return rasterised_; }

  // The file a font name stands for.
  static std::string Resolve(std::string_view name);

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  struct Open {
    TTF_Font* font = nullptr;
  };

  SDL_Renderer* renderer_;
  bool ttf_ = false;
  std::unordered_map<std::string, Open, Hash, std::equal_to<>> fonts_;  // by name and size
  std::set<std::string, std::less<>> missing_;
  std::unordered_map<std::string, Run, Hash, std::equal_to<>> runs_;
  std::string font_key_;
  std::string key_;  // reused so that a lookup of a cached run allocates nothing
  std::uint64_t rasterised_ = 0;
};

}  // namespace vexora::detail
