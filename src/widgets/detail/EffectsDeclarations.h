#pragma once
// The small behaviours and effects' part of the widgets' registration hubs.

namespace vexora {

class BindingModule;

namespace detail {

void DeclareEffectsComponents();
void DeclareEffectsBindings(BindingModule& m);

}  // namespace detail
}  // namespace vexora
