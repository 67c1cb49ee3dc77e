// The start as a person sees it: the shipped boot scene drawn offscreen
// with the shipped art, its snapshot read back pixel by pixel. The bar's
// fill is measured from the pixels, the dialog is seen on a failure and
// "OK" is pressed with the mouse at the button's place on the screen.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <unistd.h>

#include "HotUpdateFixture.h"
#include "vexora/assets/Texture2D.h"
#include "vexora/input/Input.h"
#include "vexora/input/ScriptedInput.h"
#include "vexora/input/WindowInput.h"
#include "vexora/render/FrameRenderer.h"
#include "vexora/render/Resources.h"
#include "vexora/render/Screen.h"
#include "vexora/ui/CanvasDrawing.h"
#include "vexora/ui/RectTransform.h"

namespace vexora {
namespace {

// The packaged resources bundle of the sample content, built once by the
// content tool (the art and its atlas as they ship).
const std::vector<std::uint8_t>& SampleResources() {
  static const std::vector<std::uint8_t> built = [] {
    const char* source = std::getenv("VEXORA_SOURCE_DIR");
    const std::filesystem::path out = std::filesystem::temp_directory_path() /
                                      ("vexora-boot-art-" + std::to_string(::getpid()));
    std::filesystem::remove_all(out);
    const std::string command = std::string("\"") + VEXORA_BUNDLE_TOOL + "\" build \"" + source +
                                "/examples/content\" --out \"" + out.string() +
                                "\" --version 1 --layout package >/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::vector<std::uint8_t> bytes = test::ReadFile(out / "AssetBundles" / "resources");
    std::filesystem::remove_all(out);
    return bytes;
  }();
  return built;
}

struct Span {
  int left, right, row;  // columns [left, right) of one pixel row (y up)
};

// The bar's inner rectangle on the screen, through its middle row.
Span ScreenSpan(GameObject& part) {
  Vector3 c[4];
  static_cast<RectTransform*>(part.transform())->GetWorldCorners(c);
  return {static_cast<int>(c[0].x + 0.5f), static_cast<int>(c[2].x + 0.5f), static_cast<int>((c[0].y + c[1].y) / 2)};
}

// The share of the span lit by the bar's gold fill (red well over blue,
// also under the dialog's dimming), against the frame's dark inside.
double LitFraction(const Texture2D& frame, const Span& s) {
  int lit = 0;
  for (int x = s.left; x < s.right; ++x) {
    const Color32 p = frame.GetPixel32(x, s.row);
    lit += p.r > 60 && p.r > 2 * p.b;
  }
  return static_cast<double>(lit) / (s.right - s.left);
}

class BootScreenScenario : public test::HotUpdateFixture {
 protected:
  BootScreenScenario() {
    test::WriteFile(dir_ / "package" / "AssetBundles" / "resources", SampleResources());
  }
  // The target and the input that feeds the event system: an offscreen
  // surface with scripted input, or a window (SDL's dummy video
  // driver: no display; the offscreen one loads EGL, which LeakSanitizer
  // reports) with its own events.
  void Open(bool window) {
    if (window) {
      setenv("SDL_VIDEODRIVER", "dummy", 1);
      std::string error;
      frame_ = FrameRenderer::CreateWindow(WindowOptions{}, &error);
      ASSERT_TRUE(frame_) << error;
      Input::Install(std::make_shared<WindowInput>(frame_->window()));
    } else {
      frame_ = FrameRenderer::CreateOffscreen(1280, 720);
      ASSERT_TRUE(frame_);
      Input::Install(input_);
    }
    frame_->SetCaptureFrames(true);
    FrameRenderer::Attach(frame_.get());
    CanvasDrawing::AddTo(*frame_);
  }
  ~BootScreenScenario() override {
    Input::Install(nullptr);
    FrameRenderer::Attach(nullptr);
    frame_.reset();
    Resources::SetBundle(nullptr);
    Screen::SetResolution(Screen::kDefaultWidth, Screen::kDefaultHeight);
  }

  std::unique_ptr<Texture2D> Shot() { return frame_->Snapshot(); }

  std::unique_ptr<FrameRenderer> frame_;
  std::shared_ptr<ScriptedInput> input_ = std::make_shared<ScriptedInput>();
};

TEST_F(BootScreenScenario, TheBarFillsTheDialogShowsOnAFailureAndAClickOnOkRetries) {
  // The second of the two downloads fails once: the dialog opens with the
  // bar half-way.
  server_.Fail("AssetBundles/prefab_p", 1);
  Open(false);
  OpenBootScene();
  ASSERT_TRUE(TickUntil([&] { return DialogShown(); }));
  EXPECT_EQ(TextAt("pgsDownloader/txtProgress")->text(), "1/2");
  for (const std::string& line : log_.Lines(LogLevel::Error))
    EXPECT_TRUE(line.find("sprite") == std::string::npos && line.find("font") == std::string::npos) << line;

  const Span bar = ScreenSpan(*Part("pgsDownloader/val"));
  ASSERT_GT(bar.right - bar.left, 400);
  auto half = Shot();
  EXPECT_NEAR(LitFraction(*half, bar), 0.5, 0.01);

  // The dialog: the OK button's orange at its centre, and the screen
  // around the panel dimmed against the same place with the dialog closed.
  Vector3 ok[4];
  static_cast<RectTransform*>(Part("Dialog/btnOk")->transform())->GetWorldCorners(ok);
  const Vector2 okCentre((ok[0].x + ok[2].x) / 2, (ok[0].y + ok[2].y) / 2);
  const Color32 button = half->GetPixel32(static_cast<int>(okCentre.x), static_cast<int>(okCentre.y) - 12);
  EXPECT_GT(button.r, 150);
  EXPECT_GT(button.r, button.b + 80) << "orange, not the panel's violet";
  const Color32 dimmed = half->GetPixel32(60, 660);

  // A click: the mouse goes to the button, pressed for a frame, released.
  // The dialog closes, the retry fetches the bundle again, and the last
  // frame of the boot screen (drawn before the scene switch at the end of
  // that frame) shows the bar full.
  input_->MoveMouse(okCentre);
  input_->HoldMouseButton(0, 1, 1);
  std::unique_ptr<Texture2D> closed;
  std::unique_ptr<Texture2D> full;
  ASSERT_TRUE(TickUntil([&] {
    if (!TextAt("pgsDownloader/txtProgress")) {  // the main scene came
      full = Shot();
      return true;
    }
    if (!DialogShown() && !closed) closed = Shot();
    return false;
  }));
  ASSERT_TRUE(closed) << "the click did not close the dialog";
  ASSERT_TRUE(full) << "the boot screen was never seen full";
  const Color32 clear = closed->GetPixel32(60, 660);
  EXPECT_LT(dimmed.r + dimmed.g + dimmed.b, (clear.r + clear.g + clear.b) * 0.6);
  EXPECT_EQ(server_.Hits("AssetBundles/prefab_p"), 2);
  EXPECT_NEAR(LitFraction(*full, bar), 1.0, 0.01);
  ASSERT_TRUE(TickUntil([] { return GameObject::Find("Canvas") != nullptr; }));
  EXPECT_EQ(ReasonLines(), 1);
}

// Vector2 of the centre of a part of the screen, in screen points.
Vector2 CentreOf(GameObject& part) {
  Vector3 c[4];
  static_cast<RectTransform*>(part.transform())->GetWorldCorners(c);
  return Vector2((c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2);
}

// In a window the player's mouse answers: SDL's button events (window
// pixels, y down) go through Input and the event system to "OK".
TEST_F(BootScreenScenario, InAWindowTheMouseClicksOk) {
  server_.Fail("UpdateManifest.txt", 1);
  Open(true);
  OpenBootScene();
  ASSERT_TRUE(TickUntil([&] { return DialogShown(); }));
  const Vector2 ok = CentreOf(*Part("Dialog/btnOk"));
  auto button = [&](Uint32 type) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = SDL_GetWindowID(frame_->window());
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = static_cast<int>(ok.x);
    e.button.y = frame_->height() - static_cast<int>(ok.y);
    SDL_PushEvent(&e);
  };
  button(SDL_MOUSEBUTTONDOWN);
  Step();
  EXPECT_TRUE(DialogShown()) << "a press alone is no click";
  button(SDL_MOUSEBUTTONUP);
  Step();
  EXPECT_FALSE(DialogShown());
  ASSERT_TRUE(TickUntil([] { return GameObject::Find("Canvas") != nullptr; }));
  EXPECT_EQ(server_.Hits("UpdateManifest.txt"), 2);
}

}  // namespace
}  // namespace vexora
