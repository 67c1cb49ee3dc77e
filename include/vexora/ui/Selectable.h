#pragma once
// The base of controls the player can press: interactable, the target
// graphic tinted by state (ColorTint), and the pointer state.
// State: Disabled when not interactable, else Pressed while a press that
// began on it lasts and the pointer is over it, Highlighted while the
// pointer is over it, Selected while it is the selected object, Normal.
// The tint is applied at once to the target graphic's CanvasRenderer
// (fadeDuration is kept for scenes but not animated).

#include "vexora/core/Behaviour.h"
#include "vexora/core/Ref.h"
#include "vexora/ui/ColorBlock.h"
#include "vexora/ui/IDeselectHandler.h"
#include "vexora/ui/IPointerDownHandler.h"
#include "vexora/ui/IPointerEnterHandler.h"
#include "vexora/ui/IPointerExitHandler.h"
#include "vexora/ui/IPointerUpHandler.h"
#include "vexora/ui/ISelectHandler.h"

namespace vexora {

class Graphic;

class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
 public:
  enum class Transition { None = 0, ColorTint = 1 };
  enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

  bool interactable() const { return interactable_; }
  void SetInteractable(bool on);
  Ref<Graphic> targetGraphic;
  Transition transition = Transition::ColorTint;
  ColorBlock colors;

  bool IsInteractable() const { return interactable_ && isActiveAndEnabled(); }
  SelectionState currentSelectionState() const;
  // Makes this the event system's selected object.
  void Select();

  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnPointerEnter(PointerEventData& eventData) override;
  void OnPointerExit(PointerEventData& eventData) override;
  void OnSelect(BaseEventData& eventData) override;
  void OnDeselect(BaseEventData& eventData) override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  Selectable() = default;
  void UpdateVisuals();

 private:
  bool interactable_ = true;
  bool pointer_down_ = false;
  bool pointer_inside_ = false;
  bool has_selection_ = false;
};

}  // namespace vexora
