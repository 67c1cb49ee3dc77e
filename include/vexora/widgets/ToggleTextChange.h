#pragma once
// Colours `text` with `on` or `off` as the toggle on this object changes.
// Both colours are transparent black unless the scene sets them. Only
// changes are applied; the state at start is not.

#include "vexora/core/Behaviour.h"
#include "vexora/core/Color.h"
#include "vexora/core/Event.h"
#include "vexora/core/Ref.h"

namespace vexora {

class Text;
class Toggle;

class ToggleTextChange : public Behaviour {
 public:
  Color on = Color(0, 0, 0, 0);
  Color off = Color(0, 0, 0, 0);
  Ref<Text> text;

  void Awake() override;
  void OnDestroy() override;

 private:
  Ref<Toggle> toggle_;
  EventToken token_ = 0;
};

}  // namespace vexora
