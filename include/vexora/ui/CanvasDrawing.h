#pragma once
// Draws the canvases through the frame renderer's overlay: every live
// canvas in draw order, each graphic's mesh (rebuilt when dirty) tinted by
// its colour and its CanvasRenderer's colour, texts as runs of the
// renderer's text API. Graphics below a Mask are clipped to the mask's
// screen rectangle; a graphic on a mask's own object is drawn only when
// showMaskGraphic is set.
//
// Canvases without a camera are in screen pixels, which are the target's
// pixels (FrameRenderer::Attach sets the Screen to the target's size);
// canvases with one are projected through it and drawn before the overlay
// canvases (over the world, not mixed into its depth order).

namespace vexora {

class FrameRenderer;
class RenderContext;

class CanvasDrawing {
 public:
  // Adds the overlay to `frame`; returns its token (FrameRenderer::RemoveOverlay).
  static int AddTo(FrameRenderer& frame, int order = 0);
  // Draws every canvas now.
  static void DrawAll(RenderContext& context);
};

}  // namespace vexora
