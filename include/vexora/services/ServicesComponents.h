#pragma once

namespace vexora {

// Declares the component types of this module, with the messages they
// accept, to the ComponentRegistry. Idempotent; AndroidDelegate::Instance()
// calls it, so users need not. Main thread only.
void RegisterServicesComponents();

}  // namespace vexora
