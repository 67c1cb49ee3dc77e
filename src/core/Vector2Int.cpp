/*
 * Formats the two integer components through the shared IntTuple helper.
 */
#include "vexora/core/Vector2Int.h"

#include "core/detail/TextFormat.h"

namespace vexora {

std::string ToString(const Vector2Int& v) { return detail::IntTuple(v.x, v.y); }

}  // namespace vexora
