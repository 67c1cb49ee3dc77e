/*
 * Draws whole frames through SDL, either into an offscreen surface or into a window. Render culls
 * the world for the target's size and then calls Draw, which clears if needed, draws the cameras,
 * runs the overlays in order and finishes the target. Overlays may add or remove overlays while
 * they run; those changes wait in side lists until the loop is over. Snapshot reads the surface
 * directly, but for a window it needs frame capture switched on before the Draw.
 */
#include "vexora/render/FrameRenderer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <fstream>
#include <vector>

#include "render/detail/RenderWorld.h"
#include "vexora/assets/Texture2D.h"
#include "vexora/core/Logger.h"
#include "vexora/render/RenderContext.h"
#include "vexora/render/Screen.h"

namespace vexora {

namespace {
// Not owned: the destructor clears it when the attached renderer goes away.
FrameRenderer* g_attached = nullptr;

struct OverlayEntry {
  int order;
  int token;
  FrameRenderer::Overlay draw;
};
}  // namespace

struct FrameRenderer::Impl {
  // The context uses the renderer, and the renderer draws into the surface or window, so they are
  // torn down in that order. The null checks let a half-built Impl be dropped when creation fails.
  // Only a window target started the video subsystem, so only that one quits it.
  ~Impl() {
    context.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
    if (window) {
      SDL_DestroyWindow(window);
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
  }

  // Stable, so overlays of equal order keep their sequence.
  void SortOverlays() {
    std::stable_sort(overlays.begin(), overlays.end(),
                     [](const OverlayEntry& a, const OverlayEntry& b) { return a.order < b.order; });
  }

  SDL_Surface* surface = nullptr;  // offscreen target
  SDL_Window* window = nullptr;    // window target
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<RenderContext> context;
  int width = 0;
  int height = 0;
  std::vector<OverlayEntry> overlays;
  std::vector<OverlayEntry> pending;  // added while drawing
  std::vector<int> removed;           // removed while drawing
  int next_token = 1;
  // While this is set, Draw is looping over `overlays`, and adding or removing there would
  // invalidate its references.
  bool drawing = false;
  Color background = Color::black;
  bool capture = false;
  std::vector<Color32> captured;  // window target: top row first
  std::uint64_t frames = 0;
};

FrameRenderer::FrameRenderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

FrameRenderer::~FrameRenderer() {
  if (g_attached == this) g_attached = nullptr;
}

std::unique_ptr<FrameRenderer> FrameRenderer::CreateOffscreen(int width, int height, std::string* error) {
  auto fail = [&](const std::string& what) -> std::unique_ptr<FrameRenderer> {
    if (error) *error = what + ": " + SDL_GetError();
    return nullptr;
  };
  if (width < 1 || height < 1 || width > 16384 || height > 16384) {
    // Sets SDL's error text because `fail` reads its reason from there.
    SDL_SetError("size %dx%d out of range", width, height);
    return fail("cannot make an offscreen target");
  }
  auto impl = std::make_unique<Impl>();
  impl->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!impl->surface) return fail("cannot make an offscreen surface");
  impl->renderer = SDL_CreateSoftwareRenderer(impl->surface);
  if (!impl->renderer) return fail("cannot make a software renderer");
  impl->width = width;
  impl->height = height;
  impl->context = std::make_unique<RenderContext>(impl->renderer, width, height);
  return std::unique_ptr<FrameRenderer>(new FrameRenderer(std::move(impl)));
}

std::unique_ptr<FrameRenderer> FrameRenderer::CreateWindow(const WindowOptions& options, std::string* error) {
  auto fail = [&](const std::string& what) -> std::unique_ptr<FrameRenderer> {
    if (error) *error = what + ": " + SDL_GetError();
    return nullptr;
  };
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("cannot open the video driver");
  auto impl = std::make_unique<Impl>();
  impl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  std::max(options.width, 1), std::max(options.height, 1), SDL_WINDOW_SHOWN);
  if (!impl->window) {
    // Impl's destructor quits the subsystem only if there is a window, so this path has to balance
    // the init itself.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return fail("cannot open a window");
  }
  if (!options.software) impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_ACCELERATED);
  // Reached with no renderer either when software was asked for or when the accelerated one could
  // not be made.
  if (!impl->renderer) impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE);
  if (!impl->renderer) return fail("cannot make a renderer for the window");
  SDL_GetRendererOutputSize(impl->renderer, &impl->width, &impl->height);
  impl->context = std::make_unique<RenderContext>(impl->renderer, impl->width, impl->height);
  return std::unique_ptr<FrameRenderer>(new FrameRenderer(std::move(impl)));
}

// Null detaches. Otherwise Screen takes over this target's size, which the cameras use for their
// pixel rectangles.
void FrameRenderer::Attach(FrameRenderer* frame) {
  g_attached = frame;
  if (!frame) return;
  Screen::SetResolution(frame->width(), frame->height());
  // An interface without world objects still draws each frame.
  detail::RenderWorld::Instance().EnsurePass();
}

FrameRenderer* FrameRenderer::attached() { return g_attached; }

int FrameRenderer::width() const { return impl_->width; }
int FrameRenderer::height() const { return impl_->height; }
bool FrameRenderer::isWindow() const { return impl_->window != nullptr; }
SDL_Window* FrameRenderer::window() const { return impl_->window; }

// The token identifies the overlay in later calls. One added from inside an overlay first draws in
// the next frame.
int FrameRenderer::AddOverlay(int order, Overlay draw) {
  const int token = impl_->next_token++;
  OverlayEntry entry{order, token, std::move(draw)};
  if (impl_->drawing) {
    impl_->pending.push_back(std::move(entry));
  } else {
    impl_->overlays.push_back(std::move(entry));
    impl_->SortOverlays();
  }
  return token;
}

// Pending overlays are searched too, so one added during this frame can get a new order before it
// first draws.
void FrameRenderer::SetOverlayOrder(int token, int order) {
  for (auto* list : {&impl_->overlays, &impl_->pending})
    for (OverlayEntry& e : *list)
      if (e.token == token) e.order = order;
  if (!impl_->drawing) impl_->SortOverlays();
}

void FrameRenderer::RemoveOverlay(int token) {
  // Erasing now would shift entries under Draw's loop and could destroy the very callback that is
  // running. The overlay may therefore still draw in this frame.
  if (impl_->drawing) {
    impl_->removed.push_back(token);
    return;
  }
  std::erase_if(impl_->overlays, [&](const OverlayEntry& e) { return e.token == token; });
}

// Leaves out overlays still pending and counts those whose removal is waiting.
int FrameRenderer::overlayCount() const { return static_cast<int>(impl_->overlays.size()); }

void FrameRenderer::SetBackground(const Color& color) { impl_->background = color; }

void FrameRenderer::Render() {
  detail::RenderWorld::Instance().CullAndNotify(impl_->width, impl_->height);
  Draw();
}

void FrameRenderer::Draw() {
  Impl& m = *impl_;
  RenderContext& rc = *m.context;
  if (m.window) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(m.renderer, &w, &h);
    if (w != m.width || h != m.height) {
      m.width = w;
      m.height = h;
      rc.Resize(w, h);
      // Other renderers must not change the screen size that cameras and input to them are based
      // on.
      if (g_attached == this) Screen::SetResolution(w, h);
    }
  }
  rc.BeginFrame();
  SDL_RenderSetClipRect(m.renderer, nullptr);
  detail::RenderWorld& world = detail::RenderWorld::Instance();
  if (!world.ClearsTarget()) {
    Color bg = m.background;
    // Forced opaque, so a translucent background color does not leave the target see-through.
    bg.a = 1;
    rc.Clear(Rect(0, 0, static_cast<float>(m.width), static_cast<float>(m.height)), bg);
  }
  world.DrawCameras(rc);

  m.drawing = true;
  for (OverlayEntry& e : m.overlays) {
    if (!e.draw) continue;
    try {
      e.draw(rc);
    } catch (const std::exception& ex) {
      Logger::Error(std::string("an overlay failed to draw: ") + ex.what());
    }
    // Also reached after a caught exception, so a clip left behind by one overlay does not cut off
    // the next.
    rc.SetClipRect(nullptr);
  }
  // Must be cleared before the removals below: RemoveOverlay would otherwise push onto `removed`
  // while it is being walked.
  m.drawing = false;
  rc.EndFrame();
  if (!m.pending.empty() || !m.removed.empty()) {
    // Pending overlays are merged before removals run, so one that was added and removed within
    // the same frame does not survive.
    for (OverlayEntry& e : m.pending) m.overlays.push_back(std::move(e));
    m.pending.clear();
    for (int token : m.removed) RemoveOverlay(token);
    m.removed.clear();
    m.SortOverlays();
  }

  if (m.surface) {
    // Carries out the queued drawing commands, so that Snapshot finds the finished frame in the
    // surface.
    SDL_RenderFlush(m.renderer);
  } else {
    // Read before presenting, since SDL does not keep the back buffer's contents valid afterwards.
    if (m.capture) {
      m.captured.resize(static_cast<std::size_t>(m.width) * m.height);
      SDL_RenderReadPixels(m.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, m.captured.data(), m.width * 4);
    }
    SDL_RenderPresent(m.renderer);
  }
  ++m.frames;
}

void FrameRenderer::SetCaptureFrames(bool capture) { impl_->capture = capture; }

// Without a matching captured frame, a window gives an image of the right size with no frame
// copied into it.
std::unique_ptr<Texture2D> FrameRenderer::Snapshot() const {
  const Impl& m = *impl_;
  auto out = std::make_unique<Texture2D>(m.width, m.height, "Snapshot");
  std::vector<Color32> pixels(static_cast<std::size_t>(m.width) * m.height);
  // Both sources keep the top row first; Texture2D keeps the bottom row first.
  auto row = [&](int y) -> const Color32* {
    // Steps by pitch, in bytes, because a surface row may be longer than its pixels.
    if (m.surface)
      return reinterpret_cast<const Color32*>(static_cast<const std::uint8_t*>(m.surface->pixels) +
                                              static_cast<std::ptrdiff_t>(y) * m.surface->pitch);
    if (m.captured.size() == pixels.size()) return m.captured.data() + static_cast<std::ptrdiff_t>(y) * m.width;
    return nullptr;
  };
  for (int y = 0; y < m.height; ++y) {
    const Color32* src = row(y);
    if (!src) break;
    // Flips the rows: with height 600, source row 0 lands in row 599.
    std::copy_n(src, m.width, pixels.begin() + static_cast<std::ptrdiff_t>(m.height - 1 - y) * m.width);
  }
  out->SetPixels32(pixels);
  out->Apply();
  return out;
}

bool FrameRenderer::SaveSnapshot(const std::filesystem::path& path, std::string* error) const {
  const std::vector<std::uint8_t> png = Snapshot()->EncodeToPNG();
  if (png.empty()) {
    if (error) *error = "cannot encode the frame as PNG";
    return false;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  // Closing first flushes the buffer, so the check below catches a failed open, write or flush
  // alike.
  out.close();
  if (!out) {
    if (error) *error = "cannot write " + path.string();
    return false;
  }
  return true;
}

RenderContext& FrameRenderer::context() { return *impl_->context; }
std::uint64_t FrameRenderer::framesDrawn() const { return impl_->frames; }

}  // namespace vexora
