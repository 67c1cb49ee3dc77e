/*
 * Shows one chosen option in a caption and, when clicked, opens a list built on the spot from a
 * template object. Show creates two raised objects, a screen-wide blocker and a copy of the
 * template, and fills the copy with one item per option. Outside multi-select, a change of an
 * item's toggle sets the value and closes the list through OnSelectItem; a click on the blocker
 * only closes it. Hide destroys both objects, so the next opening starts from the template again.
 */
#include "vexora/ui/Dropdown.h"

#include <algorithm>

#include "vexora/core/GameObject.h"
#include "vexora/core/Logger.h"
#include "vexora/core/Template.h"
#include "vexora/ui/Button.h"
#include "vexora/ui/Canvas.h"
#include "vexora/ui/ExecuteEvents.h"
#include "vexora/ui/GraphicRaycaster.h"
#include "vexora/ui/Image.h"
#include "vexora/ui/PointerEventData.h"
#include "vexora/ui/RectTransform.h"
#include "vexora/ui/Text.h"
#include "vexora/ui/Toggle.h"

namespace vexora {
namespace {

// Above everything else the scene draws.
constexpr int kListSorting = 30000;

// A canvas that draws `go` above the rest, and takes its hits.
void RaiseAbove(GameObject& go, int order) {
  Canvas* c = go.GetComponent<Canvas>();
  if (!c) c = go.AddComponent<Canvas>();
  c->overrideSorting = true;
  c->sortingOrder = order;
  if (!go.GetComponent<GraphicRaycaster>()) go.AddComponent<GraphicRaycaster>();
}

}  // namespace

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (const std::string& t : texts) options.push_back({t, nullptr});
  RefreshShownValue();
}

void Dropdown::ClearOptions() {
  options.clear();
  value_ = 0;
  RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
  const bool has = value_ >= 0 && value_ < static_cast<int>(options.size());
  if (Text* t = captionText.get()) t->SetText(has ? options[static_cast<std::size_t>(value_)].text : std::string());
  if (Image* i = captionImage.get()) {
    Sprite* s = has ? options[static_cast<std::size_t>(value_)].image.get() : nullptr;
    i->SetSprite(s);
    // An Image without a sprite draws a flat rectangle, so it is switched off here and not just
    // emptied.
    i->SetEnabled(s != nullptr);
  }
}

void Dropdown::Set(int v, bool notify) {
  // With no options last is 0, not -1, which keeps the bounds of the clamp in order and settles
  // the value at 0.
  const int last = std::max(0, static_cast<int>(options.size()) - 1);
  v = std::clamp(v, 0, last);
  if (v == value_) return;
  value_ = v;
  RefreshShownValue();
  if (notify) onValueChanged.InvokeEach(detail::LogHandlerFailure, value_);
}

void Dropdown::Start() {
  if (RectTransform* t = templateRect.get()) t->gameObject()->SetActive(false);
  RefreshShownValue();
}

void Dropdown::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
  Show();
}

void Dropdown::Show() {
  if (IsExpanded() || !IsInteractable()) return;
  RectTransform* tmpl = templateRect.get();
  if (!tmpl) {
    Logger::Error("Dropdown '" + gameObject()->name() + "' has no template");
    return;
  }
  Canvas* root = nullptr;
  if (Canvas* c = gameObject()->GetComponentInParent<Canvas>()) root = c->rootCanvas();
  if (!root) {
    Logger::Error("Dropdown '" + gameObject()->name() + "' is not under a canvas");
    return;
  }

  // The blocker: a clear full-screen image under the list that closes it.
  GameObject* blocker = GameObject::Create("Blocker", root->transform());
  auto* brt = blocker->AddComponent<RectTransform>();
  brt->SetAnchorMin(Vector2(0, 0));
  brt->SetAnchorMax(Vector2(1, 1));
  brt->SetSizeDelta(Vector2(0, 0));
  brt->SetAnchoredPosition(Vector2(0, 0));
  // One below the list (29999 against 30000), so the items stay on top and a click beside them
  // lands on the blocker.
  RaiseAbove(*blocker, kListSorting - 1);
  blocker->AddComponent<Image>()->SetColor(Color::clear);
  // The listeners run long after this call returns, so they hold a Ref and test it instead of
  // capturing this.
  Ref<Dropdown> self(this);
  blocker->AddComponent<Button>()->onClick().AddListener([self] {
    if (Dropdown* d = self.get()) d->Hide();
  });
  blocker_ = blocker;

  // The list: a copy of the template beside it, shown above the blocker.
  GameObject* list = Instantiate(*tmpl->gameObject(), tmpl->parent(), false);
  list->SetName("Dropdown List");
  list->SetActive(true);
  RaiseAbove(*list, kListSorting);
  list_ = list;

  std::vector<Toggle*> found = list->GetComponentsInChildren<Toggle>(true);
  if (found.empty()) {
    Logger::Error("Dropdown '" + gameObject()->name() + "': the template has no item toggle");
    return;
  }
  Toggle* item = found.front();
  auto* item_rt = dynamic_cast<RectTransform*>(item->transform());
  Transform* holder = item->transform()->parent();
  const float height = item_rt ? item_rt->rect().height : 0;
  const Vector2 first = item_rt ? item_rt->anchoredPosition() : Vector2::zero;
  // From here the item is only a pattern: it is hidden, and each copy is switched on by itself
  // below.
  item->gameObject()->SetActive(false);

  for (std::size_t i = 0; i < options.size(); ++i) {
    GameObject* copy = Instantiate(*item->gameObject(), holder, false);
    copy->SetName("Item " + std::to_string(i) + ": " + options[i].text);
    copy->SetActive(true);
    // Items are stacked downwards from the place of the pattern: with first.y -10 and height 20,
    // item 2 sits at -10 - 40 = -50.
    if (auto* rt = dynamic_cast<RectTransform*>(copy->transform()))
      rt->SetAnchoredPosition(Vector2(first.x, first.y - height * static_cast<float>(i)));
    if (Transform* label = copy->transform()->Find("Label"))
      if (Text* t = label->gameObject()->GetComponent<Text>()) t->SetText(options[i].text);
    Toggle* toggle = copy->GetComponent<Toggle>();
    toggle->SetIsOnWithoutNotify(static_cast<int>(i) == value_);
    if (multiSelect) continue;
    const int index = static_cast<int>(i);
    // The new toggle state is ignored, so a click that turns the current item off also counts as
    // choosing it and closes the list.
    toggle->onValueChanged.Add([self, index](bool) {
      if (Dropdown* d = self.get()) d->OnSelectItem(index);
    });
  }
  // The content holding the items grows to fit them.
  if (auto* content = dynamic_cast<RectTransform*>(holder); content && content != list->transform())
    content->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical,
                                       height * static_cast<float>(options.size()));
  Canvas::SetOrderDirty();
}

void Dropdown::OnSelectItem(int index) {
  if (!IsExpanded()) return;
  SetValue(index);
  Hide();
}

void Dropdown::Hide() {
  if (GameObject* l = list_.get()) Destroy(l);
  if (GameObject* b = blocker_.get()) Destroy(b);
  list_ = nullptr;
  blocker_ = nullptr;
  // The press that closed the list may have moved the selection elsewhere; this takes it back.
  Select();
}

void Dropdown::OnDisable() {
  // The blocker hangs under the root canvas, not under this object, so it would stay on screen if
  // it were not removed here.
  if (IsExpanded()) Hide();
  Selectable::OnDisable();
}

}  // namespace vexora
