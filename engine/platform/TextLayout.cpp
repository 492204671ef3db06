/*
 * Turns UTF-8 text into placed glyphs. The constructor first has BreakLines cut the text into byte
 * ranges, then places each line by the alignment and walks its characters with a pen. Advance
 * measures with the same kerning and advances as that walk, so wrapping, alignment and CaretAt
 * agree with what is drawn.
 */
#include "engine/platform/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace engine {

// The lead byte tells how many bytes follow, and each of those adds six bits: E2 82 AC starts as
// 2, becomes 0x82, then 0x20AC. The index must be inside the text on entry and always moves
// forward, so loops over broken text still end.
uint32_t TextLayout::NextCodepoint(const std::string& text, size_t& index) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(index);
  int extra = 0;
  uint32_t codepoint = 0;
  if (lead < 0x80) {
    ++index;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    codepoint = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    codepoint = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    codepoint = lead & 0x07;
  } else {
    ++index;
    return '?';
  }
  // The text ends inside the character, so the rest is consumed as a single '?'.
  if (index + static_cast<size_t>(extra) >= text.size()) {
    index = text.size();
    return '?';
  }
  for (int i = 1; i <= extra; ++i) {
    if ((byte(index + i) & 0xC0) != 0x80) {
      // Stops at the byte that did not fit, so it is decoded afresh by the next call.
      index += static_cast<size_t>(i);
      return '?';
    }
    codepoint = (codepoint << 6) | (byte(index + i) & 0x3F);
  }
  index += static_cast<size_t>(extra) + 1;
  return codepoint;
}

// Both ends must lie on character boundaries. Kerning starts anew with each range, as 0 stands for
// no previous character.
float TextLayout::Advance(size_t begin, size_t end) const {
  float width = 0.0f;
  uint32_t previous = 0;
  for (size_t i = begin; i < end;) {
    const uint32_t c = NextCodepoint(text_, i);
    if (previous != 0) width += face_.Kerning(previous, c);
    width += face_.Find(c).advance;
    previous = c;
  }
  return width;
}

void TextLayout::BreakLines(float maxWidth) {
  size_t lineBegin = 0;
  // The bound includes the text's size, so an empty text still gets one line and a final newline
  // is followed by an empty one.
  while (lineBegin <= text_.size()) {
    size_t hardEnd = text_.find('\n', lineBegin);
    if (hardEnd == std::string::npos) hardEnd = text_.size();
    // Wrap at the last space that still fits; a word wider than the line stays whole.
    size_t end = lineBegin;
    size_t scan = lineBegin;
    while (scan < hardEnd) {
      size_t wordEnd = text_.find(' ', scan);
      if (wordEnd == std::string::npos || wordEnd > hardEnd) wordEnd = hardEnd;
      // The first word is taken unmeasured. If "aa bb" fits but "aa bb cc" does not, end stays at
      // 5 and the next line begins at 6.
      if (end > lineBegin && Advance(lineBegin, wordEnd) > maxWidth) break;
      end = wordEnd;
      scan = wordEnd + 1;
    }
    if (scan >= hardEnd || end == hardEnd) {
      lines_.push_back(Line{lineBegin, hardEnd, Advance(lineBegin, hardEnd), 0, 0});
      lineBegin = hardEnd + 1;
      if (hardEnd == text_.size()) break;
    } else {
      lines_.push_back(Line{lineBegin, end, Advance(lineBegin, end), 0, 0});
      lineBegin = end + 1;  // the space that broke the line is not drawn
    }
  }
  if (lines_.empty()) lines_.push_back(Line{0, 0, 0, 0, 0});
}

TextLayout::TextLayout(FontFace& face, const std::string& utf8, const Rect& rect,
                       TextAnchor alignment)
    : face_(face), text_(utf8) {
  BreakLines(rect.width);
  // Relies on TextAnchor counting row by row from the upper left: 5 gives column 2 and row 1, the
  // middle right.
  const int anchor = static_cast<int>(alignment);
  const int column = anchor % 3;  // left, centre, right
  const int row = anchor / 3;     // upper, middle, lower
  const float lineHeight = face.LineHeight();
  const float total = lineHeight * static_cast<float>(lines_.size());
  float top = rect.yMax();
  if (row == 1) top = rect.center().y + total * 0.5f;
  if (row == 2) top = rect.yMin() + total;

  for (size_t n = 0; n < lines_.size(); ++n) {
    Line& line = lines_[n];
    float left = rect.x;
    if (column == 1) left = rect.center().x - line.width * 0.5f;
    if (column == 2) left = rect.xMax() - line.width;
    line.left = std::round(left);
    line.baseline = std::round(top - face.ascent() - lineHeight * static_cast<float>(n));
    // The pen keeps its fraction and only the glyph positions are rounded, so rounding errors do
    // not add up along the line.
    float pen = line.left;
    uint32_t previous = 0;
    for (size_t i = line.begin; i < line.end;) {
      const uint32_t c = NextCodepoint(text_, i);
      if (previous != 0) pen += face.Kerning(previous, c);
      const FontFace::Glyph& g = face.Find(c);
      // Glyphs with an empty box are not drawn but still move the pen.
      if (g.x1 > g.x0 && g.y1 > g.y0) {
        // The sheet's offsets run down from the baseline; the screen runs up.
        const float x0 = std::round(pen + g.offsetX);
        // With the baseline at 100, an offset of -12 and a height of 16, the top is 112 and the
        // box starts at 96.
        const float yTop = line.baseline - std::round(g.offsetY);
        const float w = static_cast<float>(g.x1 - g.x0);
        const float h = static_cast<float>(g.y1 - g.y0);
        glyphs_.push_back(PlacedGlyph{Rect{x0, yTop - h, w, h}, static_cast<float>(g.x0),
                                      static_cast<float>(g.y0), static_cast<float>(g.x1),
                                      static_cast<float>(g.y1)});
      }
      pen += g.advance;
      previous = c;
    }
  }
}

Rect TextLayout::CaretAt(size_t byteIndex) const {
  byteIndex = std::min(byteIndex, text_.size());
  const Line* line = &lines_.back();
  for (const Line& candidate : lines_) {
    // The byte at a line's end still belongs to that line, so a caret before a newline stands
    // after the last character, and one byte later it opens the next line.
    if (byteIndex <= candidate.end) {
      line = &candidate;
      break;
    }
  }
  const size_t end = std::max(line->begin, std::min(byteIndex, line->end));
  const float x = std::round(line->left + Advance(line->begin, end));
  // One pixel for every 14 of font size, but at least one: size 28 gives 2.
  const float width = std::max(1.0f, std::round(static_cast<float>(face_.pixelSize()) / 14.0f));
  return Rect{x, line->baseline + face_.descent(), width, face_.ascent() - face_.descent()};
}

float TextLayout::Width() const {
  float widest = 0.0f;
  for (const Line& line : lines_) widest = std::max(widest, line.width);
  return widest;
}

}  // namespace engine
