#pragma once
// Turns the pointers of Input into interface events, once per frame.
//
// Each frame (in the engine's PreUpdate phase: after Start, before Update;
// Process() runs it by hand) every touch, or the mouse when no finger is down, is raycast
// through every GraphicRaycaster (front to back: canvases later in draw
// order first) and its events are sent to the nearest handler up the
// hierarchy of the top hit:
//   - enter/exit as the object under the pointer changes (every object from
//     the new one up to the common ancestor gets an enter, every one left
//     an exit; a lifted finger exits everything);
//   - down at the press (the down handler, else the click handler, becomes
//     pointerPress); the drag handler found there gets
//     InitializePotentialDrag;
//   - once the pointer moved pixelDragThreshold pixels from the press:
//     BeginDrag, then Drag on each move; a drag by another object than the
//     pressed one sends the pressed one its up at once and no click;
//   - at the release: up to pointerPress; click when released over the
//     same click handler that was pressed and no drag took the press away;
//     else drop on the object under the pointer if a drag was on; then
//     EndDrag to the dragged object.
// Pressing also selects: the pressed Selectable becomes the selected object
// (nothing when the press hit none).
//
// EventSystem::current() is the first live event system; only it runs.

#include <map>
#include <vector>

#include "vexora/core/Behaviour.h"
#include "vexora/core/Event.h"
#include "vexora/core/Ref.h"
#include "vexora/core/SystemHandle.h"
#include "vexora/core/Vector2.h"
#include "vexora/ui/PointerEventData.h"
#include "vexora/ui/RaycastResult.h"

namespace vexora {

class GameObject;

class EventSystem : public Behaviour {
 public:
  ~EventSystem() override;

  static EventSystem* current();

  int pixelDragThreshold = 10;
  // Seconds between two presses that count as a double click.
  float doubleClickTime = 0.3f;

  GameObject* currentSelectedGameObject() const { return selected_.get(); }
  // Sends Deselect to the old object and Select to the new one.
  void SetSelectedGameObject(GameObject* go);
  bool alreadySelecting() const { return selecting_; }

  // Every raycaster's hits at the pointer, front to back.
  void RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results);
  // Whether the pointer (a finger id; -1 the mouse) is over an interface object.
  bool IsPointerOverGameObject(int pointerId = -1) const;
  // The state kept for a pointer, or nullptr.
  const PointerEventData* pointerData(int pointerId) const;

  // One frame of pointer processing. The engine runs it at frame start.
  void Process();

  void OnEnable() override;
  void OnDisable() override;

 private:
  void ProcessPointer(PointerEventData& data, const Vector2& position, bool pressed, bool released);
  void Press(PointerEventData& data, GameObject* over);
  void Release(PointerEventData& data, GameObject* over, bool exit_all);
  void Drag(PointerEventData& data);
  void EnterExit(PointerEventData& data, GameObject* over);

  Ref<GameObject> selected_;
  bool selecting_ = false;
  std::map<int, PointerEventData> pointers_;
  std::vector<RaycastResult> hits_;
  SystemHandle system_;
};

}  // namespace vexora
