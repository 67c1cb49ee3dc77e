/*
 * Keeps an SDL texture for each Texture2D drawn, keyed by instance id. Get stamps the entry with
 * the frame and calls Upload when the copy is new or outdated; Evict drops entries by stamp or
 * when their source is gone. The SDL renderer must outlive the cache.
 */
#include "render/detail/TextureCache.h"

#include <algorithm>

#include "vexora/core/Logger.h"

namespace vexora::detail {

TextureCache::~TextureCache() {
  for (auto& [id, entry] : entries_)
    if (entry.texture) SDL_DestroyTexture(entry.texture);
}

SDL_Texture* TextureCache::Get(const Texture2D& texture, std::uint64_t frame) {
  if (texture.width() <= 0 || texture.height() <= 0) return nullptr;
  auto [it, added] = entries_.try_emplace(texture.GetInstanceID());
  Entry& e = it->second;
  e.used = frame;
  // A failed first upload leaves the stored size at 0, which cannot match a texture with pixels,
  // so the next Get tries again.
  if (added || e.version != texture.updateCount() || e.width != texture.width() || e.height != texture.height()) {
    e.source = Ref<Texture2D>(const_cast<Texture2D*>(&texture));
    if (!Upload(texture, e)) return nullptr;
  }
  return e.texture;
}

bool TextureCache::Upload(const Texture2D& source, Entry& e) {
  const int w = source.width(), h = source.height();
  // An SDL texture cannot be resized, so a new size needs a new one; otherwise only the pixels are
  // replaced.
  if (e.texture && (e.width != w || e.height != h)) {
    SDL_DestroyTexture(e.texture);
    e.texture = nullptr;
  }
  if (!e.texture) {
    e.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!e.texture) {
      Logger::Error("cannot upload texture '" + source.name() + "': " + SDL_GetError());
      return false;
    }
    SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
  }
  // Texture2D keeps the bottom row first; the device wants the top row first.
  auto pixels = source.GetPixelData();
  flipped_.resize(pixels.size());
  // With three rows, source row 0 lands in row 2, row 1 stays and row 2 lands in row 0.
  for (int y = 0; y < h; ++y)
    std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(y) * w, w,
                flipped_.begin() + static_cast<std::ptrdiff_t>(h - 1 - y) * w);
  SDL_UpdateTexture(e.texture, nullptr, flipped_.data(), w * 4);
  e.version = source.updateCount();
  e.width = w;
  e.height = h;
  ++uploads_;
  return true;
}

void TextureCache::Evict(std::uint64_t frame) {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (!it->second.source || frame - it->second.used > kIdleFrames) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace vexora::detail
