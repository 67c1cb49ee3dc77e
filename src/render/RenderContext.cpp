/*
 * Draws triangles, sprites and text through an SDL renderer, gathering them into one batch for as
 * long as the texture stays the same. The helpers build vertices, look up the SDL texture and
 * append; the batch is sent when the texture changes, before a clear, a clip change or a resize,
 * and at the end of the frame. Callers use pixels with y pointing up, and the flip to SDL's
 * downward y happens here. A frame number passed to the texture and text caches drives their
 * eviction in EndFrame.
 */
#include "vexora/render/RenderContext.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "render/detail/SdlColor.h"
#include "render/detail/TextCache.h"
#include "render/detail/TextureCache.h"
#include "vexora/assets/Sprite.h"
#include "vexora/assets/Texture2D.h"

namespace vexora {

using detail::ToSdl;

namespace {
// Dividing by a power of two is exact, so equal steps give equal floats: 10.3 becomes 659 / 64 =
// 10.296875.
float Snap(float v) { return std::rint(v * 64.0f) * (1.0f / 64.0f); }
}  // namespace

// The renderer is held as a plain pointer and not destroyed here, so it must outlive its use by
// this object.
struct RenderContext::Impl {
  Impl(SDL_Renderer* r, int w, int h) : renderer(r), width(w), height(h), textures(r), texts(r) {}

  // Appends to the batch, sending the batch first when the texture changes.
  void Append(SDL_Texture* texture, std::span<const SpriteVertex> vertices, const SDL_Color* colors,
              std::size_t color_count) {
    // SDL_RenderGeometry takes one texture per call, so the old triangles go out before the new
    // texture is noted. This also keeps the drawing order. Null is a texture value of its own,
    // meaning plain colour.
    if (texture != batch_texture) {
      Flush();
      batch_texture = texture;
    }
    // The height turns y over: at height 600, y 10 becomes 590. The v coordinate is turned to
    // match.
    const float h = static_cast<float>(height);
    // A single colour serves all vertices; otherwise colours run parallel to the vertices.
    for (std::size_t i = 0; i < vertices.size(); ++i) {
      const SpriteVertex& v = vertices[i];
      if (!std::isfinite(v.position.x) || !std::isfinite(v.position.y)) {
        // One bad corner would smear a triangle across the frame: drop it.
        const std::size_t first = i - i % 3;
        // Takes back the corners of this triangle already added. If vertex 4 is bad, first is 3,
        // one vertex is removed, and i becomes 5 so that the loop goes on at 6. This needs input
        // in whole triangles.
        batch.resize(batch.size() - (i - first));
        i = first + 2;
        continue;
      }
      // Snapped to 1/64 pixel: corners that the transforms left a rounding
      // error apart line up again, so SDL still sees axis-aligned quads
      // (which it copies as rectangles, much faster than two triangles).
      batch.push_back(SDL_Vertex{{Snap(v.position.x), Snap(h - v.position.y)},
                                 colors[color_count == 1 ? 0 : i],
                                 {v.uv.x, 1.0f - v.uv.y}});
    }
  }

  void Flush() {
    // An empty batch costs no SDL call and is not counted as a draw call.
    if (batch.empty()) return;
    SDL_RenderGeometry(renderer, batch_texture, batch.data(), static_cast<int>(batch.size()), nullptr, 0);
    batch.clear();
    ++draw_calls;
  }

  // Returns null for no texture. The shortcut compares the instance id as well as the address,
  // because a new texture can reuse the address of a freed one, and the update count, so that
  // changed pixels reach the cache. EndFrame resets it, so the first use in each frame goes
  // through the cache with the current frame number.
  SDL_Texture* TextureOf(const Texture2D* texture) {
    if (!texture) return nullptr;
    // Runs of one texture (sprites of one atlas) skip the cache lookup.
    if (texture == last_source && texture->GetInstanceID() == last_id && texture->updateCount() == last_version)
      return last_texture;
    last_texture = textures.Get(*texture, frame);
    last_source = texture;
    last_id = texture->GetInstanceID();
    last_version = texture->updateCount();
    return last_texture;
  }

  SDL_Renderer* renderer;
  int width;
  int height;
  detail::TextureCache textures;
  detail::TextCache texts;
  std::vector<SDL_Vertex> batch;
  std::vector<SDL_Color> colors;
  SDL_Texture* batch_texture = nullptr;
  std::vector<SpriteVertex> scratch;
  std::vector<SpriteVertex> own;  // for the helpers below, apart from the caller's scratch
  const Texture2D* last_source = nullptr;
  std::int64_t last_id = 0;
  std::uint32_t last_version = 0;
  SDL_Texture* last_texture = nullptr;
  std::uint64_t frame = 1;
  int draw_calls = 0;
  int last_draw_calls = 0;
};

RenderContext::RenderContext(SDL_Renderer* renderer, int width, int height)
    : impl_(std::make_unique<Impl>(renderer, width, height)) {
  // SDL draws untextured geometry with the renderer's own blend mode, so translucent fills depend
  // on this setting.
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

RenderContext::~RenderContext() = default;

int RenderContext::width() const { return impl_->width; }
int RenderContext::height() const { return impl_->height; }

void RenderContext::DrawTriangles(const Texture2D* texture, std::span<const SpriteVertex> vertices,
                                  const Color& color) {
  if (vertices.size() < 3 || color.a <= 0) return;
  SDL_Texture* t = impl_->TextureOf(texture);
  // Null means plain colour to Append, so a texture that could not be had must stop here or the
  // shape would appear as a solid block.
  if (texture && !t) return;
  const SDL_Color c = ToSdl(color);
  // A trailing partial triangle is cut off, 8 vertices becoming 6, as Append works in threes.
  impl_->Append(t, vertices.first(vertices.size() - vertices.size() % 3), &c, 1);
}

void RenderContext::DrawTriangles(const Texture2D* texture, std::span<const SpriteVertex> vertices,
                                  std::span<const Color> colors) {
  // One colour per vertex is required; with fewer, nothing is drawn. Since there are at least
  // three, Append cannot mistake the list for a single shared colour.
  if (vertices.size() < 3 || colors.size() < vertices.size()) return;
  SDL_Texture* t = impl_->TextureOf(texture);
  if (texture && !t) return;
  impl_->colors.clear();
  for (std::size_t i = 0; i < vertices.size(); ++i) impl_->colors.push_back(ToSdl(colors[i]));
  impl_->Append(t, vertices.first(vertices.size() - vertices.size() % 3), impl_->colors.data(),
                impl_->colors.size());
}

void RenderContext::FillRect(const Rect& rect, const Color& color) {
  impl_->own.clear();
  SpriteGeometry::Simple(rect, Rect(0, 0, 1, 1), impl_->own);
  DrawTriangles(nullptr, impl_->own, color);
}

void RenderContext::DrawSprite(const Sprite& sprite, const Rect& rect, const Color& color, bool flip_x,
                               bool flip_y) {
  impl_->own.clear();
  SpriteGeometry::Simple(rect, SpriteGeometry::Flip(SpriteGeometry::UvRect(sprite), flip_x, flip_y), impl_->own);
  // A sprite without a texture draws nothing, not a plain rectangle.
  if (Texture2D* t = sprite.texture().get()) DrawTriangles(t, impl_->own, color);
}

void RenderContext::DrawSliced(const Sprite& sprite, const Rect& rect, const Color& color, float border_scale,
                               bool fill_center) {
  Texture2D* t = sprite.texture().get();
  if (!t) return;
  impl_->own.clear();
  const Vector4 b = sprite.border();
  // Only the border on screen is scaled. The border in the texture keeps its size, so the same
  // part of the image is stretched or shrunk.
  SpriteGeometry::Sliced(rect, SpriteGeometry::UvRect(sprite),
                         Vector4(b.x * border_scale, b.y * border_scale, b.z * border_scale, b.w * border_scale),
                         SpriteGeometry::UvBorder(sprite), fill_center, impl_->own);
  DrawTriangles(t, impl_->own, color);
}

void RenderContext::DrawTiled(const Sprite& sprite, const Rect& rect, const Color& color, const Vector2& tile_size) {
  Texture2D* t = sprite.texture().get();
  if (!t) return;
  impl_->own.clear();
  SpriteGeometry::Tiled(rect, SpriteGeometry::UvRect(sprite), tile_size, impl_->own);
  DrawTriangles(t, impl_->own, color);
}

void RenderContext::DrawFilled(const Sprite* sprite, const Rect& rect, const Color& color,
                               const FillSettings& fill) {
  Texture2D* t = sprite ? sprite->texture().get() : nullptr;
  // No sprite at all asks for a plain coloured fill, while a sprite that lacks its texture draws
  // nothing.
  if (sprite && !t) return;
  impl_->own.clear();
  SpriteGeometry::Filled(rect, sprite ? SpriteGeometry::UvRect(*sprite) : Rect(0, 0, 1, 1), fill, impl_->own);
  DrawTriangles(t, impl_->own, color);
}

void RenderContext::Clear(const Rect& rect, const Color& color) {
  // Triangles drawn earlier must land first, or they would show up on top of the cleared area.
  impl_->Flush();
  const SDL_Color c = ToSdl(color);
  SDL_SetRenderDrawColor(impl_->renderer, c.r, c.g, c.b, c.a);
  const int x0 = static_cast<int>(std::floor(rect.xMin())), x1 = static_cast<int>(std::ceil(rect.xMax()));
  // Edges are rounded outward so that partly covered pixels are included. At height 600, y from
  // 10.2 to 50.5 gives rows 549 to 590.
  const int y0 = impl_->height - static_cast<int>(std::ceil(rect.yMax()));
  const int y1 = impl_->height - static_cast<int>(std::floor(rect.yMin()));
  // SDL_RenderClear ignores the clip rectangle, whereas the partial fill below obeys it.
  if (x0 <= 0 && y0 <= 0 && x1 >= impl_->width && y1 >= impl_->height) {
    SDL_RenderClear(impl_->renderer);  // a plain fill of the whole target, the fastest there is
    return;
  }
  // A fill without blending writes the colour as it is, alpha included.
  SDL_SetRenderDrawBlendMode(impl_->renderer, SDL_BLENDMODE_NONE);
  const SDL_Rect r{x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
  SDL_RenderFillRect(impl_->renderer, &r);
  // Blending has to come back on, as later untextured triangles rely on it.
  SDL_SetRenderDrawBlendMode(impl_->renderer, SDL_BLENDMODE_BLEND);
}

void RenderContext::SetClipRect(const Rect* rect) {
  // Batched triangles belong to the old clip and must be sent before it changes.
  impl_->Flush();
  if (!rect) {
    SDL_RenderSetClipRect(impl_->renderer, nullptr);
    return;
  }
  const int x0 = static_cast<int>(std::floor(rect->xMin()));
  const int x1 = static_cast<int>(std::ceil(rect->xMax()));
  const int y0 = impl_->height - static_cast<int>(std::ceil(rect->yMax()));
  const int y1 = impl_->height - static_cast<int>(std::floor(rect->yMin()));
  // An inverted rectangle gets size zero, not a negative one.
  SDL_Rect r{x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
  SDL_RenderSetClipRect(impl_->renderer, &r);
}

bool RenderContext::HasFont(std::string_view font, int size) { return impl_->texts.Font(font, size) != nullptr; }

// SDL_ttf gives the descent as a negative number below the baseline; it is negated here to a
// distance. If the font is not available, the default metrics are returned.
FontMetrics RenderContext::GetFontMetrics(std::string_view font, int size) {
  FontMetrics m;
  if (TTF_Font* f = impl_->texts.Font(font, size)) {
    m.ascent = static_cast<float>(TTF_FontAscent(f));
    m.descent = static_cast<float>(-TTF_FontDescent(f));
    m.lineHeight = static_cast<float>(TTF_FontLineSkip(f));
  }
  return m;
}

Vector2 RenderContext::MeasureText(std::string_view font, int size, std::string_view text) {
  int w = 0, h = 0;
  impl_->texts.Measure(font, size, text, w, h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

void RenderContext::DrawText(std::string_view font, int size, std::string_view text, const Vector2& top_left,
                             const Color& color) {
  if (text.empty() || color.a <= 0) return;
  const detail::TextCache::Run* run = impl_->texts.Get(font, size, text, impl_->frame);
  if (!run || !run->texture) return;
  impl_->own.clear();
  const float w = static_cast<float>(run->width), h = static_cast<float>(run->height);
  // Whole pixels keep glyphs crisp.
  const float x = std::round(top_left.x), y = std::round(top_left.y);
  // The given point is the top edge while rectangles start at the bottom: a top of 100 and a
  // height of 20 span 80 to 100.
  SpriteGeometry::Simple(Rect(x, y - h, w, h), Rect(0, 0, 1, 1), impl_->own);
  const SDL_Color c = ToSdl(color);
  // The run already holds an SDL texture, so this goes straight to Append and skips the Texture2D
  // lookup. Runs with different textures break the batch.
  impl_->Append(run->texture, impl_->own, &c, 1);
}

// A shared buffer lent to callers, who clear it before filling it. DrawTriangles copies the
// vertices into the batch, so it can be reused as soon as that returns.
std::vector<SpriteVertex>& RenderContext::scratch() { return impl_->scratch; }

std::uint64_t RenderContext::textRasterCount() const { return impl_->texts.rasterised(); }
std::uint64_t RenderContext::textureUploadCount() const { return impl_->textures.uploads(); }
// Counts the last finished frame, since the running count is copied over only in EndFrame.
int RenderContext::drawCallCount() const { return impl_->last_draw_calls; }

void RenderContext::Flush() { impl_->Flush(); }

void RenderContext::BeginFrame() { impl_->draw_calls = 0; }

void RenderContext::EndFrame() {
  // Must come before eviction, because the batch refers to textures that the caches may drop.
  impl_->Flush();
  // The next frame starts without a clip, whatever was set in this one.
  SDL_RenderSetClipRect(impl_->renderer, nullptr);
  impl_->last_draw_calls = impl_->draw_calls;
  impl_->last_source = nullptr;  // eviction may drop the texture it points at
  impl_->textures.Evict(impl_->frame);
  impl_->texts.Evict(impl_->frame);
  // Raised only after both evictions, so they see the same frame number that this frame's lookups
  // used.
  ++impl_->frame;
}

void RenderContext::Resize(int width, int height) {
  // Batched vertices were flipped with the old height, so they are sent before it changes.
  impl_->Flush();
  impl_->width = width;
  impl_->height = height;
}

}  // namespace vexora
