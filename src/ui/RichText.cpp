/*
 * Turns marked-up text into runs of characters that share one style. Parse scans once from left to
 * right with a stack of styles: an opening tag pushes a changed copy of the top, the matching
 * closing tag pops it, and the text gathered in between is flushed as a run. Tags that are
 * unknown, malformed or closed out of order are kept as ordinary text.
 */
#include "vexora/ui/RichText.h"

#include <charconv>
#include <optional>

#include "vexora/core/HexDigit.h"

namespace vexora {
namespace {

struct Style {
  Color color;
  int size;
  bool bold, italic;
  std::string_view tag;  // what closes it
};

std::optional<Color> NamedColor(std::string_view name) {
  if (name == "red") return Color::red;
  if (name == "green") return Color::green;
  if (name == "blue") return Color::blue;
  if (name == "white") return Color::white;
  if (name == "black") return Color::black;
  if (name == "yellow") return Color::yellow;
  return std::nullopt;
}

// Applies an opening tag's body ("color=#ff0000", "b") to `s`; false when
// the tag is not one of ours or is malformed.
bool Open(std::string_view body, Style& s) {
  if (body == "b") {
    s.bold = true;
    s.tag = "b";
    return true;
  }
  if (body == "i") {
    s.italic = true;
    s.tag = "i";
    return true;
  }
  if (body.starts_with("color=")) {
    std::string_view v = body.substr(6);
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    Color c;
    if (RichText::ParseHexColor(v, c)) {
      s.color = c;
    } else if (auto named = NamedColor(v)) {
      s.color = *named;
    } else {
      return false;
    }
    s.tag = "color";
    return true;
  }
  if (body.starts_with("size=")) {
    std::string_view v = body.substr(5);
    int n = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    // The whole value must be a number, so "12px" is refused, as is a size outside 1 to 1000.
    if (ec != std::errc() || end != v.data() + v.size() || n <= 0 || n > 1000) return false;
    s.size = n;
    s.tag = "size";
    return true;
  }
  return false;
}

}  // namespace

bool RichText::ParseHexColor(std::string_view hex, Color& out) {
  if (hex.empty() || hex.front() != '#' || (hex.size() != 7 && hex.size() != 9)) return false;
  float ch[4] = {0, 0, 0, 1};
  // Each step reads the two digits after position i: for "#ff8000" the pairs ff, 80 and 00 give 1,
  // about 0.502 and 0. Alpha stays 1 unless a fourth pair is present.
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    const int hi = HexDigitValue(hex[i + 1]), lo = HexDigitValue(hex[i + 2]);
    if (hi < 0 || lo < 0) return false;
    ch[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  out = Color(ch[0], ch[1], ch[2], ch[3]);
  return true;
}

std::vector<RichTextRun> RichText::Parse(std::string_view text, const Color& color, int size) {
  std::vector<RichTextRun> runs;
  std::vector<Style> stack{{color, size, false, false, {}}};
  std::string current;
  auto flush = [&] {
    if (current.empty()) return;
    const Style& s = stack.back();
    runs.push_back({std::move(current), s.color, s.size, s.bold, s.italic});
    // A moved-from string has unspecified contents, so it is emptied explicitly before being
    // reused.
    current.clear();
  };
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      const std::size_t close = text.find('>', i + 1);
      if (close != std::string_view::npos) {
        std::string_view body = text.substr(i + 1, close - i - 1);
        if (!body.empty() && body.front() == '/') {
          // Only the innermost tag can be closed: in "<b><i>x</b>" the "</b>" stays in the text.
          // The bottom entry holds the caller's style and must never be popped, because flush
          // reads the top.
          if (stack.size() > 1 && stack.back().tag == body.substr(1)) {
            flush();
            stack.pop_back();
            i = close + 1;
            continue;
          }
        } else {
          // Open works on a copy, so a refused tag leaves the current style alone, while an
          // accepted one inherits what surrounds it.
          Style next = stack.back();
          if (Open(body, next)) {
            // The text gathered so far belongs to the old style, so it must be flushed before the
            // stack changes.
            flush();
            stack.push_back(next);
            i = close + 1;
            continue;
          }
        }
      }
    }
    current.push_back(text[i]);
    ++i;
  }
  flush();
  return runs;
}

std::string RichText::Strip(std::string_view text) {
  std::string out;
  // The colour and size passed here have no effect on the result, as only the text of each run is
  // kept.
  for (const RichTextRun& r : Parse(text, Color::white, 14)) out += r.text;
  return out;
}

}  // namespace vexora
