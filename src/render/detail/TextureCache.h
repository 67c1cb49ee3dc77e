#pragma once
// Device copies of Texture2D pixels, uploaded on first use and again after
// the texture's Apply(). Entries of destroyed textures, and of textures not
// drawn for a while, are dropped at the end of a frame.

#include <SDL2/SDL.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "vexora/assets/Texture2D.h"
#include "vexora/core/Ref.h"

namespace vexora::detail {

class TextureCache {
 public:
  static constexpr std::uint64_t kIdleFrames = 600;

  explicit TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // Null for an empty texture or when the device refuses it.
  SDL_Texture* Get(const Texture2D& texture, std::uint64_t frame);
  void Evict(std::uint64_t frame);
  std::uint64_t uploads() const { return uploads_; }

 private:
  struct Entry {
    Ref<Texture2D> source;
    SDL_Texture* texture = nullptr;
    std::uint32_t version = 0;
    int width = 0;
    int height = 0;
    std::uint64_t used = 0;
  };
  bool Upload(const Texture2D& source, Entry& entry);

  SDL_Renderer* renderer_;
  std::unordered_map<std::int64_t, Entry> entries_;
  std::vector<Color32> flipped_;
  std::uint64_t uploads_ = 0;
};

}  // namespace vexora::detail
