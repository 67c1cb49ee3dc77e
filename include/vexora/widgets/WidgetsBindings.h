#pragma once
// The script bindings of the widgets module (module "widgets"). Call once
// before a script host opens its modules.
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

void RegisterWidgetsBindings();

}  // namespace vexora
