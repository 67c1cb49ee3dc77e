#include "vexora/utils/TaskHelper.h"

#include <utility>

#include "vexora/audio/AudioSource.h"
#include "vexora/core/GameObject.h"
#include "vexora/core/Time.h"
#include "vexora/input/Input.h"

namespace vexora {

std::function<void()> TaskHelper::escapeAction;
Event<Vector2> TaskHelper::DragDelta;
BetterList<TaskHelper::Cell> TaskHelper::roundTaskList;
std::vector<Ref<AudioSource>> TaskHelper::sourceList;

namespace {
// The engine's vector equality tolerance (1e-5), squared.
constexpr float kMinDragSqr = 1e-10f;
}  // namespace

TaskHelper::Cell TaskHelper::NewTask(float waitMills, std::function<void()> call) {
  auto cell = std::make_shared<GameTaskCell>();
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
  auto cell = std::make_shared<GameTaskCell>();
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
  int count = roundTaskList.size;
  int i = 0;
  while (i < count) {
    GameTaskCell& cell = *roundTaskList.buffer[static_cast<std::size_t>(i)];
    if (cell.end) {
      roundTaskList.RemoveAt(i);
      --count;
    } else if (cell.lastInvokeMills <= now) {
      if (cell.roundTask) {
        cell.lastInvokeMills = now + cell.invokeGap;
        ++i;
        // Held for the call: the callback may drop the queue (a reset).
        Cell keep = roundTaskList.buffer[static_cast<std::size_t>(i - 1)];
        if (keep->call) keep->call(*keep);
      } else {
        Cell keep = std::move(roundTaskList.buffer[static_cast<std::size_t>(i)]);
        roundTaskList.RemoveAt(i);
        --count;
        if (keep->call) keep->call(*keep);
      }
    } else {
      ++i;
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
  roundTaskList.Release();
  sourceList.clear();
  escapeAction = nullptr;
  DragDelta.Clear();
}

int TaskHelper::queuedCount() { return roundTaskList.size; }

}  // namespace vexora
