/*
 * Drains the SDL event queue on each poll and turns it into a snapshot of held keys, mouse
 * buttons, pointer position and touches. Held state stays in the object between polls and is
 * copied into the frame after the events are applied. A press and its release arriving in one poll
 * would cancel out, so that release waits until the start of the next poll and the press shows for
 * one frame. Positions are flipped from SDL's top-left origin to a bottom-left one.
 */
#include "vexora/input/WindowInput.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace vexora {
namespace {

// SDL numbers the middle button 2 and the right one 3; here right is 1 and middle is 2. Other
// buttons give -1, which Poll skips.
int ButtonIndex(std::uint8_t sdl_button) {
  switch (sdl_button) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

}  // namespace

WindowInput::WindowInput(SDL_Window* window) : window_(window) {}

KeyCode WindowInput::FromSdlKey(std::int32_t k) {
  // Letters, digits and the ASCII controls share the engine's numbers.
  if ((k >= SDLK_a && k <= SDLK_z) || (k >= SDLK_0 && k <= SDLK_9)) return static_cast<KeyCode>(k);
  switch (k) {
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_RETURN: return KeyCode::Return;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    default: return KeyCode::None;
  }
}

void WindowInput::Poll(InputFrame& frame) {
  // What was released between the last two polls goes now.
  for (std::size_t b = 0; b < 3; ++b)
    if (release_buttons_[b]) buttons_[b] = release_buttons_[b] = false;
  for (KeyCode k : release_keys_) std::erase(keys_, k);
  release_keys_.clear();
  for (std::int64_t f : release_fingers_) fingers_.erase(f);
  release_fingers_.clear();

  // Without a window the size stays 1 by 1, so touch positions remain fractions.
  int w = 1, h = 1;
  if (window_) SDL_GetWindowSize(window_, &w, &h);
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  // Gives a new finger the smallest number not in use, since SDL's own ids can be any 64-bit
  // value. With 0 and 2 taken it gets 1, and it keeps that number until it lifts.
  auto finger_id = [&](SDL_FingerID id) {
    auto it = finger_ids_.find(id);
    if (it != finger_ids_.end()) return it->second;
    int next = 0;
    for (;; ++next) {
      bool used = false;
      for (const auto& [sdl, mine] : finger_ids_) used = used || mine == next;
      if (!used) break;
    }
    finger_ids_[id] = next;
    return next;
  };

  std::array<bool, 3> pressed_now{};
  std::vector<KeyCode> keys_down_now;
  std::vector<std::int64_t> fingers_down_now;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        quit_ = true;
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID)
          mouse_ = Vector2(static_cast<float>(e.motion.x), fh - static_cast<float>(e.motion.y));
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) break;  // the finger events report it
        mouse_ = Vector2(static_cast<float>(e.button.x), fh - static_cast<float>(e.button.y));
        const int b = ButtonIndex(e.button.button);
        if (b < 0) break;
        const auto i = static_cast<std::size_t>(b);
        if (e.type == SDL_MOUSEBUTTONDOWN) {
          buttons_[i] = true;
          // Down, up, down within one poll must end as held, so the second press withdraws the
          // waiting release.
          release_buttons_[i] = false;
          pressed_now[i] = true;
        } else if (pressed_now[i]) {
          release_buttons_[i] = true;  // seen this frame, released in the next
        } else {
          buttons_[i] = false;
        }
        break;
      }
      case SDL_MOUSEWHEEL:
        frame.mouseScrollDelta = frame.mouseScrollDelta + Vector2(static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y));
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        const KeyCode k = FromSdlKey(e.key.keysym.sym);
        if (k == KeyCode::None) break;
        if (e.type == SDL_KEYDOWN) {
          // Key repeat sends more key-down events for a held key; it must be listed only once.
          if (std::find(keys_.begin(), keys_.end(), k) == keys_.end()) keys_.push_back(k);
          std::erase(release_keys_, k);
          keys_down_now.push_back(k);
        } else if (std::find(keys_down_now.begin(), keys_down_now.end(), k) != keys_down_now.end()) {
          release_keys_.push_back(k);
        } else {
          std::erase(keys_, k);
        }
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        // Touch positions arrive as fractions of the window with y pointing down: y = 0.25 in a
        // window 600 high becomes 450.
        const Vector2 p(e.tfinger.x * fw, (1.0f - e.tfinger.y) * fh);
        const std::int64_t id = e.tfinger.fingerId;
        if (e.type == SDL_FINGERUP) {
          // The contact may still be shown in this frame, so it takes the place where the finger
          // lifted.
          if (auto it = fingers_.find(id); it != fingers_.end()) it->second.position = p;
          if (std::find(fingers_down_now.begin(), fingers_down_now.end(), id) != fingers_down_now.end())
            release_fingers_.push_back(id);
          else
            fingers_.erase(id);
          finger_ids_.erase(id);
        } else {
          if (e.type == SDL_FINGERDOWN) fingers_down_now.push_back(id);
          fingers_[id] = InputContact{finger_id(id), p};
        }
        break;
      }
      default:
        break;
    }
  }
  frame.mousePosition = mouse_;
  frame.mouseButtons = buttons_;
  frame.keys = keys_;
  for (const auto& [id, contact] : fingers_) frame.touches.push_back(contact);
}

}  // namespace vexora
