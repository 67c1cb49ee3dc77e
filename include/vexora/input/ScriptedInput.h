#pragma once
// An input source that tests script frame by frame. Each Poll consumes one
// scripted frame; frames never scripted are empty (nothing held), except
// that the mouse stays where it was last put.
//
//   input->TouchPath(0, {{100, 100}, {120, 100}, {140, 100}});  // down, moves, up after
//   input->HoldKey(KeyCode::Escape, 3);                           // the next three frames
//   input->At(2).keys.push_back(KeyCode::A);                      // anything, two frames ahead

#include <cstddef>
#include <deque>
#include <initializer_list>
#include <optional>
#include <vector>

#include "vexora/input/InputSource.h"

namespace vexora {

class ScriptedInput : public InputSource {
 public:
  // The frame `ahead` polls from now (0: the next one), created on demand.
  InputFrame& At(std::size_t ahead);

  // Finger `fingerId` down at path[0] `delay` frames ahead, at path[i] in the
  // i-th frame after, lifted in the frame after the last point.
  void TouchPath(int fingerId, const std::vector<Vector2>& path, std::size_t delay = 0);
  // The key is held for `frames` frames starting `delay` frames ahead.
  void HoldKey(KeyCode key, int frames, std::size_t delay = 0);
  // Mouse button held for `frames` frames starting `delay` frames ahead.
  void HoldMouseButton(int button, int frames, std::size_t delay = 0);
  // The mouse moves to `position` in the frame `ahead` and stays there.
  void MoveMouse(const Vector2& position, std::size_t ahead = 0);

  // Frames scripted and not yet polled.
  std::size_t pending() const { return frames_.size(); }

  void Poll(InputFrame& frame) override;

 private:
  struct Step {
    InputFrame frame;
    std::optional<Vector2> mouse;
  };
  std::deque<Step> frames_;
  Vector2 mouse_;
};

}  // namespace vexora
