/*
 * Keeps the check marks of a multi-select dropdown and the event tool's myValues in step, with one
 * component per list item. Start lists the item's toggle with the tool, sets its mark from
 * myValues and subscribes either OnSelectAll or OnOption. Those handlers change other items
 * through SetQuietly, whose shared flag stops the changes from cascading. OnDestroy undoes the
 * subscription and the listing.
 */
#include "vexora/widgets/MultiSelectDropdownToggleTool.h"

#include <algorithm>
#include <vector>

#include "vexora/core/GameObject.h"
#include "vexora/core/Logger.h"
#include "vexora/ui/Dropdown.h"
#include "vexora/ui/Text.h"
#include "vexora/ui/Toggle.h"
#include "vexora/widgets/MultiSelectEventTool.h"

namespace vexora {

bool MultiSelectDropdownToggleTool::isNoTriggerValueChanged = false;

namespace {

// Null when the toggle has no child called Label or that child has no Text; LabelTextOf turns this
// into an empty string.
Text* LabelOf(const Toggle& t) {
  Transform* label = t.transform()->Find("Label");
  return label ? label->gameObject()->GetComponent<Text>() : nullptr;
}

std::string LabelTextOf(const Toggle& t) {
  const Text* label = LabelOf(t);
  return label ? label->text() : std::string();
}

bool Holds(const MyList<std::string>& values, const std::string& text) {
  return std::find(values.begin(), values.end(), text) != values.end();
}

// A change made by the handlers themselves: it updates myValues but does
// not cascade.
void SetQuietly(Toggle& t, bool on) {
  MultiSelectDropdownToggleTool::isNoTriggerValueChanged = true;
  t.SetIsOn(on);
  MultiSelectDropdownToggleTool::isNoTriggerValueChanged = false;
}

// The shown toggles, taken before any of them changes.
std::vector<Toggle*> Shown(const MultiSelectEventTool& tool) {
  std::vector<Toggle*> out;
  for (const Ref<Toggle>& r : tool.multiSelectToggle)
    if (Toggle* t = r.get()) out.push_back(t);
  return out;
}

}  // namespace

void MultiSelectDropdownToggleTool::Start() {
  Toggle* toggle = multiSelectToggle.get();
  MultiSelectEventTool* tool = multiSelectEventTool.get();
  if (!toggle || !tool) {
    Logger::Error("MultiSelectDropdownToggleTool on '" + gameObject()->name() + "' has no toggle or event tool");
    return;
  }
  Text* label = LabelOf(*toggle);
  const std::string text = label ? label->text() : std::string();
  if (text == "Toggle") return;  // the template item itself
  auto& shown = tool->multiSelectToggle;
  // Listed once even if already present, since the handlers walk this list.
  if (std::find(shown.begin(), shown.end(), Ref<Toggle>(toggle)) == shown.end()) shown.push_back(toggle);

  Ref<MultiSelectDropdownToggleTool> self(this);
  if (text == kSelectAll) {
    label->SetText(kSelectAll);
    // Starts on and goes off if an option is missing from myValues. Option 0 is skipped. This
    // happens before the handler is added, so setting the first state does not run OnSelectAll.
    toggle->SetIsOn(true);
    if (Dropdown* d = multiSelectDropdown.get())
      for (std::size_t i = 1; i < d->options.size(); ++i)
        if (!Holds(tool->myValues, d->options[i].text)) toggle->SetIsOn(false);
    // The closure holds a Ref and looks it up on each call, so it does nothing once the component
    // is gone.
    token_ = toggle->onValueChanged.Add([self](bool v) {
      if (auto* s = self.get()) s->OnSelectAll(v);
    });
  } else {
    toggle->SetIsOn(Holds(tool->myValues, text));
    token_ = toggle->onValueChanged.Add([self](bool v) {
      if (auto* s = self.get()) s->OnOption(v);
    });
  }
}

void MultiSelectDropdownToggleTool::OnSelectAll(bool v) {
  if (isNoTriggerValueChanged) return;
  MultiSelectEventTool* tool = multiSelectEventTool.get();
  if (!tool) return;
  // Each option's own OnOption still runs and updates myValues, then stops at the flag.
  for (Toggle* t : Shown(*tool))
    if (LabelTextOf(*t) != kSelectAll) SetQuietly(*t, v);
}

void MultiSelectDropdownToggleTool::OnOption(bool v) {
  MultiSelectEventTool* tool = multiSelectEventTool.get();
  Toggle* own = multiSelectToggle.get();
  if (!tool || !own) return;
  const std::string label = LabelTextOf(*own);
  if (v) {
    // Keeps each text in myValues once.
    if (Holds(tool->myValues, label)) return;
    tool->myValues.Add(label);
    if (isNoTriggerValueChanged) return;
    Toggle* all = nullptr;
    // Select All is switched on when reached and off again if a later toggle is off. With A, B and
    // C listed after it and C unset, picking B leaves it off; picking C as well leaves it on. This
    // relies on Select All being listed before the options.
    for (Toggle* t : Shown(*tool)) {
      if (LabelTextOf(*t) == kSelectAll) {
        all = t;
        SetQuietly(*t, true);
      } else if (!t->isOn() && all) {
        SetQuietly(*all, false);
      }
    }
  } else {
    if (!Holds(tool->myValues, label)) return;
    tool->myValues.Remove(label);
    if (isNoTriggerValueChanged) return;
    // One cleared option is enough to clear Select All, and the flag keeps that from clearing the
    // rest.
    for (Toggle* t : Shown(*tool))
      if (LabelTextOf(*t) == kSelectAll) SetQuietly(*t, false);
  }
}

void MultiSelectDropdownToggleTool::OnDestroy() {
  if (Toggle* t = multiSelectToggle.get(); t && token_) t->onValueChanged.Remove(token_);
  token_ = 0;
  // Its toggle may be gone already (the item is destroyed as a whole).
  Toggle* own = multiSelectToggle.get();
  // Also sweeps out entries whose toggle no longer exists, which covers the case where own is
  // null.
  if (MultiSelectEventTool* tool = multiSelectEventTool.get())
    std::erase_if(tool->multiSelectToggle, [own](const Ref<Toggle>& t) { return !t || t == own; });
}

}  // namespace vexora
