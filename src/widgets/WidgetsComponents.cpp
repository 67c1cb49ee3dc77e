#include "vexora/widgets/WidgetsComponents.h"

namespace vexora {

// Each widget declares its own field table in its own file.
void DeclareEndlessScrollComponents();

void RegisterWidgetsComponents() {
  DeclareEndlessScrollComponents();
}

}  // namespace vexora
