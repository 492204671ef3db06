#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// One font baked at one pixel size: a coverage image holding every glyph the game writes, and
// where each glyph sits in it. Baking at the exact size drawn keeps text crisp at every scale.
struct GlyphSheet {
  struct Glyph {
    // Texels of the glyph in the sheet.
    uint16_t x0, y0, x1, y1;
    // Pen offset of the glyph's top-left corner from the baseline (y down), and the advance.
    float offsetX, offsetY, offsetX1, offsetY1, advance;
  };
  int pixelSize = 0;
  int width = 0;
  int height = 0;
  std::vector<uint8_t> coverage;  // one byte per texel, row 0 at the top
  float ascent = 0.0f;            // above the baseline, pixels
  float descent = 0.0f;           // below the baseline, negative
  float lineGap = 0.0f;
  uint64_t serial = 0;  // unique per bake, for the GPU copy

  float LineHeight() const { return ascent - descent + lineGap; }
  // The glyph for a code point; '?' for one the sheet lacks.
  const Glyph& Find(uint32_t codepoint) const;
  float Kerning(uint32_t left, uint32_t right) const;

  std::map<uint32_t, Glyph> glyphs;
  std::shared_ptr<const void> font;  // the font the kerning reads, kept alive with the sheet
};

// A TrueType font file and the sheets baked from it, the most recently used few kept.
class FontAtlas {
 public:
  // Reads the font; throws std::runtime_error naming the file if it is missing or no font.
  explicit FontAtlas(const std::string& path);
  ~FontAtlas();

  // The game's interface font (DejaVu Sans).
  static std::string DefaultFontPath();

  // The sheet for this pixel size (clamped to 4..256), baked on first use. Holding the pointer
  // keeps it valid even after the atlas drops it.
  std::shared_ptr<const GlyphSheet> Sheet(int pixelSize);
  size_t SheetCount() const { return sheets_.size(); }

  // Sheets kept baked at once; a long-unused size is dropped when a new one is needed.
  static constexpr size_t kMaxSheets = 12;

 private:
  std::shared_ptr<GlyphSheet> Bake(int pixelSize);

  struct Font;
  std::shared_ptr<Font> font_;
  std::list<std::shared_ptr<GlyphSheet>> sheets_;  // most recently used first
  uint64_t nextSerial_ = 1;
};

}  // namespace engine
