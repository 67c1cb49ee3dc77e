/*
 * Formats a rectangle as text with two decimals per field, such as (x:1.00, y:2.00, width:3.00,
 * height:4.00).
 */
#include "vexora/core/Rect.h"

#include "core/detail/TextFormat.h"

namespace vexora {

std::string ToString(const Rect& r) {
  std::string out = "(x:";
  detail::AppendFixed(out, r.x, 2);
  out += ", y:";
  detail::AppendFixed(out, r.y, 2);
  out += ", width:";
  detail::AppendFixed(out, r.width, 2);
  out += ", height:";
  detail::AppendFixed(out, r.height, 2);
  out += ')';
  return out;
}

}  // namespace vexora
