#pragma once
// The rich-text markup of interface labels, split into runs of one style.
// Tags: <color=#RRGGBB> or <color=#RRGGBBAA> (also a few colour names:
// red, green, blue, white, black, yellow), <size=N>, <b>, <i>, each closed
// by its </tag>; tags nest. A tag that is malformed or does not close the
// innermost open tag of its kind is shown as plain text; tags left open
// last to the end.

#include <string>
#include <string_view>
#include <vector>

#include "vexora/core/Color.h"

namespace vexora {

struct RichTextRun {
  std::string text;
  Color color;
  int size = 14;
  bool bold = false;
  bool italic = false;
};

class RichText {
 public:
  static std::vector<RichTextRun> Parse(std::string_view text, const Color& color, int size);
  // The text without its tags.
  static std::string Strip(std::string_view text);
  // "#RRGGBB" or "#RRGGBBAA"; false for anything else.
  static bool ParseHexColor(std::string_view hex, Color& out);
};

}  // namespace vexora
