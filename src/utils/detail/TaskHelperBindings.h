#pragma once
// The task scheduler's part of the "utils" binding module:
//
//   TaskHelper.NewTask([waitMills,] f) -> cell (nothing without waitMills)
//   TaskHelper.NewRoundTask(gap, f) -> cell        f(cell) at each run
//   TaskHelper.SetEscapeAction(f)                 nil switches it off
//   TaskHelper.AddDragDelta(f) -> token           f(x, y) in screen pixels
//   TaskHelper.RemoveDragDelta(token) -> removed
//   TaskHelper.Get(gameObject) -> helper, helper:GetAudioSource() -> audio source
//   cell:Cancel(), cell.end, cell.roundTask, cell.lastInvokeMills, cell.invokeGap
// A script task that fails is logged by the host and ends that frame's
// pass, as a failing native task does.

namespace vexora {

class BindingModule;

namespace detail {
void DeclareTaskHelperBindings(BindingModule& module);
}  // namespace detail

}  // namespace vexora
