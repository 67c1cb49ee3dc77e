/*
 * Feeds hand-made SDL events through a WindowInput and checks the state that Input then reports.
 * Events pushed into SDL's queue wait there until Step() starts a frame, so each test pushes
 * first, steps, then queries. Pixel positions are flipped against the 480-pixel window height to
 * make y point up. The key mapping test needs neither window nor fixture.
 */
#include "vexora/input/WindowInput.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "vexora/input/Input.h"
#include "vexora_test/EngineFixture.h"

namespace vexora {
namespace {

// A hidden 640 x 480 window on SDL's offscreen driver (no display needed);
// events are pushed into SDL's queue as the window system would.
class WindowInputTest : public test::EngineFixture {
 protected:
  // The driver variable must be set before the video subsystem starts, because SDL picks its
  // driver then. If start-up or window creation fails, window stays null, and the assertion
  // opening each fixture test reports SDL's error.
  WindowInputTest() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
      window = SDL_CreateWindow("t", 0, 0, 640, 480, SDL_WINDOW_HIDDEN);
    source = std::make_shared<WindowInput>(window);
    Input::Install(source);
  }
  // The source is uninstalled before the window it was built on is destroyed, and the video
  // subsystem is left last because the window depends on it.
  ~WindowInputTest() override {
    Input::Install(nullptr);
    Input::SetMouseAsTouch(false);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  // SDL copies the event into its queue, so passing the address of a parameter is fine.
  static void Push(SDL_Event e) { SDL_PushEvent(&e); }
  static void Mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    // SDL marks mouse events that it synthesizes from touches with SDL_TOUCH_MOUSEID; 0 is a
    // different id, so this counts as a real mouse.
    e.button.which = 0;
    Push(e);
  }
  static void Key(Uint32 type, SDL_Keycode k) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = k;
    Push(e);
  }
  SDL_Window* window = nullptr;
  std::shared_ptr<WindowInput> source;
};

TEST_F(WindowInputTest, ClicksAndKeysBecomeInputWithYUp) {
  ASSERT_NE(window, nullptr) << SDL_GetError();
  Mouse(SDL_MOUSEBUTTONDOWN, 100, 80);
  Key(SDL_KEYDOWN, SDLK_ESCAPE);
  Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  // SDL counts y from the top: 480 - 80 = 400.
  EXPECT_EQ(Input::mousePosition(), Vector3(100, 400, 0));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  Mouse(SDL_MOUSEBUTTONUP, 100, 80);
  Key(SDL_KEYUP, SDLK_ESCAPE);
  Step();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
}

TEST_F(WindowInputTest, ATapBetweenTwoFramesIsStillSeenForOneFrame) {
  ASSERT_NE(window, nullptr) << SDL_GetError();
  Input::SetMouseAsTouch(true);
  Mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
  // Press and release are both queued before the first step. The press is reported on that frame
  // and the release is held over to the next, so neither edge is lost.
  Mouse(SDL_MOUSEBUTTONUP, 10, 10);
  Key(SDL_KEYDOWN, SDLK_a);
  Key(SDL_KEYUP, SDLK_a);
  Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  Step();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::A));
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(WindowInputTest, FingersGetSmallIdsAndScreenPositions) {
  ASSERT_NE(window, nullptr) << SDL_GetError();
  SDL_Event e{};
  e.type = SDL_FINGERDOWN;
  e.tfinger.fingerId = 987654;
  // SDL finger coordinates are fractions of the window: x is 0.5 * 640 = 320, and y, flipped, is
  // (1 - 0.25) * 480 = 360.
  e.tfinger.x = 0.5f;
  e.tfinger.y = 0.25f;
  Push(e);
  Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(320, 360));
  // Reusing the event keeps the same SDL finger id, which ties the lift to the earlier touch.
  e.type = SDL_FINGERUP;
  Push(e);
  Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST(WindowInputKeys, TheNamedKeysMap) {
  EXPECT_EQ(WindowInput::FromSdlKey(SDLK_z), KeyCode::Z);
  EXPECT_EQ(WindowInput::FromSdlKey(SDLK_7), KeyCode::Alpha7);
  EXPECT_EQ(WindowInput::FromSdlKey(SDLK_LEFT), KeyCode::LeftArrow);
  // A key without a counterpart maps to None.
  EXPECT_EQ(WindowInput::FromSdlKey(SDLK_F5), KeyCode::None);
}

}  // namespace
}  // namespace vexora
