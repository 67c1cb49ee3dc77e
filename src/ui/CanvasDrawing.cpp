#include "vexora/ui/CanvasDrawing.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ui/detail/CameraBridge.h"
#include "vexora/core/GameObject.h"
#include "vexora/render/FrameRenderer.h"
#include "vexora/render/RenderContext.h"
#include "vexora/ui/Canvas.h"
#include "vexora/ui/CanvasRenderer.h"
#include "vexora/ui/Graphic.h"
#include "vexora/ui/Mask.h"
#include "vexora/ui/RectTransform.h"
#include "vexora/ui/Text.h"

namespace vexora {
namespace {

// The screen rectangle of the nearest live mask above `g` (stopping at its
// canvas), and whether the graphic is the mask's own hidden graphic.
struct Clip {
  bool clipped = false;
  Rect rect;
  bool hidden = false;
};

// The screen rectangle around a rectangle, seen through `camera` (none:
// screen pixels).
Rect ScreenBox(const RectTransform& rt, Camera* camera) {
  Vector3 w[4];
  rt.GetWorldCorners(w);
  Vector2 c[4];
  for (int i = 0; i < 4; ++i) c[i] = detail::WorldToScreen(camera, w[i]);
  float x0 = c[0].x, y0 = c[0].y, x1 = c[0].x, y1 = c[0].y;
  for (const Vector2& p : c) {
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  return Rect::MinMaxRect(x0, y0, x1, y1);
}

Clip ClipOf(const Graphic& g, Camera* camera) {
  Clip clip;
  bool first = true;
  for (Transform* t = g.transform(); t; t = t->parent()) {
    GameObject* go = t->gameObject();
    if (Mask* m = go->GetComponent<Mask>(); m && m->isActiveAndEnabled()) {
      if (first && !m->showMaskGraphic) clip.hidden = true;
      if (RectTransform* rt = m->rectTransform(); rt && !(first)) {
        const Rect box = ScreenBox(*rt, camera);
        clip.rect = clip.clipped ? Rect::MinMaxRect(std::max(clip.rect.xMin(), box.xMin()),
                                                    std::max(clip.rect.yMin(), box.yMin()),
                                                    std::min(clip.rect.xMax(), box.xMax()),
                                                    std::min(clip.rect.yMax(), box.yMax()))
                                 : box;
        clip.clipped = true;
      }
    }
    if (go->GetComponent<Canvas>()) break;
    first = false;
  }
  return clip;
}

// A run of one style on one line, with its measured size.
struct Piece {
  std::string text;
  Color color;
  int size;
  float width = 0, height = 0;
};

std::size_t CodePointLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  return 1;
}

// Breaks lines wider than `width`: at the last space that fits, or between
// two characters where there is none (Chinese text has no spaces). A line
// always keeps at least one character.
std::vector<std::vector<Piece>> Wrap(RenderContext& rc, const std::string& font,
                                     const std::vector<std::vector<Piece>>& lines, float width) {
  std::vector<std::vector<Piece>> out;
  for (const auto& line : lines) {
    out.emplace_back();
    float x = 0;
    for (const Piece& piece : line) {
      Piece current{std::string(), piece.color, piece.size};
      for (std::size_t i = 0; i < piece.text.size();) {
        const std::size_t n = std::min(CodePointLength(static_cast<unsigned char>(piece.text[i])), piece.text.size() - i);
        const std::string ch = piece.text.substr(i, n);
        const float w = rc.MeasureText(font, piece.size, ch).x;
        const bool line_empty = x == 0 && current.text.empty();
        if (x + w > width && !line_empty) {
          // Carry the unfinished word to the next line when a space came before it.
          std::string carry;
          if (const std::size_t sp = current.text.rfind(' '); sp != std::string::npos && ch != " ") {
            carry = current.text.substr(sp + 1);
            current.text.erase(sp);
          }
          if (!current.text.empty()) out.back().push_back(current);
          out.emplace_back();
          current.text = carry;
          x = carry.empty() ? 0 : rc.MeasureText(font, piece.size, carry).x;
          if (ch == " ") {
            i += n;
            continue;
          }
        }
        current.text += ch;
        x += w;
        i += n;
      }
      if (!current.text.empty()) out.back().push_back(std::move(current));
    }
  }
  return out;
}

void DrawText(RenderContext& rc, const Text& text, const Color& tint, Camera* camera) {
  const RectTransform* rt = text.rectTransform();
  if (!rt || text.text().empty()) return;
  const Rect box = ScreenBox(*rt, camera);
  // Screen pixels per canvas unit, from the rectangle as it is seen.
  const float local_height = rt->rect().height;
  const float scale = local_height > 0 ? box.height / local_height : std::fabs(rt->lossyScale().y);
  if (!(scale > 0)) return;

  // Lines of runs: runs split at line breaks.
  std::vector<std::vector<Piece>> lines(1);
  for (const RichTextRun& run : text.runs()) {
    std::size_t start = 0;
    while (true) {
      const std::size_t nl = run.text.find('\n', start);
      std::string part = run.text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
      const int px = std::max(1, static_cast<int>(std::lround(static_cast<float>(run.size) * scale)));
      if (!part.empty()) lines.back().push_back({std::move(part), run.color, px});
      if (nl == std::string::npos) break;
      lines.emplace_back();
      start = nl + 1;
    }
  }
  if (text.horizontalOverflow == Text::Overflow::Wrap && box.width > 0)
    lines = Wrap(rc, text.font(), lines, box.width);
  const int base_px = std::max(1, static_cast<int>(std::lround(static_cast<float>(text.fontSize()) * scale)));
  std::vector<float> widths, heights;
  float total = 0;
  for (auto& line : lines) {
    float w = 0;
    float h = rc.GetFontMetrics(text.font(), base_px).lineHeight;
    for (Piece& p : line) {
      const Vector2 size = rc.MeasureText(text.font(), p.size, p.text);
      p.width = size.x;
      p.height = size.y;
      w += size.x;
      h = std::max(h, rc.GetFontMetrics(text.font(), p.size).lineHeight);
    }
    h *= text.lineSpacing();
    widths.push_back(w);
    heights.push_back(h);
    total += h;
  }
  const int a = static_cast<int>(text.alignment());
  const int column = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
  float top = row == 0 ? box.yMax() : row == 1 ? box.center().y + total / 2 : box.yMin() + total;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    float x = column == 0 ? box.xMin() : column == 1 ? box.center().x - widths[i] / 2 : box.xMax() - widths[i];
    for (const Piece& p : lines[i]) {
      // Runs of one line share the baseline: smaller runs sit lower in the line box.
      const float drop = heights[i] / text.lineSpacing() - p.height;
      rc.DrawText(text.font(), p.size, p.text, Vector2(x, top - std::max(0.0f, drop)), p.color * tint);
      x += p.width;
    }
    top -= heights[i];
  }
}

}  // namespace

int CanvasDrawing::AddTo(FrameRenderer& frame, int order) {
  return frame.AddOverlay(order, [](RenderContext& rc) { DrawAll(rc); });
}

void CanvasDrawing::DrawAll(RenderContext& rc) {
  Canvas::UpdateCanvasesIfNeeded();
  std::vector<SpriteVertex>& scratch = rc.scratch();
  for (Canvas* canvas : Canvas::canvasesInOrder()) {
    // Canvases seen through a camera come first in the order, so they lie
    // under the overlays; their vertices are projected by the camera.
    Camera* camera = canvas->eventCamera();
    for (Graphic* g : canvas->graphics()) {
      CanvasRenderer* r = g->canvasRenderer();
      if (!r || r->cull) continue;
      const Clip clip = ClipOf(*g, camera);
      if (clip.hidden) continue;
      const Color tint = r->color();
      if (clip.clipped) rc.SetClipRect(&clip.rect);
      if (const auto* text = dynamic_cast<const Text*>(g)) {
        DrawText(rc, *text, tint, camera);
      } else {
        g->Rebuild();
        const UiMesh& mesh = r->mesh();
        if (!mesh.empty()) {
          const Matrix4x4 m = g->transform()->localToWorldMatrix();
          scratch.clear();
          for (const SpriteVertex& v : mesh.vertices) {
            const Vector3 w = m.MultiplyPoint3x4(Vector3(v.position.x, v.position.y, 0));
            scratch.push_back({detail::WorldToScreen(camera, w), v.uv});
          }
          rc.DrawTriangles(r->texture().get(), scratch, g->color() * tint);
        }
      }
      if (clip.clipped) rc.SetClipRect(nullptr);
    }
  }
}

}  // namespace vexora
