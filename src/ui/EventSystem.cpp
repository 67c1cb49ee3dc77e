/*
 * Turns touch and mouse input into calls on the handler interfaces of the objects under each
 * pointer. Every enabled instance registers a per-frame callback, but only the first in the live
 * list does the work. Process picks touches over the mouse and keeps one PointerEventData per
 * pointer between frames; ProcessPointer raycasts, then sends presses, releases, hover changes and
 * drags in that order. The stored data links those steps: Press records which objects may receive
 * the click and the drag, and Drag and Release act on that record.
 */
#include "vexora/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

#include "vexora/core/Engine.h"
#include "vexora/core/GameObject.h"
#include "vexora/core/Time.h"
#include "vexora/input/Input.h"
#include "vexora/ui/Canvas.h"
#include "vexora/ui/ExecuteEvents.h"
#include "vexora/ui/GraphicRaycaster.h"
#include "vexora/ui/IBeginDragHandler.h"
#include "vexora/ui/IDeselectHandler.h"
#include "vexora/ui/IDragHandler.h"
#include "vexora/ui/IDropHandler.h"
#include "vexora/ui/IEndDragHandler.h"
#include "vexora/ui/IInitializePotentialDragHandler.h"
#include "vexora/ui/IPointerClickHandler.h"
#include "vexora/ui/IPointerDownHandler.h"
#include "vexora/ui/IPointerEnterHandler.h"
#include "vexora/ui/IPointerExitHandler.h"
#include "vexora/ui/IPointerUpHandler.h"
#include "vexora/ui/IScrollHandler.h"
#include "vexora/ui/ISelectHandler.h"

namespace vexora {
namespace {

std::vector<EventSystem*>& Live() {
  static std::vector<EventSystem*> live;
  return live;
}

constexpr int kMouseId = -1;

}  // namespace

EventSystem::~EventSystem() = default;

// The instance enabled first is the current one; when it is disabled, the next in the list takes
// over without registering anything new.
EventSystem* EventSystem::current() { return Live().empty() ? nullptr : Live().front(); }

void EventSystem::OnEnable() {
  Live().push_back(this);
  if (Engine* e = Engine::TryCurrent()) {
    Ref<EventSystem> self(this);
    system_ = e->AddSystem(EnginePhase::PreUpdate, 0, "EventSystem", [self] {
      if (EventSystem* s = self.get(); s && s == current()) s->Process();
    });
  }
}

void EventSystem::OnDisable() {
  auto& live = Live();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  system_.Reset();
  pointers_.clear();
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
  if (selecting_) return;  // a select handler selecting again would recurse
  if (go == selected_.get()) return;
  selecting_ = true;
  BaseEventData data;
  // The order matters to handlers: selected_ still holds the old object during OnDeselect and
  // already holds the new one during OnSelect.
  ExecuteEvents::Execute<IDeselectHandler>(selected_.get(), data, &IDeselectHandler::OnDeselect);
  selected_ = go;
  ExecuteEvents::Execute<ISelectHandler>(go, data, &ISelectHandler::OnSelect);
  selecting_ = false;
}

void EventSystem::RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) {
  results.clear();
  // Copy: a raycaster is never removed during a raycast, but be safe against
  // one being enabled by a layout callback.
  const std::vector<GraphicRaycaster*> raycasters = GraphicRaycaster::all();
  for (GraphicRaycaster* r : raycasters) r->Raycast(data.position, results);
  // Render order decides first and depth only breaks ties: a hit with render order 5 and depth 0
  // comes before one with 4 and 9. The stable sort keeps raycaster order for hits equal in both.
  std::stable_sort(results.begin(), results.end(), [](const RaycastResult& a, const RaycastResult& b) {
    if (a.renderOrder != b.renderOrder) return a.renderOrder > b.renderOrder;
    return a.depth > b.depth;
  });
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it != pointers_.end() && it->second.pointerEnter.get() != nullptr;
}

const PointerEventData* EventSystem::pointerData(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it == pointers_.end() ? nullptr : &it->second;
}

void EventSystem::Process() {
  // Hit boxes and depths must match the current layout before anything is raycast against them.
  Canvas::UpdateCanvasesIfNeeded();
  if (Input::touchCount() > 0) {
    pointers_.erase(kMouseId);
    for (const Touch& t : Input::touches()) {
      // An existing entry is kept, so the press, drag and hover state carries over from the last
      // frame; fresh is true only when the finger had no entry.
      auto [it, fresh] = pointers_.try_emplace(t.fingerId);
      PointerEventData& data = it->second;
      data.pointerId = t.fingerId;
      const bool pressed = t.phase == TouchPhase::Began;
      const bool released = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
      // A finger first seen in a later phase than Began is still treated as a press, so its press
      // state is set up and its delta starts at zero.
      ProcessPointer(data, t.position, pressed || fresh, released);
      if (released) pointers_.erase(t.fingerId);
    }
    return;
  }
  // No touches are left, so entries other than the mouse are stale. Erasing returns the next
  // iterator, which keeps the loop valid.
  for (auto it = pointers_.begin(); it != pointers_.end();)
    it = it->first == kMouseId ? std::next(it) : pointers_.erase(it);
  const Vector3 m = Input::mousePosition();
  auto [it, fresh] = pointers_.try_emplace(kMouseId);
  PointerEventData& data = it->second;
  data.pointerId = kMouseId;
  data.scrollDelta = Input::mouseScrollDelta();
  // Without this the first delta would be measured from the default position and show up as a
  // jump.
  if (fresh) data.position = Vector2(m.x, m.y);
  ProcessPointer(data, Vector2(m.x, m.y), Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0));
  // Comes after ProcessPointer, which has just refreshed the raycast, so the scroll goes to what
  // is under the pointer in this frame.
  if (data.IsScrolling()) {
    GameObject* over = data.pointerCurrentRaycast.gameObject.get();
    ExecuteEvents::ExecuteHierarchy<IScrollHandler>(over, data, &IScrollHandler::OnScroll);
  }
}

void EventSystem::ProcessPointer(PointerEventData& data, const Vector2& position, bool pressed, bool released) {
  data.Reset();
  // Must be computed before the stored position is overwritten on the next line.
  data.delta = pressed ? Vector2::zero : position - data.position;
  data.position = position;
  RaycastAll(data, hits_);
  data.pointerCurrentRaycast = hits_.empty() ? RaycastResult{} : hits_.front();
  if (data.pointerCurrentRaycast.isValid()) data.pointerCurrentRaycast.screenPosition = position;
  GameObject* over = data.pointerCurrentRaycast.gameObject.get();

  // Both flags may be set in one frame; running Press first lets such a quick tap still produce a
  // full click.
  if (pressed) Press(data, over);
  if (released) {
    // A touch that ends leaves everything; the mouse stays over what it is over.
    Release(data, over, data.pointerId != kMouseId);
    return;
  }
  EnterExit(data, over);
  Drag(data);
}

void EventSystem::Press(PointerEventData& data, GameObject* over) {
  data.eligibleForClick = true;
  data.delta = Vector2::zero;
  data.dragging = false;
  data.useDragThreshold = true;
  data.pressPosition = data.position;
  data.pointerPressRaycast = data.pointerCurrentRaycast;

  // Selection follows the press: what the press hits, or nothing.
  SetSelectedGameObject(ExecuteEvents::GetEventHandler<ISelectHandler>(over));
  // Hover is brought up to date before the down event, so an object is entered before it is
  // pressed.
  EnterExit(data, over);

  GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(over, data, &IPointerDownHandler::OnPointerDown);
  // An object that handles clicks but not presses is remembered too; otherwise Release would find
  // no press to match and never click it.
  if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);

  const float now = Time::unscaledTime();
  // Measured from press to press on the same object. With doubleClickTime at 0.3, presses at 1.0
  // and 1.2 count 1 and 2, and one at 1.6 starts again at 1.
  if (pressed && pressed == data.lastPress.get() && now - data.clickTime < doubleClickTime)
    ++data.clickCount;
  else
    data.clickCount = 1;
  data.clickTime = now;

  data.pointerPress = pressed;
  data.rawPointerPress = over;
  data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(over);
  if (GameObject* drag = data.pointerDrag.get())
    ExecuteEvents::Execute<IInitializePotentialDragHandler>(drag, data,
                                                            &IInitializePotentialDragHandler::OnInitializePotentialDrag);
}

void EventSystem::Release(PointerEventData& data, GameObject* over, bool exit_all) {
  GameObject* press = data.pointerPress.get();
  ExecuteEvents::Execute<IPointerUpHandler>(press, data, &IPointerUpHandler::OnPointerUp);
  GameObject* up_handler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
  // Both sides are resolved to a handler, so pressing a button's background and releasing over its
  // label is still one click. A drop is sent only when no click was.
  if (press && press == up_handler && data.eligibleForClick) {
    ExecuteEvents::Execute<IPointerClickHandler>(press, data, &IPointerClickHandler::OnPointerClick);
  } else if (data.pointerDrag && data.dragging) {
    ExecuteEvents::ExecuteHierarchy<IDropHandler>(over, data, &IDropHandler::OnDrop);
  }
  data.eligibleForClick = false;
  if (press) data.lastPress = press;
  data.pointerPress = nullptr;
  data.rawPointerPress = nullptr;
  // The end of the drag comes after OnDrop, so the drop handler can still read pointerDrag and
  // dragging from the data.
  if (GameObject* drag = data.pointerDrag.get(); drag && data.dragging)
    ExecuteEvents::Execute<IEndDragHandler>(drag, data, &IEndDragHandler::OnEndDrag);
  data.dragging = false;
  data.pointerDrag = nullptr;
  EnterExit(data, exit_all ? nullptr : over);
}

void EventSystem::Drag(PointerEventData& data) {
  GameObject* drag = data.pointerDrag.get();
  if (!drag) return;
  if (!data.dragging) {
    const Vector2 moved = data.pressPosition - data.position;
    const float threshold = static_cast<float>(pixelDragThreshold);
    // Compares squared lengths to avoid a root. With a threshold of 10, a move of (6, 8) gives
    // 100, which is not below 100, so the drag begins.
    if (data.useDragThreshold && moved.sqrMagnitude() < threshold * threshold) return;
    ExecuteEvents::Execute<IBeginDragHandler>(drag, data, &IBeginDragHandler::OnBeginDrag);
    data.dragging = true;
  }
  if (!data.IsPointerMoving()) return;
  // A drag by another object takes the press away: no click for it.
  if (GameObject* press = data.pointerPress.get(); press && press != drag) {
    ExecuteEvents::Execute<IPointerUpHandler>(press, data, &IPointerUpHandler::OnPointerUp);
    data.eligibleForClick = false;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
  }
  // Read again because the handlers called above may have destroyed the dragged object or changed
  // the data.
  if (GameObject* d = data.pointerDrag.get()) ExecuteEvents::Execute<IDragHandler>(d, data, &IDragHandler::OnDrag);
}

void EventSystem::EnterExit(PointerEventData& data, GameObject* over) {
  GameObject* old = data.pointerEnter.get();
  if (!over || !old) {
    // Leaving everything (or coming from nowhere): exits to all hovered.
    std::vector<Ref<GameObject>> hovered = std::move(data.hovered);
    data.hovered.clear();
    for (const Ref<GameObject>& h : hovered)
      ExecuteEvents::Execute<IPointerExitHandler>(h.get(), data, &IPointerExitHandler::OnPointerExit);
    data.pointerEnter = nullptr;
    if (!over) return;
  }
  if (data.pointerEnter.get() == over) return;
  // The deepest common ancestor of the old and the new object stays hovered.
  Transform* common = nullptr;
  if (GameObject* prev = data.pointerEnter.get()) {
    // Climbs from the new object to the first ancestor that also contains the old one. Moving
    // between siblings A and B under a panel finds the panel: A is exited and B entered, while the
    // panel hears nothing.
    for (Transform* t = over->transform(); t && !common; t = t->parent())
      if (prev->transform()->IsChildOf(t)) common = t;
    for (Transform* t = prev->transform(); t && t != common; t = t->parent()) {
      ExecuteEvents::Execute<IPointerExitHandler>(t->gameObject(), data, &IPointerExitHandler::OnPointerExit);
      std::erase_if(data.hovered, [&](const Ref<GameObject>& h) { return h.get() == t->gameObject(); });
    }
  }
  data.pointerEnter = over;
  for (Transform* t = over->transform(); t && t != common; t = t->parent()) {
    ExecuteEvents::Execute<IPointerEnterHandler>(t->gameObject(), data, &IPointerEnterHandler::OnPointerEnter);
    data.hovered.emplace_back(t->gameObject());
  }
}

}  // namespace vexora
