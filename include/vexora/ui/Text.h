#pragma once
// An interface text label: UTF-8 text in a font at a size, aligned in its
// rectangle, with the rich-text tags of RichText when supportRichText is on.
// The font is named ("Arial.ttf", the engine's built-in font, by default);
// the renderer resolves the name to a font file. The label draws as text
// runs (runs()), not as a mesh. With horizontalOverflow Wrap, lines wider
// than the rectangle break at a space, or between characters where there
// is none; with Overflow they run past its edges. verticalOverflow is kept
// for scenes; text is never cut vertically.

#include <string>
#include <vector>

#include "vexora/ui/Graphic.h"
#include "vexora/ui/RichText.h"
#include "vexora/ui/TextAnchor.h"

namespace vexora {

class Text : public Graphic {
 public:
  enum class Overflow { Wrap = 0, Overflow = 1 };

  const std::string& text() const { return text_; }
  void SetText(std::string text);
  const std::string& font() const { return font_; }
  void SetFont(std::string font);
  int fontSize() const { return font_size_; }
  // At least 1.
  void SetFontSize(int size);
  TextAnchor alignment() const { return alignment_; }
  void SetAlignment(TextAnchor a);
  float lineSpacing() const { return line_spacing_; }
  void SetLineSpacing(float s);
  bool supportRichText() const { return rich_; }
  void SetSupportRichText(bool on);
  Overflow horizontalOverflow = Overflow::Wrap;
  Overflow verticalOverflow = Overflow::Wrap;

  // The text split into styled runs (one run when rich text is off),
  // coloured by the label's colour where no tag says otherwise.
  const std::vector<RichTextRun>& runs() const;

 protected:
  void OnPopulateMesh(UiMesh& mesh) const override;

 private:
  std::string text_;
  std::string font_ = "Arial.ttf";
  int font_size_ = 14;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  float line_spacing_ = 1.0f;
  bool rich_ = true;
  mutable std::vector<RichTextRun> runs_;
  mutable bool runs_valid_ = false;
  mutable Color runs_color_;
};

}  // namespace vexora
