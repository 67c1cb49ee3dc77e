#pragma once
// A press-and-hold button: while held, `press` repeats every gapMills
// milliseconds (Unix time from the engine's wall clock), the first time in
// the first frame of the hold, each time with a punch of the object's scale
// lasting half the interval. Pointer down holds (then `down`), pointer up
// releases (then `up`); a drop onto the button, PressOff and ResetEvent end
// the hold without `up`. The handlers sit in the object's EventTrigger,
// registered on creation through UtilsExtend::OnEvent.

#include <cstdint>
#include <functional>

#include "vexora/core/Behaviour.h"
#include "vexora/core/Vector3.h"

namespace vexora {

class BtnPress : public Behaviour {
 public:
  std::function<void()> press;
  std::function<void()> up;
  std::function<void()> down;
  std::int64_t gapMills = 100;
  // Held.
  bool onpree = false;
  // The local scale on creation, which every punch returns to.
  Vector3 oldScale;
  // Unix milliseconds of the last repetition.
  std::int64_t last = 0;

  // The repeated action and its interval.
  void OnPressStart(std::function<void()> action, std::int64_t gapMills = 100);
  // Ends the hold without the release callback.
  void PressOff() { onpree = false; }
  void OnPressCancel(std::function<void()> a) { up = std::move(a); }
  void OnPreeDown(std::function<void()> a) { down = std::move(a); }
  // Ends the hold, empties this object's EventTrigger (the component stays)
  // and registers the three pointer handlers again.
  void ResetEvent();

  void Awake() override;
  void Update() override;

 private:
  void RegisterHandlers();
};

}  // namespace vexora
