#pragma once
// A single-choice list. The caption shows the chosen option; a click opens
// the list: a copy of `template` (an inactive object below the dropdown)
// holding one copy of its item (the first Toggle below the template) per
// option, stacked downwards from the item's place. Each item's child
// "Label" (a Text) shows the option's text, and its toggle is on for the
// chosen option. Clicking an item chooses it and closes the list; a click
// anywhere else closes it unchanged (a full-screen blocker under the list).
//
// value is the chosen option's index, clamped to the options; changing it
// through SetValue updates the caption and runs onValueChanged.

#include <string>
#include <vector>

#include "vexora/assets/Sprite.h"
#include "vexora/core/Event.h"
#include "vexora/core/Ref.h"
#include "vexora/ui/IPointerClickHandler.h"
#include "vexora/ui/Selectable.h"

namespace vexora {

class GameObject;
class Image;
class RectTransform;
class Text;

class Dropdown : public Selectable, public IPointerClickHandler {
 public:
  struct OptionData {
    std::string text;
    Ref<Sprite> image;
  };

  Ref<RectTransform> templateRect;
  Ref<Text> captionText;
  Ref<Image> captionImage;
  Ref<Text> itemText;
  Ref<Image> itemImage;
  std::vector<OptionData> options;
  // The items toggle on their own: picking one neither changes value nor
  // closes the list (a multi-select tool keeps the choice).
  bool multiSelect = false;
  Event<int> onValueChanged;

  int value() const { return value_; }
  void SetValue(int v) { Set(v, true); }
  void SetValueWithoutNotify(int v) { Set(v, false); }

  void AddOptions(const std::vector<std::string>& texts);
  void ClearOptions();
  // The caption shows options[value] (empty without options).
  void RefreshShownValue();

  void Show();
  void Hide();
  bool IsExpanded() const { return list_.get() != nullptr; }
  // The open list, or nullptr.
  GameObject* list() const { return list_.get(); }

  void OnPointerClick(PointerEventData& eventData) override;
  void Start() override;
  void OnDisable() override;

 private:
  void Set(int v, bool notify);
  void OnSelectItem(int index);

  int value_ = 0;
  Ref<GameObject> list_;
  Ref<GameObject> blocker_;
};

}  // namespace vexora
