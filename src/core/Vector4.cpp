/*
 * Formats the four components through the shared FixedTuple helper.
 */
#include "vexora/core/Vector4.h"

#include "core/detail/TextFormat.h"

namespace vexora {

std::string ToString(const Vector4& v) { return detail::FixedTuple(2, v.x, v.y, v.z, v.w); }

}  // namespace vexora
