#pragma once
// Draws a frame into a render target: the enabled cameras by depth (their
// visible renderers sorted by sorting layer, order, then distance), then
// the overlays (the interface's canvases) by their order.
//
// Targets:
//   CreateOffscreen  an SDL software renderer on a memory surface; needs no
//                    video device (tests, --snapshot)
//   CreateWindow     an SDL window with an accelerated renderer when the
//                    video driver has one, else a software one
//
// Attach() makes a frame renderer the one the engine's render pass draws
// each frame (after LateUpdate); Render() draws one frame at once, for
// tools and tests that step frames themselves. Main thread only.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "vexora/core/Color.h"

struct SDL_Window;

namespace vexora {

class RenderContext;
class Texture2D;

struct WindowOptions {
  std::string title = "Vexora";
  int width = 1280;
  int height = 720;
  // Use the software renderer even where an accelerated one exists.
  bool software = false;
};

class FrameRenderer {
 public:
  using Overlay = std::function<void(RenderContext&)>;

  // Absent, with the reason in *error when given, when SDL refuses.
  static std::unique_ptr<FrameRenderer> CreateOffscreen(int width, int height, std::string* error = nullptr);
  static std::unique_ptr<FrameRenderer> CreateWindow(const WindowOptions& options, std::string* error = nullptr);
  ~FrameRenderer();
  FrameRenderer(const FrameRenderer&) = delete;
  FrameRenderer& operator=(const FrameRenderer&) = delete;

  // The frame renderer the render pass draws; nullptr when none. Attaching
  // sets the Screen to the target's size. A frame renderer detaches itself
  // when destroyed.
  static void Attach(FrameRenderer* frame);
  static FrameRenderer* attached();

  int width() const;
  int height() const;
  bool isWindow() const;
  SDL_Window* window() const;

  // Drawn after every camera, lowest order first (equal orders in the
  // order added). An overlay added or removed while a frame is drawn takes
  // effect from the next frame. Returns a token for the other calls.
  int AddOverlay(int order, Overlay draw);
  void SetOverlayOrder(int token, int order);
  void RemoveOverlay(int token);
  int overlayCount() const;

  // The colour of the frame where no camera clears it (black).
  void SetBackground(const Color& color);

  // One whole frame: culling and visibility moments, cameras, overlays,
  // then shown (window) or kept (offscreen).
  void Render();
  // Only the drawing, with the culling of the current frame (the render
  // pass calls it after raising the visibility moments).
  void Draw();

  // The last frame drawn. A window target keeps a copy of each frame only
  // while capture is on (off by default; the offscreen target always has it).
  void SetCaptureFrames(bool capture);
  std::unique_ptr<Texture2D> Snapshot() const;
  // Writes the last frame as a PNG file; false with the reason on failure.
  bool SaveSnapshot(const std::filesystem::path& path, std::string* error = nullptr) const;

  RenderContext& context();
  std::uint64_t framesDrawn() const;

 private:
  struct Impl;
  explicit FrameRenderer(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace vexora
