/*
 * Links coroutines to the task that runs them. Awaiting a wait type stores its condition in the
 * promise and suspends. Awaiting a child routine makes the child the task's leaf and jumps
 * straight into it; when the child ends, FinalAwaiter makes the parent the leaf again and resumes
 * it. A routine without a parent marks the task finished instead.
 */
#include "vexora/core/Routine.h"

#include "core/detail/RoutineTask.h"

namespace vexora {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
  promise_type& p = h.promise();
  if (p.parent) {
    // The parent resumes at once: in the same frame in which this one ended.
    p.task->leaf = p.parent;
    return p.parent;
  }
  p.task->finished = true;
  // Resuming the no-op coroutine hands control back to whoever resumed this one.
  return std::noop_coroutine();
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
  wait = {detail::WaitKind::Frame, detail::RoutineFrame(), 0, {}};
  return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
  wait = {detail::WaitKind::ScaledTime, detail::RoutineFrame(), detail::RoutineScaledTime() + w.seconds, {}};
  return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
  wait = {detail::WaitKind::RealTime, detail::RoutineFrame(), detail::RoutineRealTime() + w.seconds, {}};
  return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
  wait = {detail::WaitKind::Until, detail::RoutineFrame(), 0, std::move(w.predicate)};
  return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitWhile w) {
  wait = {detail::WaitKind::While, detail::RoutineFrame(), 0, std::move(w.predicate)};
  return {};
}

std::coroutine_handle<> Routine::promise_type::NestedAwaiter::await_suspend(Handle parent) noexcept {
  promise_type& cp = child.handle_.promise();
  cp.parent = parent;
  // The child shares the parent's task, which its own nested routines and FinalAwaiter rely on.
  cp.task = parent.promise().task;
  cp.task->leaf = child.handle_;
  return child.handle_;
}

void Routine::promise_type::NestedAwaiter::await_resume() {
  // An exception kept by the child surfaces in the parent, at its co_await.
  if (child.handle_ && child.handle_.promise().exception)
    std::rethrow_exception(child.handle_.promise().exception);
}

}  // namespace vexora
