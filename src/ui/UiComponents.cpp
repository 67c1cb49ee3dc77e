#include "vexora/ui/UiComponents.h"

#include <typeindex>

#include "vexora/core/ComponentFields.h"
#include "vexora/core/GameObject.h"
#include "vexora/ui/Button.h"
#include "vexora/ui/Image.h"
#include "vexora/ui/Text.h"

namespace vexora {

void RegisterUiComponents() {
  if (ComponentRegistry::Find(std::type_index(typeid(Image))) == nullptr) {
    ComponentRegistry::Register<Image>("Image").Property(
        "fillAmount", [](const Image& i) { return i.fillAmount(); },
        [](Image& i, float v) { i.SetFillAmount(v); });
  }
  if (ComponentRegistry::Find(std::type_index(typeid(Text))) == nullptr) {
    ComponentRegistry::Register<Text>("Text").Property(
        "text", [](const Text& t) { return t.text(); }, [](Text& t, std::string v) { t.SetText(std::move(v)); });
  }
  if (ComponentRegistry::Find(std::type_index(typeid(Button))) == nullptr) {
    ComponentRegistry::Register<Button>("Button")
        .Field("interactable", &Button::interactable)
        .Property(
            "clickTargets", [](const Button& b) { return b.onClick().targets; },
            [](Button& b, std::vector<Ref<GameObject>> v) { b.onClick().targets = std::move(v); })
        .Property(
            "clickMethods", [](const Button& b) { return b.onClick().methods; },
            [](Button& b, std::vector<std::string> v) { b.onClick().methods = std::move(v); });
  }
}

}  // namespace vexora
