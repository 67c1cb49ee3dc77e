#pragma once
// Colours every graphic of `gs` with `on` or `off` as the toggle on this
// object changes. Only changes are applied; the state at start is not.

#include <vector>

#include "vexora/core/Behaviour.h"
#include "vexora/core/Color.h"
#include "vexora/core/Event.h"
#include "vexora/core/Ref.h"

namespace vexora {

class Graphic;
class Toggle;

class ToggleColorChange : public Behaviour {
 public:
  Color on = Color(1, 1, 1, 1);
  Color off = Color(1, 1, 1, 1);
  std::vector<Ref<Graphic>> gs;

  // The on or off colour to every graphic of gs.
  void Notify(bool isOn);

  void Awake() override;
  void OnDestroy() override;

 private:
  Ref<Toggle> toggle_;
  EventToken token_ = 0;
};

}  // namespace vexora
