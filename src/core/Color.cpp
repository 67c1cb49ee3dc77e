/*
 * Turns a colour into text: RGBA, then its four channels.
 */
#include "vexora/core/Color.h"

#include "core/detail/TextFormat.h"

namespace vexora {

std::string ToString(const Color& c) { return "RGBA" + detail::FixedTuple(3, c.r, c.g, c.b, c.a); }

}  // namespace vexora
