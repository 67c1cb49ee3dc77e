#pragma once
// Colours every graphic of `gs` with `on` or `off` as the toggle on this
// object changes (see ToggleFollower: only changes are applied).

#include <vector>

#include "vexora/core/Color.h"
#include "vexora/core/Ref.h"
#include "vexora/widgets/ToggleFollower.h"

namespace vexora {

class Graphic;

class ToggleColorChange : public ToggleFollower {
 public:
  Color on = Color(1, 1, 1, 1);
  Color off = Color(1, 1, 1, 1);
  std::vector<Ref<Graphic>> gs;

  // The on or off colour to every graphic of gs at once.
  void Notify(bool isOn);

 protected:
  void OnToggle(bool isOn) override { Notify(isOn); }
};

}  // namespace vexora
