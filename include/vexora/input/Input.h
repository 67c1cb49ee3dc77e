#pragma once
// The input facade: touches, mouse and keys as they are in the current frame.
//
// Input is read once per frame, in the engine's Input phase at the start of
// Engine::Tick, from the installed InputSource (Install); every query during the frame answers from
// that one reading. Edges (GetKeyDown, GetMouseButtonUp, touch Began/Ended)
// hold for exactly the frame in which the change was first seen.
//
// Screen positions are pixels with the origin bottom-left and y up.
// With mouseAsTouch set (desktop), a held left button is also reported as
// the touch with fingerId 0 when the source reports no touches.
//
// Main thread only.

#include <memory>
#include <span>

#include "vexora/core/Vector2.h"
#include "vexora/core/Vector3.h"
#include "vexora/input/KeyCode.h"
#include "vexora/input/Touch.h"

namespace vexora {

class Engine;
class InputSource;

class Input {
 public:
  // Reads `source` at the start of every frame of the current engine (call
  // it after the engine is made). Clears the state. nullptr uninstalls.
  static void Install(std::shared_ptr<InputSource> source);
  static InputSource* source();
  // Takes one reading now. The engine calls it at frame start; tests that
  // run no engine call it themselves.
  static void Read();

  static int touchCount();
  // The i-th touch of this frame; a default Touch out of range.
  static Touch GetTouch(int index);
  static std::span<const Touch> touches();
  static bool touchSupported() { return true; }

  static Vector3 mousePosition();
  static Vector2 mouseScrollDelta();
  static bool mousePresent() { return true; }
  // 0 left, 1 right, 2 middle; false for any other number.
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);

  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool anyKey();
  static bool anyKeyDown();

  static bool mouseAsTouch();
  static void SetMouseAsTouch(bool on);
};

}  // namespace vexora
