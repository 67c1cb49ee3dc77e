// UtilsExtend's pointer events for the scripts (module "utils"). Event
// types are the EventTriggerType numbers (as scenes store them) or names
// ("PointerDown", "PointerClick", ...); handlers get one table
// {pointerId=, position={x=, y=}, delta={x=, y=}, pressPosition={x=, y=}, clickCount=}.
//
//   OnEvent(obj, type, handler)
//   EventCancel(obj, type) -> obj;  EventCancel(obj [, destroy]) -> obj
//   ListenDoubleClick(obj, action [, clickGap])
//   GetClickObj() -> GameObject or nil

#include <array>
#include <optional>
#include <string_view>
#include <utility>

#include "utils/detail/ScriptArgs.h"
#include "vexora/core/GameObject.h"
#include "vexora/ui/PointerEventData.h"
#include "vexora/utils/UtilsExtendEvents.h"

namespace vexora::detail {
namespace {

// The table serves both lookups in TypeAt, so a type without a row here can be named by scripts
// neither by text nor by number.
constexpr std::array<std::pair<std::string_view, EventTriggerType>, 11> kTypes{{
    {"PointerEnter", EventTriggerType::PointerEnter},
    {"PointerExit", EventTriggerType::PointerExit},
    {"PointerDown", EventTriggerType::PointerDown},
    {"PointerUp", EventTriggerType::PointerUp},
    {"PointerClick", EventTriggerType::PointerClick},
    {"Drag", EventTriggerType::Drag},
    {"Drop", EventTriggerType::Drop},
    {"Scroll", EventTriggerType::Scroll},
    {"InitializePotentialDrag", EventTriggerType::InitializePotentialDrag},
    {"BeginDrag", EventTriggerType::BeginDrag},
    {"EndDrag", EventTriggerType::EndDrag},
}};

// Resolves the event argument by a linear search of kTypes. Names must match exactly, including
// case, so "pointerdown" fails.
EventTriggerType TypeAt(ScriptCall& c, int index) {
  if (c.TypeOf(index) == ScriptType::Text) {
    for (const auto& [name, type] : kTypes)
      if (name == c.Text(index)) return type;
  } else if (c.TypeOf(index) == ScriptType::Integer) {
    // The number is compared with the rows and not cast straight to the enum, so a value without a
    // row is refused.
    const std::int64_t n = c.Integer(index);
    for (const auto& entry : kTypes)
      if (static_cast<std::int64_t>(entry.second) == n) return entry.second;
  }
  c.Fail(index, "event type (a number or name such as \"PointerDown\")");
  return EventTriggerType::PointerClick;  // not reached: Fail raises
}

// Builds a fresh table for each raised event, so a script that changes its fields does not alter
// the engine's event data.
ScriptDatum EventDatum(const PointerEventData& e) {
  ScriptDatum t;
  t.type = ScriptType::Table;
  ScriptDatum id;
  id.type = ScriptType::Integer;
  // Both number fields are filled so that the datum holds the same value whether it is read as an
  // integer or as a float.
  id.integer = e.pointerId;
  id.number = e.pointerId;
  t.AddField("pointerId", id);
  t.AddField("position", VectorDatum(e.position));
  t.AddField("delta", VectorDatum(e.delta));
  t.AddField("pressPosition", VectorDatum(e.pressPosition));
  // Copying id carries the Integer type over; both number fields must then be replaced, or the
  // pointer id would show through.
  ScriptDatum clicks = id;
  clicks.integer = e.clickCount;
  clicks.number = e.clickCount;
  t.AddField("clickCount", clicks);
  return t;
}

void OnEvent(ScriptCall& c) {
  GameObject& go = GameObjectAt(c, 1);
  const EventTriggerType type = TypeAt(c, 2);
  if (c.IsNil(3)) c.Fail(3, "function");
  ScriptFunctionRef f = c.Function(3, "UtilsExtend.OnEvent handler");
  // The lambda keeps its own copy of f because events arrive after this binding has returned.
  UtilsExtend::OnEvent(go, type, [f](PointerEventData& e) {
    const ScriptDatum data = EventDatum(e);
    f.Call([&](ScriptCall& args) { args.PushDatum(data); });
  });
}

// The type of the second argument picks the overload: a number or name cancels one event, anything
// else is read as the destroy flag. A missing flag counts as false, which empties the list but
// keeps the component.
void EventCancel(ScriptCall& c) {
  GameObject& go = GameObjectAt(c, 1);
  const ScriptType second = c.TypeOf(2);
  if (second == ScriptType::Integer || second == ScriptType::Text)
    UtilsExtend::EventCancel(go, TypeAt(c, 2));
  else
    UtilsExtend::EventCancel(go, !c.IsNil(2) && c.Boolean(2));
  // Hands back the caller's own first argument so that script calls can be chained.
  c.PushObject(c.ObjectAt(1));
}

void ListenDoubleClick(ScriptCall& c) {
  GameObject& go = GameObjectAt(c, 1);
  if (c.IsNil(2)) c.Fail(2, "function");
  // A missing gap becomes 0.1, which ListenDoubleClick doubles to a window of 0.2 seconds.
  UtilsExtend::ListenDoubleClick(go, ActionAt(c, 2, "UtilsExtend.ListenDoubleClick action"),
                                 c.IsNil(3) ? 0.1f : static_cast<float>(c.Number(3)));
}

void GetClickObj(ScriptCall& c) { c.PushObject(UtilsExtend::GetClickObj()); }

}  // namespace

void DeclareUtilsEventBindings(BindingModule& module) {
  module.Class("UtilsExtend")
      .Function("OnEvent", &OnEvent)
      .Function("EventCancel", &EventCancel)
      .Function("ListenDoubleClick", &ListenDoubleClick)
      .Function("GetClickObj", &GetClickObj);
}

}  // namespace vexora::detail
