#pragma once
// InfinityScrollView's field table and script bindings, called from the
// widgets' hubs.
//
//   InfinityScrollView.Get(gameObject) -> view
//   view:Setup([numberItem]), view:SetOnFill(f)     f(viewObject, index)
//   view:GetLocaltionWithSkip(i), view:GetIndexRejectSkip(p),
//   view:InternalReload(), view:FixFastReload(i) -> reassigned,
//   view:Reload(viewObject, i), view:CurrentIndex()
//   view.totalNumberItem, view.itemGenerate, view.itemSize_ (read-only);
//   view.itemGap, view.extraContentLength, view.overrideX, view.overrideY
//   UiRectExtensions.SetDefaultScale(rt), SetPivotAndAnchors(rt, x, y),
//   GetSize(rt) -> w, h, GetWidth(rt), GetHeight(rt),
//   SetLocalPosition / SetLeftBottomPosition / SetLeftTopPosition /
//   SetRightBottomPosition / SetRightTopPosition(rt, x, y),
//   SetSizeDelta(rt, w, h), SetWidth(rt, w), SetHeight(rt, h)

namespace vexora {

class BindingModule;

namespace detail {
void RegisterInfinityScrollViewComponent();
void DeclareInfinityScrollViewBindings(BindingModule& module);
}  // namespace detail

}  // namespace vexora
