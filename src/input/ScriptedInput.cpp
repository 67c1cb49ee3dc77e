/*
 * Plays back prepared input: the scripting calls write into a queue of frames counted from the
 * next poll, and each poll removes one from the front. Calls that overlap in time merge into the
 * same frames.
 */
#include "vexora/input/ScriptedInput.h"

namespace vexora {

InputFrame& ScriptedInput::At(std::size_t ahead) {
  while (frames_.size() <= ahead) frames_.emplace_back();
  return frames_[ahead].frame;
}

void ScriptedInput::TouchPath(int fingerId, const std::vector<Vector2>& path, std::size_t delay) {
  for (std::size_t i = 0; i < path.size(); ++i) At(delay + i).touches.push_back({fingerId, path[i]});
  At(delay + path.size());  // the lift: a frame without this finger
}

void ScriptedInput::HoldKey(KeyCode key, int frames, std::size_t delay) {
  for (int i = 0; i < frames; ++i) At(delay + static_cast<std::size_t>(i)).keys.push_back(key);
  // Makes sure a frame after the hold exists: 3 frames with a delay of 2 fill frames 2 to 4, and
  // frame 5 shows the release.
  At(delay + static_cast<std::size_t>(frames > 0 ? frames : 0));
}

void ScriptedInput::HoldMouseButton(int button, int frames, std::size_t delay) {
  if (button < 0 || button > 2) return;
  for (int i = 0; i < frames; ++i)
    At(delay + static_cast<std::size_t>(i)).mouseButtons[static_cast<std::size_t>(button)] = true;
  At(delay + static_cast<std::size_t>(frames > 0 ? frames : 0));
}

void ScriptedInput::MoveMouse(const Vector2& position, std::size_t ahead) {
  At(ahead);
  frames_[ahead].mouse = position;
}

void ScriptedInput::Poll(InputFrame& frame) {
  if (frames_.empty()) {
    frame.mousePosition = mouse_;
    return;
  }
  Step step = std::move(frames_.front());
  frames_.pop_front();
  // Without a scripted position the pointer stays where it last was, also after the queue runs
  // out.
  if (step.mouse) mouse_ = *step.mouse;
  frame = std::move(step.frame);
  frame.mousePosition = mouse_;
}

}  // namespace vexora
