/*
 * Scans JSON text without parsing it and returns the index of the first bracket nested deeper than
 * max_depth: "[[]]" with a limit of 1 gives 1.
 */
#include "vexora/core/JsonBounds.h"

namespace vexora {

std::optional<std::size_t> JsonDepthExceeded(std::string_view text, int max_depth) {
  int depth = 0;
  bool in_string = false;
  bool escaped = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      // An escaped quote must not end the string, or brackets after it would be counted.
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        in_string = false;
      }
      continue;
    }
    switch (c) {
      case '"':
        in_string = true;
        break;
      case '[':
      case '{':
        if (++depth > max_depth) return i;
        break;
      case ']':
      case '}':
        if (depth > 0) --depth;
        break;
      default:
        break;
    }
  }
  return std::nullopt;
}

}  // namespace vexora
