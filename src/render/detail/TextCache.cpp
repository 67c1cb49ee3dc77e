/*
 * Turns font names and strings into SDL textures and keeps both for reuse. Get finds or opens the
 * font through Font, then finds or renders the run and stamps it with the frame; Evict later drops
 * runs by that stamp. Fonts stay open until the cache is destroyed, which must happen while the
 * SDL renderer still exists, because the textures belong to it.
 */
#include "render/detail/TextCache.h"

#include <algorithm>
#include <filesystem>

#include "vexora/core/Logger.h"
#include "vexora/render/RenderContext.h"

namespace vexora::detail {

TextCache::TextCache(SDL_Renderer* renderer) : renderer_(renderer) {
  ttf_ = TTF_Init() == 0;
  if (!ttf_) Logger::Error(std::string("cannot start the font engine: ") + TTF_GetError());
}

TextCache::~TextCache() {
  for (auto& [key, run] : runs_)
    if (run.texture) SDL_DestroyTexture(run.texture);
  // Fonts must be closed before TTF_Quit, which is called only to balance a TTF_Init that
  // succeeded.
  for (auto& [key, open] : fonts_)
    if (open.font) TTF_CloseFont(open.font);
  if (ttf_) TTF_Quit();
}

std::string TextCache::Resolve(std::string_view name) {
  if (name.empty() || name == RenderContext::kBuiltinFontName || name == "Arial")
    return std::string(RenderContext::kBuiltinFontPath);
  return std::string(name);
}

TTF_Font* TextCache::Font(std::string_view name, int size) {
  if (!ttf_ || size <= 0) return nullptr;
  // Cached by the name as given, so that a lookup needs no resolving.
  font_key_.clear();
  // The separator keeps name and size apart: without it, "Font1" at size 2 and "Font" at size 12
  // would share the key "Font12".
  font_key_.append(name).push_back('\x1f');
  font_key_.append(std::to_string(size));
  auto it = fonts_.find(std::string_view(font_key_));
  if (it != fonts_.end()) return it->second.font;
  Open open;
  const std::string path = Resolve(name);
  // A name that failed at one size is not tried or logged again at another; the null font is still
  // cached under the new key.
  if (!missing_.contains(name)) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) open.font = TTF_OpenFont(path.c_str(), size);
    if (!open.font) {
      missing_.emplace(name);
      Logger::Error("font '" + std::string(name) + "' not found (" + path + "); its texts are not drawn");
    }
  }
  fonts_.emplace(font_key_, open);
  return open.font;
}

const TextCache::Run* TextCache::Get(std::string_view font, int size, std::string_view text, std::uint64_t frame) {
  TTF_Font* f = Font(font, size);
  if (!f) return nullptr;
  key_.clear();
  key_.append(font).push_back('\x1f');
  key_.append(std::to_string(size)).push_back('\x1f');
  key_.append(text);
  auto it = runs_.find(std::string_view(key_));
  if (it == runs_.end()) {
    Run run;
    // TTF wants a terminated string; the key ends with the text.
    const std::string owned(text);
    if (SDL_Surface* surface = TTF_RenderUTF8_Blended(f, owned.c_str(), SDL_Color{255, 255, 255, 255})) {
      run.texture = SDL_CreateTextureFromSurface(renderer_, surface);
      run.width = surface->w;
      run.height = surface->h;
      SDL_FreeSurface(surface);
      if (run.texture) SDL_SetTextureBlendMode(run.texture, SDL_BLENDMODE_BLEND);
    }
    ++rasterised_;
    // A text that failed to render is stored too, with a null texture, so it is not rendered again
    // on each call. The returned pointer holds until Evict erases the run, since a rehash does not
    // move map elements.
    it = runs_.emplace(key_, run).first;
  }
  it->second.used = frame;
  return &it->second;
}

bool TextCache::Measure(std::string_view font, int size, std::string_view text, int& width, int& height) {
  width = height = 0;
  TTF_Font* f = Font(font, size);
  if (!f) return false;
  if (text.empty()) return true;
  const std::string owned(text);
  return TTF_SizeUTF8(f, owned.c_str(), &width, &height) == 0;
}

void TextCache::Evict(std::uint64_t frame) {
  for (auto it = runs_.begin(); it != runs_.end();) {
    // A run last used in frame 100 survives frame 400 and goes in frame 401. The subtraction is
    // unsigned, so frame must not be behind the stamp.
    if (frame - it->second.used > kIdleFrames) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = runs_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace vexora::detail
