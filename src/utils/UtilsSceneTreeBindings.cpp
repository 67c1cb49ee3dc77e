// UtilsExtend's scene-tree helpers for the scripts (module "utils").
// Predicates stop a walk by returning false; returning nothing goes on.
//
//   AllChild(parent, fn(child)), FindAllChild(father, fn(child))
//   CloseAllChild(parent [, destroy]) -> child count
//   GetRootObjInScene(name) -> GameObject or nil
//   GetAllChildInScene(fn(child))
//   ReloadViewListWithOldChild(content, index [, template] [, fn(child)]) -> next index
//   ReloadViewWithCount(content, count) -> count
//   UiRect(node) -> RectTransform or nil
//   OverLayer(node, order), DisableLayer(node)

#include <utility>

#include "utils/detail/ScriptArgs.h"
#include "vexora/core/GameObject.h"
#include "vexora/core/Transform.h"
#include "vexora/ui/RectTransform.h"
#include "vexora/utils/UtilsExtendSceneTree.h"

namespace vexora::detail {
namespace {

// Wraps the script function at `index` for a tree walk to call on a child. If Function yields no
// usable reference, the UtilsExtend helper receives an empty predicate instead.
UtilsExtend::ChildPredicate PredicateAt(ScriptCall& c, int index, const char* where) {
  ScriptFunctionRef f = c.Function(index, where);
  if (!f) return {};
  // The closure owns the function reference by move, so the reference lives as long as the
  // predicate does. Answer turns the script's reply into go on or stop.
  return [f = std::move(f)](Transform& child) {
    return Answer(f, [&child](ScriptCall& args) { args.PushObject(&child); });
  };
}

// Wrapped like PredicateAt but run through Call, so whatever the script returns is dropped and
// cannot steer the caller.
UtilsExtend::ChildAction ChildActionAt(ScriptCall& c, int index, const char* where) {
  ScriptFunctionRef f = c.Function(index, where);
  if (!f) return {};
  return [f = std::move(f)](Transform& child) { f.Call([&child](ScriptCall& args) { args.PushObject(&child); }); };
}

void AllChild(ScriptCall& c) {
  // TransformAt takes a GameObject or a component on one, so scripts may pass either as the
  // parent.
  Transform& parent = TransformAt(c, 1);
  UtilsExtend::AllChild(parent, PredicateAt(c, 2, "UtilsExtend.AllChild"));
}
void FindAllChild(ScriptCall& c) {
  Transform& father = TransformAt(c, 1);
  UtilsExtend::FindAllChild(father, PredicateAt(c, 2, "UtilsExtend.FindAllChild"));
}
void CloseAllChild(ScriptCall& c) {
  Transform& parent = TransformAt(c, 1);
  // A nil second argument means false; IsNil is tested first so that Boolean is not asked about a
  // missing value.
  c.PushInteger(UtilsExtend::CloseAllChild(parent, !c.IsNil(2) && c.Boolean(2)));
}
void GetRootObjInScene(ScriptCall& c) { c.PushObject(UtilsExtend::GetRootObjInScene(c.Text(1))); }
void GetAllChildInScene(ScriptCall& c) {
  UtilsExtend::GetAllChildInScene(PredicateAt(c, 1, "UtilsExtend.GetAllChildInScene"));
}
void ReloadViewListWithOldChild(ScriptCall& c) {
  Transform& content = TransformAt(c, 1);
  const std::int32_t index = c.Int32(2);
  // The type of argument 3 picks the overload. (content, 0, item, fn) has an object there, so the
  // function is read at 4; (content, 0, fn) has none, so it is read at 3. A nil in third place
  // also takes the second form, and argument 4 is then not looked at.
  if (c.TypeOf(3) == ScriptType::Object) {
    Transform& itemTemplate = TransformAt(c, 3);
    c.PushInteger(UtilsExtend::ReloadViewListWithOldChild(content, index, itemTemplate,
                                                          ChildActionAt(c, 4, "UtilsExtend.ReloadViewListWithOldChild")));
  } else {
    c.PushInteger(UtilsExtend::ReloadViewListWithOldChild(content, index,
                                                          ChildActionAt(c, 3, "UtilsExtend.ReloadViewListWithOldChild")));
  }
}
void ReloadViewWithCount(ScriptCall& c) {
  // Resolved in its own statement so that a wrong node is reported before the count is read; C++
  // leaves the order of arguments within one call unspecified.
  Transform& content = TransformAt(c, 1);
  c.PushInteger(UtilsExtend::ReloadViewWithCount(content, c.Int32(2)));
}
void UiRect(ScriptCall& c) { c.PushObject(UtilsExtend::UiRect(TransformAt(c, 1))); }
void OverLayer(ScriptCall& c) {
  Transform& node = TransformAt(c, 1);
  UtilsExtend::OverLayer(node, c.Int32(2));
}
void DisableLayer(ScriptCall& c) { UtilsExtend::DisableLayer(TransformAt(c, 1)); }

}  // namespace

void DeclareUtilsSceneTreeBindings(BindingModule& module) {
  // The sequence, skeleton and tween bindings open the same class name, so function names should
  // stay distinct across all of them.
  module.Class("UtilsExtend")
      .Function("AllChild", &AllChild)
      .Function("FindAllChild", &FindAllChild)
      .Function("CloseAllChild", &CloseAllChild)
      .Function("GetRootObjInScene", &GetRootObjInScene)
      .Function("GetAllChildInScene", &GetAllChildInScene)
      .Function("ReloadViewListWithOldChild", &ReloadViewListWithOldChild)
      .Function("ReloadViewWithCount", &ReloadViewWithCount)
      .Function("UiRect", &UiRect)
      .Function("OverLayer", &OverLayer)
      .Function("DisableLayer", &DisableLayer);
}

}  // namespace vexora::detail
