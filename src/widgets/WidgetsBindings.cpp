#include "vexora/widgets/WidgetsBindings.h"

#include "vexora/core/BindingModule.h"
#include "widgets/detail/EffectsDeclarations.h"
#include "widgets/detail/InfinityScrollViewRegistration.h"

namespace vexora {

void RegisterWidgetsBindings() {
  BindingRegistry::Register("widgets", 1, [](BindingModule& m) {
    detail::DeclareEffectsBindings(m);
    detail::DeclareInfinityScrollViewBindings(m);
  });
}

}  // namespace vexora
