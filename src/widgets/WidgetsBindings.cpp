#include "vexora/widgets/WidgetsBindings.h"

#include "vexora/core/BindingModule.h"

namespace vexora {

// Each widget declares its own classes in its own file.
void DeclareEndlessScrollBindings(BindingModule& m);

void RegisterWidgetsBindings() {
  BindingRegistry::Register("widgets", 1, [](BindingModule& m) {
    DeclareEndlessScrollBindings(m);
  });
}

}  // namespace vexora
