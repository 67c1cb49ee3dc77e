/*
 * Holds a label's text and style and turns them into styled runs when asked. Setters that affect
 * the runs clear runs_valid_, and runs() rebuilds them on the next call.
 */
#include "vexora/ui/Text.h"

#include <algorithm>

namespace vexora {

void Text::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  runs_valid_ = false;
  SetVerticesDirty();
}
void Text::SetFont(std::string font) {
  font_ = std::move(font);
  SetVerticesDirty();
}
void Text::SetFontSize(int size) {
  font_size_ = std::max(1, size);
  runs_valid_ = false;
  SetVerticesDirty();
}
void Text::SetAlignment(TextAnchor a) {
  alignment_ = a;
  SetVerticesDirty();
}
void Text::SetLineSpacing(float s) {
  line_spacing_ = s;
  SetVerticesDirty();
}
void Text::SetSupportRichText(bool on) {
  rich_ = on;
  runs_valid_ = false;
  SetVerticesDirty();
}

const std::vector<RichTextRun>& Text::runs() const {
  // No setter here sees a colour change, so the colour used for the last build is compared as
  // well.
  if (!runs_valid_ || !(runs_color_ == color())) {
    runs_color_ = color();
    if (rich_) {
      runs_ = RichText::Parse(text_, runs_color_, font_size_);
    } else {
      runs_.clear();
      // With rich text off, tags stay in the text as typed.
      if (!text_.empty()) runs_.push_back({text_, runs_color_, font_size_, false, false});
    }
    runs_valid_ = true;
  }
  return runs_;
}

void Text::OnPopulateMesh(UiMesh& /*mesh*/) const {}

}  // namespace vexora
