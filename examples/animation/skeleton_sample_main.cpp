// Shows the motion sample.
//   vexora-skeleton-sample OUT_DIR [FRAMES]   writes FRAMES (60 by default) frames at 30 per
//                                             second as PNG files
//   vexora-skeleton-sample --window [FRAMES]  opens a window (with sound) and runs until it is
//                                             closed, or for FRAMES frames
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "SkeletonSample.h"
#include "vexora/audio/AudioOutput.h"
#include "vexora/core/Clock.h"
#include "vexora/core/Engine.h"
#include "vexora/input/Input.h"
#include "vexora/input/WindowInput.h"
#include "vexora/render/FrameRenderer.h"
#include "vexora/ui/CanvasDrawing.h"

namespace {

using namespace vexora;

std::unique_ptr<SkeletonSample> MakeSample(std::string* error) {
  const std::filesystem::path dir = VEXORA_SAMPLE_DIR;
  return SkeletonSample::Create(dir / "hero.skeleton.json", dir / "../content/ui_p/sounds/click.wav", error);
}

int RunWindow(int frames) {
  Engine engine(EngineOptions{});
  std::string error;
  WindowOptions options;
  options.title = "Vexora motion sample";
  options.width = 320;
  options.height = 240;
  auto frame = FrameRenderer::CreateWindow(options, &error);
  if (!frame) {
    std::fprintf(stderr, "no window: %s\n", error.c_str());
    return 3;
  }
  FrameRenderer::Attach(frame.get());
  CanvasDrawing::AddTo(*frame);
  auto input = std::make_shared<WindowInput>(frame->window());
  Input::Install(input);
  // Without a device the sample still runs, silently.
  auto output = AudioOutput::Open(&error);
  if (output)
    std::printf("sound: %s\n", output->driver().c_str());
  else
    std::fprintf(stderr, "no sound: %s\n", error.c_str());
  auto sample = MakeSample(&error);
  if (!sample) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 3;
  }
  for (int i = 0; (frames == 0 || i < frames) && !input->quitRequested(); ++i) {
    engine.Tick();
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
  }
  sample.reset();
  Input::Install(nullptr);
  FrameRenderer::Attach(nullptr);
  return 0;
}

int WriteFrames(const std::filesystem::path& out, int frames) {
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  auto clock = std::make_shared<ManualClock>();
  EngineOptions options;
  options.clock = clock;
  Engine engine(options);
  std::string error;
  auto frame = FrameRenderer::CreateOffscreen(320, 240, &error);
  if (!frame) {
    std::fprintf(stderr, "no offscreen target: %s\n", error.c_str());
    return 3;
  }
  FrameRenderer::Attach(frame.get());
  CanvasDrawing::AddTo(*frame);
  auto sample = MakeSample(&error);
  if (!sample) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 3;
  }
  for (int i = 0; i < frames; ++i) {
    clock->Advance(1.0 / 30);
    engine.Tick();
    char name[32];
    std::snprintf(name, sizeof name, "frame%03d.png", i);
    if (!frame->SaveSnapshot(out / name, &error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 3;
    }
  }
  FrameRenderer::Attach(nullptr);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || std::string(argv[1]) == "--help") {
    std::puts(
        "Usage: vexora-skeleton-sample OUT_DIR [FRAMES]\n"
        "       vexora-skeleton-sample --window [FRAMES]\n"
        "Writes the motion sample's frames as PNG files, or shows it in a window.");
    return argc < 2 ? 2 : 0;
  }
  const bool window = std::string(argv[1]) == "--window";
  int frames = window ? 0 : 60;
  if (argc > 2) {
    const std::string n = argv[2];
    if (std::from_chars(n.data(), n.data() + n.size(), frames).ptr != n.data() + n.size() || frames < 1) {
      std::fprintf(stderr, "FRAMES must be a whole number above 0, not \"%s\"\n", argv[2]);
      return 2;
    }
  }
  return window ? RunWindow(frames) : WriteFrames(argv[1], frames);
}
