// Writes frames of the skeleton sample as PNG files:
//   vexora-skeleton-sample OUT_DIR [FRAMES]   (30 frames per second, 60 by default)
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>

#include "SkeletonSample.h"
#include "vexora/core/Clock.h"
#include "vexora/core/Engine.h"
#include "vexora/render/FrameRenderer.h"

// Returns 2 for bad arguments, 3 when the target, the sample or a snapshot fails, and 0 on success
// or for --help.
int main(int argc, char** argv) {
  using namespace vexora;
  if (argc < 2 || std::string(argv[1]) == "--help") {
    std::puts("Usage: vexora-skeleton-sample OUT_DIR [FRAMES]\nWrites the skeleton sample's frames as PNG files.");
    return argc < 2 ? 2 : 0;
  }
  int frames = 60;
  if (argc > 2) {
    const std::string n = argv[2];
    if (std::from_chars(n.data(), n.data() + n.size(), frames).ptr != n.data() + n.size() || frames < 1) {
      std::fprintf(stderr, "FRAMES must be a whole number above 0, not \"%s\"\n", argv[2]);
      return 2;
    }
  }
  const std::filesystem::path out = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  // Shared with the engine, so the loop's Advance calls set the animation's time, however long
  // drawing and saving take.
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
  auto sample = SkeletonSample::Create(std::filesystem::path(VEXORA_SAMPLE_DIR) / "hero.skeleton.json", &error);
  if (!sample) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 3;
  }
  for (int i = 0; i < frames; ++i) {
    // Advancing first makes frame 0 show 1/30 s; the default 60 frames end at 2 s.
    clock->Advance(1.0 / 30);
    engine.Tick();
    char name[32];
    // Three digits is a minimum width: 7 gives frame007.png and 1000 gives frame1000.png.
    std::snprintf(name, sizeof name, "frame%03d.png", i);
    if (!frame->SaveSnapshot(out / name, &error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 3;
    }
  }
  // Attach was given a plain pointer, so it is cleared before frame is destroyed on return.
  FrameRenderer::Attach(nullptr);
  return 0;
}
