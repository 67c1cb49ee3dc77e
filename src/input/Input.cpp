/*
 * Polls the installed source and answers input queries from the result. Install registers a system
 * that calls Read in the engine's Input phase. Read keeps the previous keys, buttons and contacts
 * beside the new ones, and the down, up and touch phases come from comparing the two. Everything
 * lives in one static state, so answers stay the same between reads.
 */
#include "vexora/input/Input.h"

#include <algorithm>
#include <bitset>
#include <vector>

#include "vexora/core/Engine.h"
#include "vexora/core/Time.h"
#include "vexora/input/InputSource.h"

namespace vexora {
namespace {

constexpr std::size_t kKeySlots = 512;

struct InputState {
  std::shared_ptr<InputSource> source;
  SystemHandle system;  // the reading in the engine's Input phase
  bool mouse_as_touch = false;

  InputFrame frame;
  std::vector<Touch> touches;
  std::vector<InputContact> previous_contacts;
  std::bitset<kKeySlots> keys, keys_before;
  std::array<bool, 3> buttons{}, buttons_before{};
};

InputState& S() {
  static InputState state;
  return state;
}

// Codes of 512 and above fall into slot 0, which callers treat as no key: it is neither stored nor
// reported.
std::size_t Slot(KeyCode key) {
  auto k = static_cast<std::size_t>(key);
  return k < kKeySlots ? k : 0;
}

// Reads the source in the current engine's Input phase.
void Hook() {
  InputState& s = S();
  s.system.Reset();
  Engine* engine = Engine::TryCurrent();
  // Without a source or an engine nothing is registered, so the state changes only if Read is
  // called directly.
  if (!s.source || engine == nullptr) return;
  s.system = engine->AddSystem(EnginePhase::Input, 0, "Input", [] { Input::Read(); });
}

// Matches contacts to the previous read by finger id. The previous list must still be the old one
// here; it is replaced at the very end.
void DeriveTouches(InputState& s, const std::vector<InputContact>& now) {
  const float dt = Engine::TryCurrent() ? Time::unscaledDeltaTime() : 0.0f;
  s.touches.clear();
  for (const InputContact& c : now) {
    Touch t;
    t.fingerId = c.fingerId;
    t.position = c.position;
    t.deltaTime = dt;
    auto before = std::find_if(s.previous_contacts.begin(), s.previous_contacts.end(),
                               [&](const InputContact& p) { return p.fingerId == c.fingerId; });
    if (before == s.previous_contacts.end()) {
      t.phase = TouchPhase::Began;
    } else {
      t.deltaPosition = c.position - before->position;
      // A finger going from (10, 20) to (14, 20) gets delta (4, 0) and Moved; an unchanged
      // position gives Stationary.
      t.phase = t.deltaPosition == Vector2::zero ? TouchPhase::Stationary : TouchPhase::Moved;
    }
    s.touches.push_back(t);
  }
  // A finger that has vanished is reported once more as Ended, at its last known position. It is
  // not in `now`, so the next read no longer knows it.
  for (const InputContact& p : s.previous_contacts) {
    bool still = std::any_of(now.begin(), now.end(), [&](const InputContact& c) { return c.fingerId == p.fingerId; });
    if (still) continue;
    Touch t;
    t.fingerId = p.fingerId;
    t.position = p.position;
    t.deltaTime = dt;
    t.phase = TouchPhase::Ended;
    s.touches.push_back(t);
  }
  s.previous_contacts = now;
}

}  // namespace

void Input::Install(std::shared_ptr<InputSource> source) {
  InputState& s = S();
  s.system.Reset();
  // Only this setting outlives the reset. Keys and buttons start empty, so one held under the old
  // source gives no up, and one held in the new source's first read counts as down.
  const bool mouse_as_touch = s.mouse_as_touch;
  s = InputState{};
  s.mouse_as_touch = mouse_as_touch;
  s.source = std::move(source);
  Hook();
}

InputSource* Input::source() { return S().source.get(); }

void Input::Read() {
  InputState& s = S();
  // Polling into a fresh frame means that a key the source does not list counts as released.
  s.frame = InputFrame{};
  if (s.source) s.source->Poll(s.frame);
  // The old set must be saved before it is cleared, or down and up would have nothing to compare
  // with.
  s.keys_before = s.keys;
  s.keys.reset();
  for (KeyCode k : s.frame.keys)
    if (std::size_t slot = Slot(k); slot != 0) s.keys.set(slot);
  s.buttons_before = s.buttons;
  s.buttons = s.frame.mouseButtons;
  std::vector<InputContact> contacts = s.frame.touches;
  // The left button stands in as finger 0 only when there are no real contacts. Releasing it then
  // ends that touch through the usual matching.
  if (s.mouse_as_touch && contacts.empty() && s.buttons[0]) contacts.push_back({0, s.frame.mousePosition});
  DeriveTouches(s, contacts);
}

int Input::touchCount() {
  return static_cast<int>(S().touches.size());
}

Touch Input::GetTouch(int index) {
  const auto& t = S().touches;
  // A bad index gives a default Touch, so callers need not check touchCount first.
  if (index < 0 || index >= static_cast<int>(t.size())) return Touch{};
  return t[static_cast<std::size_t>(index)];
}

std::span<const Touch> Input::touches() {
  return S().touches;
}

Vector3 Input::mousePosition() {
  const Vector2 p = S().frame.mousePosition;
  return {p.x, p.y, 0};
}

Vector2 Input::mouseScrollDelta() {
  return S().frame.mouseScrollDelta;
}

bool Input::GetMouseButton(int button) {
  return button >= 0 && button < 3 && S().buttons[static_cast<std::size_t>(button)];
}
bool Input::GetMouseButtonDown(int button) {
  if (button < 0 || button > 2) return false;
  auto b = static_cast<std::size_t>(button);
  // A button held in reads 5 to 7 is down in read 5 only, and up in read 8 only.
  return S().buttons[b] && !S().buttons_before[b];
}
bool Input::GetMouseButtonUp(int button) {
  if (button < 0 || button > 2) return false;
  auto b = static_cast<std::size_t>(button);
  return !S().buttons[b] && S().buttons_before[b];
}

bool Input::GetKey(KeyCode key) {
  std::size_t slot = Slot(key);
  return slot != 0 && S().keys.test(slot);
}
bool Input::GetKeyDown(KeyCode key) {
  std::size_t slot = Slot(key);
  return slot != 0 && S().keys.test(slot) && !S().keys_before.test(slot);
}
bool Input::GetKeyUp(KeyCode key) {
  std::size_t slot = Slot(key);
  return slot != 0 && !S().keys.test(slot) && S().keys_before.test(slot);
}
bool Input::anyKey() {
  const InputState& s = S();
  return s.keys.any() || s.buttons[0] || s.buttons[1] || s.buttons[2];
}
bool Input::anyKeyDown() {
  const InputState& s = S();
  // Keeps the keys set now but not before, so a new press counts even while other keys are held.
  if ((s.keys & ~s.keys_before).any()) return true;
  for (std::size_t b = 0; b < 3; ++b)
    if (s.buttons[b] && !s.buttons_before[b]) return true;
  return false;
}

bool Input::mouseAsTouch() { return S().mouse_as_touch; }
// Takes effect at the next Read; the current touches stay as they are.
void Input::SetMouseAsTouch(bool on) { S().mouse_as_touch = on; }

}  // namespace vexora
