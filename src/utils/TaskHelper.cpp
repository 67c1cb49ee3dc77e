#include "vexora/utils/TaskHelper.h"

#include "utils/detail/CellAllocator.h"

#include <utility>

#include "vexora/audio/AudioSource.h"
#include "vexora/core/Check.h"
#include "vexora/core/GameObject.h"
#include "vexora/core/Time.h"
#include "vexora/input/Input.h"

namespace vexora {

std::function<void()> TaskHelper::escapeAction;
Event<Vector2> TaskHelper::DragDelta;
BetterList<TaskHelper::Cell> TaskHelper::roundTaskList;
std::vector<Ref<AudioSource>> TaskHelper::sourceList;
bool TaskHelper::passing = false;

namespace {
// The engine's vector equality tolerance (1e-5), squared.
constexpr float kMinDragSqr = 1e-10f;

// From an arena, so that the queued cells lie side by side for the pass.
TaskHelper::Cell NewCell() {
  return std::allocate_shared<TaskHelper::GameTaskCell>(detail::CellAllocator<TaskHelper::GameTaskCell>());
}
}  // namespace

TaskHelper::Cell TaskHelper::NewTask(float waitMills, std::function<void()> call) {
  auto cell = NewCell();
  if (call) {
    cell->call = [call = std::move(call)](GameTaskCell&) { call(); };
  }
  cell->lastInvokeMills = Time::realtimeSinceStartup() + waitMills / 1000.0f;
  roundTaskList.Add(cell);
  return cell;
}

void TaskHelper::NewTask(std::function<void()> call) { NewTask(0, std::move(call)); }

TaskHelper::Cell TaskHelper::NewRoundTask(float gap, std::function<void(GameTaskCell&)> call) {
  const float interval = gap / 1000.0f;
  auto cell = NewCell();
  cell->call = std::move(call);
  cell->lastInvokeMills = Time::realtimeSinceStartup() + interval;
  cell->invokeGap = interval;
  cell->roundTask = true;
  roundTaskList.Add(cell);
  return cell;
}

void TaskHelper::Update() {
  RunTasks();
  RunEscape();
  RunDrag();
}

void TaskHelper::RunTasks() {
  if (roundTaskList.size <= 0) return;
  const float now = Time::realtimeSinceStartup();
  passing = true;
  // Cleared on every way out, a throwing callback included.
  struct Done {
    ~Done() { passing = false; }
  } done;
  int count = roundTaskList.size;
  int i = 0;
  while (i < count) {
    // Most cells are neither cancelled nor due: skip them in a tight loop
    // (no calls in it, so the buffer stays in a register).
    const Cell* slots = roundTaskList.buffer.data();
    while (i < count && !slots[i]->end && slots[i]->lastInvokeMills > now) ++i;
    if (i >= count) break;
    GameTaskCell& cell = *slots[i];
    if (cell.end) {
      roundTaskList.RemoveAt(i);
      --count;
    } else if (cell.roundTask) {
      cell.lastInvokeMills = now + cell.invokeGap;
      ++i;
      // The slot keeps the cell alive through its call: a callback may
      // move the slots (queue or cancel) but not free them (no reset).
      if (cell.call) cell.call(cell);
    } else {
      Cell keep = std::move(roundTaskList.buffer[static_cast<std::size_t>(i)]);
      roundTaskList.RemoveAt(i);
      --count;
      if (keep->call) keep->call(*keep);
    }
  }
}

void TaskHelper::RunEscape() {
  if (escapeAction && Input::GetKey(KeyCode::Escape)) escapeAction();
}

void TaskHelper::RunDrag() {
  if (DragDelta.empty() || Input::touchCount() <= 0) return;
  const Vector2 delta = Input::GetTouch(0).deltaPosition;
  if (delta.sqrMagnitude() >= kMinDragSqr) DragDelta.Invoke(delta);
}

AudioSource* TaskHelper::GetAudioSource() {
  AudioSource* source = nullptr;
  for (const Ref<AudioSource>& pooled : sourceList) {
    // A source destroyed with its object (a scene load) is skipped.
    AudioSource* s = pooled.get();
    if (s && !s->isPlaying()) {
      source = s;
      break;
    }
  }
  if (!source) {
    source = gameObject()->AddComponent<AudioSource>();
    sourceList.emplace_back(source);
  }
  source->SetPlayOnAwake(false);
  source->SetLoop(false);
  return source;
}

void TaskHelper::ResetClassState() {
  VEXORA_CHECK(!passing, "TaskHelper::ResetClassState from inside a task");
  roundTaskList.Release();
  sourceList.clear();
  escapeAction = nullptr;
  DragDelta.Clear();
}

int TaskHelper::queuedCount() { return roundTaskList.size; }

}  // namespace vexora
