#pragma once
// An on/off control. A click on an interactable toggle flips isOn. The
// checkmark graphic is shown (alpha 1) when on and hidden (alpha 0) when off.
// In a live ToggleGroup, turning one on turns the others off, and the last
// one on cannot be turned off unless the group allows switching off.
// onValueChanged runs after every change made through SetIsOn (for each
// toggle of a group that changes), never for SetIsOnWithoutNotify.

#include "vexora/core/Event.h"
#include "vexora/core/Ref.h"
#include "vexora/ui/IPointerClickHandler.h"
#include "vexora/ui/Selectable.h"

namespace vexora {

class Graphic;
class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  ~Toggle() override;

  bool isOn() const { return is_on_; }
  void SetIsOn(bool on) { Set(on, true); }
  void SetIsOnWithoutNotify(bool on) { Set(on, false); }
  Event<bool> onValueChanged;

  Ref<Graphic> graphic;  // the checkmark
  ToggleGroup* group() const;
  void SetGroup(ToggleGroup* group);

  void OnPointerClick(PointerEventData& eventData) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  void PlayEffect();

  bool is_on_ = true;
  Ref<ToggleGroup> group_;
  bool registered_ = false;
};

}  // namespace vexora
