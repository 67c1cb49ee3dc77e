/*
 * Spins the object about its chosen local axes; a perAngle of 0.9 gives 90 degrees a second.
 */
#include "vexora/widgets/Rolling.h"

#include "vexora/core/Time.h"
#include "vexora/core/Transform.h"

namespace vexora {

void Rolling::LateUpdate() {
  const float degrees = perAngle * 100 * Time::deltaTime();
  transform()->Rotate({x ? degrees : 0.0f, y ? degrees : 0.0f, z ? degrees : 0.0f}, Space::Self);
}

}  // namespace vexora
