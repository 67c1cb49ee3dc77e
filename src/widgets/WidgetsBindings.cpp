#include "vexora/widgets/WidgetsBindings.h"

#include "vexora/core/BindingModule.h"
#include "widgets/detail/EffectsDeclarations.h"
#include "widgets/detail/InfinityScrollViewRegistration.h"

namespace vexora {

namespace {

void Declare(BindingModule& module) {
  detail::DeclareInfinityScrollViewBindings(module);
  detail::DeclareEffectsBindings(module);
}

}  // namespace

void RegisterWidgetsBindings() { BindingRegistry::Register("widgets", 1, &Declare); }

}  // namespace vexora
