#pragma once
// What overlays and renderers draw with, during FrameRenderer::Render.
//
// Coordinates are target pixels with the origin at the bottom-left corner
// and y up, as screen points are (Camera::WorldToScreenPoint, the
// interface's screen-space canvases). Colours tint: a vertex colour
// multiplies the texture's colour; without a texture it is the colour.
// Draws are batched: consecutive triangles of one texture go to the device
// as one geometry call.
//
// Textures are uploaded on first use and again after Texture2D::Apply()
// (its updateCount changed); a destroyed texture's upload is dropped.
//
// Text: a font is named by a file path or by the built-in name "Arial.ttf"
// (also "Arial"), which is the CJK font fonts-wqy-microhei installs. A run
// is one line of text in one font and size; each run is rasterised once,
// in white, and kept while it is drawn (it is dropped after some seconds
// unused), so colours and positions change at no cost. A font that cannot
// be opened is logged once and draws nothing.
//
// Interface code draws through FrameRenderer::AddOverlay, e.g.
//   frame.AddOverlay(0, [](RenderContext& rc) {
//     rc.DrawSliced(*panel, Rect(10, 10, 200, 80), Color::white);
//     rc.DrawText("Arial.ttf", 18, "下载中", Vector2(20, 80), Color::yellow);
//   });

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "vexora/core/Color.h"
#include "vexora/core/Rect.h"
#include "vexora/core/Vector2.h"
#include "vexora/render/SpriteGeometry.h"

struct SDL_Renderer;

namespace vexora {

class Sprite;
class Texture2D;

struct FontMetrics {
  float ascent = 0;      // pixels above the baseline
  float descent = 0;     // pixels below it (positive)
  float lineHeight = 0;  // recommended distance between baselines
};

class RenderContext {
 public:
  // The built-in font's file and the names that resolve to it.
  static constexpr std::string_view kBuiltinFontPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
  static constexpr std::string_view kBuiltinFontName = "Arial.ttf";

  explicit RenderContext(SDL_Renderer* renderer, int width, int height);
  ~RenderContext();
  RenderContext(const RenderContext&) = delete;
  RenderContext& operator=(const RenderContext&) = delete;

  int width() const;
  int height() const;

  // Triangles (three vertices each) in target pixels; `texture` may be
  // null for flat colour. Texture coordinates as in SpriteGeometry.
  void DrawTriangles(const Texture2D* texture, std::span<const SpriteVertex> vertices, const Color& color);
  // The same with one colour per vertex (shaded quads, faded particles).
  void DrawTriangles(const Texture2D* texture, std::span<const SpriteVertex> vertices,
                     std::span<const Color> colors);
  void FillRect(const Rect& rect, const Color& color);

  // A sprite stretched over `rect`. A sprite without texture draws nothing.
  void DrawSprite(const Sprite& sprite, const Rect& rect, const Color& color, bool flip_x = false,
                  bool flip_y = false);
  // Nine slices by the sprite's border, the border drawn at `border_scale`
  // target pixels per sprite pixel.
  void DrawSliced(const Sprite& sprite, const Rect& rect, const Color& color, float border_scale = 1.0f,
                  bool fill_center = true);
  // Tiles of `tile_size` pixels from the rectangle's bottom-left corner.
  void DrawTiled(const Sprite& sprite, const Rect& rect, const Color& color, const Vector2& tile_size);
  // Part of the sprite (or of a flat rectangle when `sprite` is null).
  void DrawFilled(const Sprite* sprite, const Rect& rect, const Color& color, const FillSettings& fill);

  // Sets the pixels of `rect` to the colour without blending (a camera's
  // clear). SDL_RenderClear ignores the clip rectangle, so a clear of the
  // whole target does too.
  void Clear(const Rect& rect, const Color& color);
  // Later draws land only inside `rect` (target pixels); nullptr clears.
  void SetClipRect(const Rect* rect);

  // False (logged once per font) when the font cannot be opened.
  bool HasFont(std::string_view font, int size);
  FontMetrics GetFontMetrics(std::string_view font, int size);
  // Width and height in pixels of one run; (0, 0) for an empty text or a
  // missing font.
  Vector2 MeasureText(std::string_view font, int size, std::string_view text);
  // One run with the top-left corner of its box at `top_left`.
  void DrawText(std::string_view font, int size, std::string_view text, const Vector2& top_left,
                const Color& color);

  // A vertex buffer callers may fill for DrawTriangles; it keeps its
  // capacity across frames.
  std::vector<SpriteVertex>& scratch();

  // Runs rasterised since this context was made (a run drawn again is not).
  std::uint64_t textRasterCount() const;
  // Texture uploads since this context was made.
  std::uint64_t textureUploadCount() const;
  // Geometry calls sent to the device in the last frame.
  int drawCallCount() const;

  // Sends what is batched to the device (FrameRenderer does at the end).
  void Flush();
  // Frame boundaries (FrameRenderer calls them): counters, cache ageing.
  void BeginFrame();
  void EndFrame();
  void Resize(int width, int height);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vexora
