/*
 * Keeps started coroutines in start order and resumes each one when its wait is over. Start runs a
 * routine to its first wait, Tick tests the waits of the leaves and runs those that are due, and
 * Sweep frees the tasks marked dead. Stopping only marks a task, so a frame is not destroyed while
 * its own code is on the stack. A non-zero iterating_ holds Sweep off while tasks are walked, run
 * or freed.
 */
#include "core/detail/RoutineScheduler.h"

#include <algorithm>
#include <exception>
#include <string>

#include "vexora/core/Logger.h"

namespace vexora::detail {
namespace {

void LogRoutineException(std::exception_ptr ex) {
  try {
    std::rethrow_exception(ex);
  } catch (const std::exception& e) {
    Logger::Error(std::string("Exception in routine: ") + e.what());
  } catch (...) {
    Logger::Error("Exception in routine: unknown exception");
  }
}

}  // namespace

RoutineScheduler::~RoutineScheduler() { Clear(); }

std::uint64_t RoutineScheduler::Start(Behaviour* owner, Routine routine) {
  if (!routine.valid() || routine.done()) return 0;
  auto task = std::make_unique<RoutineTask>();
  task->id = ++last_id_;
  task->owner = owner;
  task->root = std::move(routine);
  task->Bind();
  RoutineTask& t = *task;
  tasks_.push_back(std::move(task));
  ++iterating_;  // keep `t` in place while its first run may start others
  Run(t);
  --iterating_;
  // The id is read before Sweep, which may free the task behind `t`.
  std::uint64_t id = t.dead ? 0 : t.id;
  Sweep();
  return id;
}

void RoutineScheduler::Run(RoutineTask& task) {
  task.running = true;
  task.leaf.promise().wait = {};
  task.leaf.resume();
  task.running = false;
  // An exception is reported through the root's promise and ends this task only; it does not leave
  // Run.
  if (task.finished) {
    if (auto ex = task.rootHandle().promise().exception) LogRoutineException(ex);
    task.dead = true;
  }
  if (task.stop_requested) task.dead = true;
}

// Marks the task without freeing it. Clearing the owner keeps later Stop and StopAll calls for
// that component from matching it again.
void RoutineScheduler::Kill(RoutineTask& task) {
  if (task.running) {
    task.stop_requested = true;
  } else {
    task.dead = true;
  }
  task.owner = nullptr;
}

void RoutineScheduler::Stop(Behaviour* owner, std::uint64_t id) {
  for (auto& t : tasks_)
    if (t->id == id && t->owner == owner && !t->dead) Kill(*t);
  Sweep();
}

void RoutineScheduler::StopAll(Behaviour* owner) {
  for (auto& t : tasks_)
    if (t->owner == owner && !t->dead) Kill(*t);
  Sweep();
}

void RoutineScheduler::StopAllOf(const std::unordered_set<const Behaviour*>& owners) {
  if (owners.empty()) return;
  for (auto& t : tasks_)
    if (!t->dead && owners.contains(t->owner)) Kill(*t);
  Sweep();
}

void RoutineScheduler::Tick(std::int64_t frame, double scaled_time, double real_time) {
  ++iterating_;
  // Routines started during the pass are appended beyond `count` and wait for the next Tick.
  // Indices stay valid because Sweep cannot erase meanwhile, and `t` survives growth of the vector
  // because each task has its own allocation.
  const std::size_t count = tasks_.size();
  for (std::size_t i = 0; i < count; ++i) {
    RoutineTask& t = *tasks_[i];
    if (t.dead || t.running || t.stop_requested) continue;
    const WaitState& w = t.leaf.promise().wait;
    bool ready = false;
    try {
      switch (w.kind) {
        case WaitKind::None: ready = true; break;
        case WaitKind::Frame: ready = frame > w.frame; break;
        // A wait with frame 10 and until 2.5 is not due in frame 10, even at time 3; frame 11 is
        // the earliest.
        case WaitKind::ScaledTime: ready = frame > w.frame && scaled_time >= w.until; break;
        case WaitKind::RealTime: ready = frame > w.frame && real_time >= w.until; break;
        // The frame test comes first, so the predicate is not called in the frame of the wait
        // itself. If it throws, the routine ends.
        case WaitKind::Until: ready = frame > w.frame && w.predicate(); break;
        case WaitKind::While: ready = frame > w.frame && !w.predicate(); break;
      }
    } catch (...) {
      LogRoutineException(std::current_exception());
      t.dead = true;
      continue;
    }
    if (ready) Run(t);
  }
  --iterating_;
  Sweep();
}

void RoutineScheduler::Sweep() {
  if (iterating_ > 0) return;
  // Destroying a frame may run destructors that stop other routines, which
  // only marks them: loop until nothing is marked.
  while (std::any_of(tasks_.begin(), tasks_.end(), [](const auto& t) { return t->dead; })) {
    std::vector<std::unique_ptr<RoutineTask>> dead;
    auto keep = std::stable_partition(tasks_.begin(), tasks_.end(), [](const auto& t) { return !t->dead; });
    std::move(keep, tasks_.end(), std::back_inserter(dead));
    tasks_.erase(keep, tasks_.end());
    // The dead tasks have already left tasks_; raising the counter makes a Sweep called from their
    // destructors return at once.
    ++iterating_;
    dead.clear();
    --iterating_;
  }
}

void RoutineScheduler::Clear() {
  // A task whose code is running is only flagged here and goes after it suspends.
  for (auto& t : tasks_) Kill(*t);
  Sweep();
}

}  // namespace vexora::detail
