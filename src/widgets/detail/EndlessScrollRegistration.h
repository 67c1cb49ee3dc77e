#pragma once
// EndlessScroll's field table and script bindings, called from the
// widgets' hubs.
//
//   EndlessScroll.Get(gameObject or component) -> the list, or nil
//   EndlessScroll.Vertical/Horizontal, .Top/.Bottom/.Left/.Right (integers)
//   list.OnHeight = fn(index) -> height, list.OnWidth = fn(index) -> width
//   list.OnFill = fn(index, view), list.OnPull = fn(direction)
//     (write-only; nil removes)
//   list:InitData(count), list:ApplyDataTo(count, newCount, direction),
//   list:Recycle(index), list:MoveDataTo(index, size), list:RecycleAll(),
//   list:UpdateVisible(), list:RefreshViews(), list:Clear(),
//   list:MoveToSide(direction), list:AssignDefaultFont()
//   list.count (read-only), list.Template (a GameObject), list.Type,
//   the paddings, ItemSpacing, the label texts, IsPull*, PullValue,
//   LabelOffset and LabelsFont

namespace vexora {

class BindingModule;

namespace detail {
void DeclareEndlessScrollComponents();
void DeclareEndlessScrollBindings(BindingModule& module);
}  // namespace detail

}  // namespace vexora
