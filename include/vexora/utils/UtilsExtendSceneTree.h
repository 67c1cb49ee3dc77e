#pragma once
// UtilsExtend, scene-tree theme: walking and clearing an object's
// children, refilling a list view by reusing its children before cloning a
// template, drawing a subtree in a layer of its own, and the interface
// rectangle of a node. Main thread only.

#include <concepts>
#include <functional>
#include <string_view>
#include <type_traits>
#include <utility>

namespace vexora {
class GameObject;
class RectTransform;
class Transform;
}  // namespace vexora

namespace vexora::UtilsExtend {

using ChildPredicate = std::function<bool(Transform&)>;
using ChildAction = std::function<void(Transform&)>;

// Calls func on each direct child in sibling order, stopping after the
// first child for which it returns false. An empty func does nothing.
void AllChild(Transform& parent, const ChildPredicate& func);
// Calls func on every direct child.
void AllChild(Transform& parent, const ChildAction& func);
// A lambda picks the form by what it returns (bool: a predicate).
template <class F>
  requires std::invocable<F&, Transform&> && (!std::is_same_v<std::decay_t<F>, ChildPredicate>) &&
           (!std::is_same_v<std::decay_t<F>, ChildAction>)
void AllChild(Transform& parent, F&& func) {
  if constexpr (std::is_same_v<std::invoke_result_t<F&, Transform&>, bool>)
    AllChild(parent, ChildPredicate(std::forward<F>(func)));
  else
    AllChild(parent, ChildAction(std::forward<F>(func)));
}

// Depth first over every descendant, children before their parent. At each
// level: for index 0 while below the current child count, walk the child's
// own children first, then call action on the child; a false answer ends
// the loop of that level only (the walk goes on with the parent's next
// sibling). An empty action does nothing.
void FindAllChild(Transform& father, const ChildPredicate& action);
void FindAllChild(GameObject& father, const ChildPredicate& action);

// Destroys (at the end of the frame) or deactivates every direct child,
// then returns the child count, which still counts children being destroyed.
int CloseAllChild(Transform& partent, bool destory = false);

// The first root object of the active scene with exactly this name, or nullptr.
GameObject* GetRootObjInScene(std::string_view name);
// FindAllChild over each root object of the active scene in turn; the walk
// ends after a root whose last answer from call was false, or whose walk
// never called it (a root without children).
void GetAllChildInScene(const ChildPredicate& call);

// Fills a list view one index at a time (scripts call it for 0, 1, 2 ...),
// returning index + 1: index 0 first deactivates every child of content;
// a child already at the index is activated and reused, otherwise the
// template is cloned as content's last child with the template's local
// placement; dosomething is then called with that child.
// A negative index is refused (logged, index returned).
int ReloadViewListWithOldChild(Transform& content, int index, Transform& itemTemplate,
                               const ChildAction& dosomething = {});
// The same with content's first child as the template, read before index 0
// hides it. Content without children is an error: logged, index returned
// and nothing filled.
int ReloadViewListWithOldChild(Transform& content, int index, const ChildAction& dosomething = {});
// As above, storing the next index back into *index.
int ReloadViewListWithOldChild(Transform& content, int* index, const ChildAction& dosomething = {});
// Shows the first `count` items (0 .. count - 1, the first child as
// template); a count of 0 deactivates every child, a negative one changes
// nothing. Returns count.
int ReloadViewWithCount(Transform& content, int count);

// The node's interface rectangle, or nullptr.
RectTransform* UiRect(Transform& node);

// Gives the node's subtree its own drawing layer: a canvas with override
// sorting at `order`, and a graphic ray-caster so that it still takes
// pointer events. Existing ones on the node are reused.
void OverLayer(Transform& node, int order);
// Destroys the node's graphic ray-caster, then its canvas.
void DisableLayer(Transform& node);

}  // namespace vexora::UtilsExtend
