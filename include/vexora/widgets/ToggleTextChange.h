#pragma once
// Colours `text` with `on` or `off` as the toggle on this object changes
// (see ToggleFollower: only changes are applied). Both colours are
// transparent black unless the scene sets them.

#include "vexora/core/Color.h"
#include "vexora/core/Ref.h"
#include "vexora/widgets/ToggleFollower.h"

namespace vexora {

class Text;

class ToggleTextChange : public ToggleFollower {
 public:
  Color on = Color(0, 0, 0, 0);
  Color off = Color(0, 0, 0, 0);
  Ref<Text> text;

 protected:
  void OnToggle(bool isOn) override;
};

}  // namespace vexora
