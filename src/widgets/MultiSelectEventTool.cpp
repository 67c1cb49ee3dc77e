#include "vexora/widgets/MultiSelectEventTool.h"

#include "vexora/core/GameObject.h"
#include "vexora/core/Routine.h"
#include "vexora/ui/Dropdown.h"
#include "vexora/ui/Text.h"

namespace vexora {
namespace {

// After the dropdown's own start has shown its single choice.
Routine ShowMultiCaption(Ref<Dropdown> dropdown) {
  co_await WaitForSecondsRealtime{0.001f};
  if (Dropdown* d = dropdown.get())
    if (Text* caption = d->captionText.get()) caption->SetText("多选");
}

}  // namespace

void MultiSelectEventTool::Start() {
  if (Dropdown* d = multiSelectDropdown.get()) d->multiSelect = true;
  lookValues = &myValues;
  StartCoroutine(ShowMultiCaption(multiSelectDropdown));
}

}  // namespace vexora
