/*
 * Formats the three integer components through the shared IntTuple helper.
 */
#include "vexora/core/Vector3Int.h"

#include "core/detail/TextFormat.h"

namespace vexora {

std::string ToString(const Vector3Int& v) { return detail::IntTuple(v.x, v.y, v.z); }

}  // namespace vexora
