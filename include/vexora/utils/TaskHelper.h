#pragma once
// The scripts' per-frame hub: delayed one-shot tasks and repeating tasks,
// the escape key offered to one callback, the first touch's movement
// forwarded to the DragDelta subscribers, and a pool of audio sources for
// one-off sounds.
//
// The queue, escapeAction, DragDelta and the pool are class-wide; an
// instance only supplies the per-frame pass (Update) and the object that
// carries the pooled sources. Every live instance runs the full pass, so
// two live instances fire escape and drag twice per frame. Nothing is
// cleared on scene loads; ResetClassState() is for a process that starts
// a new engine (tests, tools).
//
// Time is Time::realtimeSinceStartup() (unscaled seconds, 32-bit float),
// read once per pass. Callers pass milliseconds, divided by 1000 when the
// task is queued.
//
// The pass, over the tasks that were queued before it began:
//   cancelled (end)        removed, not called
//   due, repeating         next due := now + invokeGap, then called
//   due, one-shot          removed, then called
// Tasks queued by callbacks are first looked at in the next frame's pass.
// A callback that throws ends the pass there (the engine logs it); the
// escape and drag steps of that frame are skipped too. Since a due task is
// removed or rescheduled before its call, nothing runs twice for it.
//
// Main thread only; no locks.

#include <functional>
#include <memory>
#include <vector>

#include "vexora/collections/BetterList.h"
#include "vexora/core/Behaviour.h"
#include "vexora/core/Event.h"
#include "vexora/core/Ref.h"
#include "vexora/core/Vector2.h"

namespace vexora {

class AudioSource;

class TaskHelper : public Behaviour {
 public:
  // One queued task, shared between the queue and the caller (its handle).
  class GameTaskCell {
   public:
    std::function<void(GameTaskCell&)> call;
    // When the task is next due, in seconds on the real-time clock (the
    // name says milliseconds; the value is seconds).
    float lastInvokeMills = 0;
    // Repeat interval in seconds; 0 for one-shot tasks.
    float invokeGap = 0;
    bool end = false;
    bool roundTask = false;

    // Only marks the cell: the pass drops it at its next visit, uncalled.
    void Cancel() { end = true; }
  };
  using Cell = std::shared_ptr<GameTaskCell>;

  // Movement of the first touch since the previous frame, screen pixels.
  using DragScreen = std::function<void(Vector2 v)>;

  // Called in every frame in which the escape key is held; empty: off.
  static std::function<void()> escapeAction;
  // Subscribe and unsubscribe only. Without a subscriber, touches are not read.
  static Event<Vector2> DragDelta;

  // One-shot: due now + waitMills / 1000 (a negative wait is due at once).
  static Cell NewTask(float waitMills, std::function<void()> call);
  static void NewTask(std::function<void()> call);
  // Repeating every gap / 1000 seconds; the first run one interval after
  // queuing. The callback gets its cell, so it can Cancel() itself.
  static Cell NewRoundTask(float gap, std::function<void(GameTaskCell&)> call);

  // A pooled source that is not playing, or a new one on this object when
  // all are busy; play-on-awake and looping off either way.
  AudioSource* GetAudioSource();

  void Update() override;

  // Drops the queue, the escape action, the drag subscribers and the pool.
  // Not from inside a task (checked): the pass is walking the queue.
  static void ResetClassState();
  // Queued cells, in queue order (what the pass will visit).
  static int queuedCount();

 private:
  static void RunTasks();
  static void RunEscape();
  static void RunDrag();

  static BetterList<Cell> roundTaskList;
  static bool passing;
  static std::vector<Ref<AudioSource>> sourceList;
};

}  // namespace vexora
