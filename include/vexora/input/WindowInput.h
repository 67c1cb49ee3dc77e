#pragma once
// The input of an SDL window: its mouse, keyboard and touch events, drained
// once per Poll. Positions are turned into screen points (origin at the
// bottom-left, y up) by the window's size.
//
// A button, key or finger pressed and released between two polls is
// reported held in the first and released in the next, so no tap is lost.
// A quit event (the window closed) is kept in quitRequested().
// Main thread only (SDL's event queue).

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "vexora/input/InputSource.h"

struct SDL_Window;

namespace vexora {

class WindowInput : public InputSource {
 public:
  // `window` must outlive this source; it only converts coordinates.
  explicit WindowInput(SDL_Window* window);

  void Poll(InputFrame& frame) override;
  bool quitRequested() const { return quit_; }

  // Maps an SDL key code; KeyCode::None for keys Input does not name.
  static KeyCode FromSdlKey(std::int32_t sdl_key);

 private:
  SDL_Window* window_;
  Vector2 mouse_;
  std::array<bool, 3> buttons_{};
  std::array<bool, 3> release_buttons_{};
  std::vector<KeyCode> keys_;
  std::vector<KeyCode> release_keys_;
  std::map<std::int64_t, InputContact> fingers_;  // by SDL finger id
  std::vector<std::int64_t> release_fingers_;
  std::map<std::int64_t, int> finger_ids_;
  bool quit_ = false;
};

}  // namespace vexora
