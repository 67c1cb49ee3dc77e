/*
 * Lets scripts queue single and repeating tasks, set the escape action, listen to drags and get an
 * audio source. Each script function is wrapped in a C++ callback and stored in TaskHelper's
 * shared state, to run in its update pass. Scripts hold a queued task by its shared cell, through
 * which they can read or cancel it.
 */
#include "utils/detail/TaskHelperBindings.h"

#include <memory>
#include <stdexcept>
#include <utility>

#include "vexora/audio/AudioSource.h"
#include "vexora/core/BindingModule.h"
#include "vexora/core/GameObject.h"
#include "vexora/core/ScriptFunctionRef.h"
#include "vexora/utils/TaskHelper.h"

namespace vexora::detail {

namespace {

using Cell = TaskHelper::Cell;

// Typed, where GetComponent("TaskHelper") gives the plain Component.
TaskHelper* HelperOf(GameObject* go) { return go->GetComponent<TaskHelper>(); }

// The host has logged the failure; throwing makes the pass stop as it
// does for a native callback that throws.
void CallOrThrow(const ScriptFunctionRef& f, const std::function<void(ScriptCall&)>& push = {}) {
  if (!f.Call(push)) throw std::runtime_error("TaskHelper: a script task failed");
}

// A number in front picks the delayed form, which returns the cell; otherwise the function is
// argument 1 and nothing is returned. NewTask(500, f) waits half a second, NewTask(f) is due at
// once.
void NewTask(ScriptCall& c) {
  const bool timed = c.TypeOf(1) == ScriptType::Integer || c.TypeOf(1) == ScriptType::Number;
  const float wait = timed ? static_cast<float>(c.Number(1)) : 0.0f;
  ScriptFunctionRef f = c.Function(timed ? 2 : 1, "TaskHelper.NewTask");
  std::function<void()> call;
  if (f) call = [f = std::move(f)] { CallOrThrow(f); };
  if (!timed) return TaskHelper::NewTask(std::move(call));
  ScriptValueOf<Cell>::Push(c, TaskHelper::NewTask(wait, std::move(call)));
}

// The script gets the cell's shared handle, which the callback finds
// through a weak one filled in once the cell exists.
Cell NewRoundTask(float gap, ScriptFunctionRef f) {
  if (!f) return TaskHelper::NewRoundTask(gap, nullptr);
  // The pointer inside is weak to avoid a ring: the cell owns its callback, and a callback owning
  // the cell would keep both alive for good.
  auto handle = std::make_shared<std::weak_ptr<TaskHelper::GameTaskCell>>();
  Cell cell = TaskHelper::NewRoundTask(gap, [f = std::move(f), handle](TaskHelper::GameTaskCell&) {
    Cell self = handle->lock();
    CallOrThrow(f, [&](ScriptCall& c) { ScriptValueOf<Cell>::Push(c, self); });
  });
  *handle = cell;
  return cell;
}

void SetEscapeAction(ScriptFunctionRef f) {
  if (!f) {
    TaskHelper::escapeAction = nullptr;
    return;
  }
  TaskHelper::escapeAction = [f = std::move(f)] { CallOrThrow(f); };
}

// The result of f.Call is not checked, so a failing listener throws nothing into the drag event.
// Without a function, 0 is returned in place of a token.
std::int64_t AddDragDelta(ScriptFunctionRef f) {
  if (!f) return 0;
  return static_cast<std::int64_t>(TaskHelper::DragDelta.Add([f = std::move(f)](Vector2 v) {
    f.Call([v](ScriptCall& c) {
      c.PushNumber(v.x);
      c.PushNumber(v.y);
    });
  }));
}
bool RemoveDragDelta(std::int64_t token) { return TaskHelper::DragDelta.Remove(static_cast<EventToken>(token)); }

void Cancel(Cell cell) { cell->Cancel(); }
bool End(Cell cell) { return cell->end; }
void SetEnd(Cell cell, bool v) { cell->end = v; }
bool RoundTask(Cell cell) { return cell->roundTask; }
// Despite the name, this is the time the task is next due, in seconds.
float LastInvokeMills(Cell cell) { return cell->lastInvokeMills; }
float InvokeGap(Cell cell) { return cell->invokeGap; }

}  // namespace

void DeclareTaskHelperBindings(BindingModule& module) {
  module.Class<TaskHelper>("TaskHelper")
      .Function<&HelperOf>("Get")
      .Function("NewTask", &NewTask)
      .Function<&NewRoundTask>("NewRoundTask")
      .Function<&SetEscapeAction>("SetEscapeAction")
      .Function<&AddDragDelta>("AddDragDelta")
      .Function<&RemoveDragDelta>("RemoveDragDelta")
      .Method<&TaskHelper::GetAudioSource>("GetAudioSource");
  // Only end has a setter; the other fields can be read but not written.
  module.Class<TaskHelper::GameTaskCell>("GameTaskCell")
      .Method("Cancel", &binding_detail::Free<&Cancel>)
      .Field("end", &binding_detail::Free<&End>, &binding_detail::Free<&SetEnd>)
      .Field("roundTask", &binding_detail::Free<&RoundTask>)
      .Field("lastInvokeMills", &binding_detail::Free<&LastInvokeMills>)
      .Field("invokeGap", &binding_detail::Free<&InvokeGap>);
}

}  // namespace vexora::detail
