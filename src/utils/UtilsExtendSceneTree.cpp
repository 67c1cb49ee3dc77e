/*
 * Walks, shows, hides and refills the children of scene objects, and gives UI nodes a sorting
 * layer of their own. The visiting functions take a predicate whose false answer stops the loop
 * that called it. The list helpers all go through Fill, which reuses existing children as rows and
 * clones a template once they run out. A list is filled from index 0 upwards, because index 0 is
 * what hides the rows of the previous fill.
 */
#include "vexora/utils/UtilsExtendSceneTree.h"

#include <string>
#include <vector>

#include "vexora/core/GameObject.h"
#include "vexora/core/Logger.h"
#include "vexora/core/Ref.h"
#include "vexora/core/SceneManager.h"
#include "vexora/core/Template.h"
#include "vexora/core/Transform.h"
#include "vexora/ui/Canvas.h"
#include "vexora/ui/GraphicRaycaster.h"
#include "vexora/ui/RectTransform.h"

namespace vexora::UtilsExtend {
namespace {

// The children as they are now, held by Ref: callbacks may reparent or
// destroy them while the loop runs.
std::vector<Ref<Transform>> ChildrenNow(const Transform& parent) {
  std::vector<Ref<Transform>> out;
  out.reserve(parent.children().size());
  for (Transform* child : parent.children()) out.emplace_back(child);
  return out;
}

// Visits the deepest nodes first, and a false answer ends only the current level. With children A
// (holding a1 and a2) and B, the order is a1, a2, A, B; false at a1 skips a2, yet A and B are
// still visited.
void Walk(Transform& father, const ChildPredicate& action) {
  // The count is read again at every step, so the index stays in range when the action removes
  // children.
  for (int i = 0; i < father.childCount(); ++i) {
    Ref<Transform> child(father.GetChild(i));
    if (child->childCount() > 0) Walk(*child, action);
    if (!child) continue;  // destroyed at once by the walk below it
    if (!action(*child)) return;
  }
}

// Returns index + 1 when a row was produced and the unchanged index on failure, which is how
// ReloadViewWithCount notices it.
int Fill(Transform& content, int index, Transform* itemTemplate, const ChildAction& dosomething) {
  if (index < 0) {
    Logger::Error("ReloadViewListWithOldChild: negative index " + std::to_string(index) + " under '" +
                  content.gameObject()->name() + "'");
    return index;
  }
  Ref<Transform> templ(itemTemplate);
  // Row 0 starts a new fill. After five rows, a refill with three leaves children 3 and 4
  // inactive, not showing old content.
  if (index == 0) CloseAllChild(content, false);
  Transform* child = nullptr;
  if (index < content.childCount()) {
    child = content.GetChild(index);
    child->gameObject()->SetActive(true);
  } else {
    if (!templ) {
      Logger::Error("ReloadViewListWithOldChild: '" + content.gameObject()->name() + "' has no template child");
      return index;
    }
    child = Instantiate(*templ->gameObject(), &content, false)->transform();
  }
  if (dosomething) dosomething(*child);
  return index + 1;
}

}  // namespace

void AllChild(Transform& parent, const ChildPredicate& func) {
  if (!func) return;
  for (const Ref<Transform>& child : ChildrenNow(parent)) {
    if (!child) continue;
    if (!func(*child)) return;
  }
}

void AllChild(Transform& parent, const ChildAction& func) {
  if (!func) return;
  for (const Ref<Transform>& child : ChildrenNow(parent))
    if (child) func(*child);
}

void FindAllChild(Transform& father, const ChildPredicate& action) {
  if (!action) return;
  Walk(father, action);
}

void FindAllChild(GameObject& father, const ChildPredicate& action) { FindAllChild(*father.transform(), action); }

int CloseAllChild(Transform& partent, bool destory) {
  for (const Ref<Transform>& child : ChildrenNow(partent)) {
    if (!child) continue;
    if (destory)
      Object::Destroy(child->gameObject());
    else
      child->gameObject()->SetActive(false);
  }
  // Counted after the loop: the children still attached, not the number handled.
  return partent.childCount();
}

GameObject* GetRootObjInScene(std::string_view name) {
  for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects())
    if (root->name() == name) return root;
  return nullptr;
}

void GetAllChildInScene(const ChildPredicate& call) {
  if (!call) return;
  std::vector<Ref<GameObject>> roots;
  for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects()) roots.emplace_back(root);
  for (const Ref<GameObject>& root : roots) {
    if (!root) continue;
    bool latest = false;
    // The walk returns nothing, so the last answer is kept here to decide whether the next root is
    // visited. The root itself is not passed to the callback.
    FindAllChild(*root, [&](Transform& t) { return latest = call(t); });
    if (!latest) return;
  }
}

int ReloadViewListWithOldChild(Transform& content, int index, Transform& itemTemplate, const ChildAction& dosomething) {
  return Fill(content, index, &itemTemplate, dosomething);
}

int ReloadViewListWithOldChild(Transform& content, int index, const ChildAction& dosomething) {
  // The first child serves both as template and as row 0.
  return Fill(content, index, content.GetChild(0), dosomething);
}

int ReloadViewListWithOldChild(Transform& content, int* index, const ChildAction& dosomething) {
  // The index is a cursor owned by the caller: set it to 0, then pass the same variable for each
  // row.
  if (!index) return 0;
  *index = Fill(content, *index, content.GetChild(0), dosomething);
  return *index;
}

int ReloadViewWithCount(Transform& content, int count) {
  // Zero needs its own branch, since the loop below would never reach row 0 and the old rows would
  // stay visible.
  if (count == 0) {
    CloseAllChild(content, false);
    return count;
  }
  for (int i = 0; i < count; ++i)
    if (Fill(content, i, content.GetChild(0), {}) == i) break;  // no template: logged once
  return count;
}

RectTransform* UiRect(Transform& node) { return node.gameObject()->GetComponent<RectTransform>(); }

void OverLayer(Transform& node, int order) {
  GameObject& go = *node.gameObject();
  Canvas* canvas = go.GetComponent<Canvas>();
  // Existing components are reused, so a repeated call only changes the order.
  if (!canvas) canvas = go.AddComponent<Canvas>();
  canvas->overrideSorting = true;
  canvas->sortingOrder = order;
  if (!go.GetComponent<GraphicRaycaster>()) go.AddComponent<GraphicRaycaster>();
}

void DisableLayer(Transform& node) {
  GameObject& go = *node.gameObject();
  Object::Destroy(go.GetComponent<GraphicRaycaster>());
  Object::Destroy(go.GetComponent<Canvas>());
}

}  // namespace vexora::UtilsExtend
