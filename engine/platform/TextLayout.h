#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/platform/FontAtlas.h"
#include "engine/ui/Rect.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

// A text laid out in a rectangle: lines wrapped at spaces to the rectangle's width, placed by
// the alignment, every glyph on whole pixels so it stays sharp. Laying a text out bakes the
// glyphs it uses that the face has not baked yet.
class TextLayout {
 public:
  struct PlacedGlyph {
    Rect screen;  // pixels from the lower-left corner, y up
    // Texels of the glyph on the atlas's sheet, (u0, v0) its top-left corner.
    float u0, v0, u1, v1;
  };

  TextLayout(FontFace& face, const std::string& utf8, const Rect& rect, TextAnchor alignment);

  const std::vector<PlacedGlyph>& Glyphs() const { return glyphs_; }
  // Where a text cursor after the first `byteIndex` bytes stands: a thin rectangle one line tall.
  Rect CaretAt(size_t byteIndex) const;
  size_t LineCount() const { return lines_.size(); }
  // The widest line, pixels.
  float Width() const;

  // Decodes one UTF-8 character at `index`, moving past it; a broken sequence reads as '?'.
  static uint32_t NextCodepoint(const std::string& text, size_t& index);

 private:
  struct Line {
    size_t begin, end;  // bytes
    float width;
    float left;      // pen start, pixels
    float baseline;  // pixels, y up
  };
  void BreakLines(float maxWidth);
  float Advance(size_t begin, size_t end) const;

  FontFace& face_;
  const std::string text_;
  std::vector<Line> lines_;
  std::vector<PlacedGlyph> glyphs_;
};

}  // namespace engine
