#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class FontAtlas;

// One font at one pixel size: its line metrics and the glyphs of it drawn so far. A glyph is
// rasterised onto the atlas's sheet the first time a text asks for it, at the exact size drawn,
// which keeps text crisp at every scale and costs nothing for characters no screen shows.
class FontFace {
 public:
  struct Glyph {
    // Texels of the glyph on the atlas's sheet (x1 == x0 for one with no ink, such as a space).
    uint16_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // Pen offset of the glyph's top-left corner from the baseline (y down), and the advance.
    float offsetX = 0.0f, offsetY = 0.0f, advance = 0.0f;
  };

  FontFace(FontAtlas& atlas, int pixelSize);

  int pixelSize() const { return pixelSize_; }
  float ascent() const { return ascent_; }    // above the baseline, pixels
  float descent() const { return descent_; }  // below the baseline, negative
  float LineHeight() const { return ascent_ - descent_ + lineGap_; }

  // The glyph for a code point, baked now if it is not yet on the sheet; the font's '?' for a
  // character the font lacks.
  const Glyph& Find(uint32_t codepoint);
  float Kerning(uint32_t left, uint32_t right) const;

 private:
  friend class FontAtlas;
  FontAtlas& atlas_;
  int pixelSize_;
  float scale_;
  float ascent_ = 0.0f, descent_ = 0.0f, lineGap_ = 0.0f;
  std::unordered_map<uint32_t, Glyph> glyphs_;
};

// A TrueType font file and one coverage sheet (one byte per texel, row 0 at the top) holding
// every glyph baked from it at every size, beside a block of full coverage that flat
// rectangles sample, so texts and plain panels draw from one texture in one batch.
class FontAtlas {
 public:
  // Reads the font; throws std::runtime_error naming the file if it is missing or no font.
  explicit FontAtlas(const std::string& path);
  ~FontAtlas();
  FontAtlas(const FontAtlas&) = delete;
  FontAtlas& operator=(const FontAtlas&) = delete;

  // The game's interface font (DejaVu Sans).
  static std::string DefaultFontPath();

  // The face for this pixel size (clamped to 4..256). It lives as long as the atlas.
  FontFace& Face(int pixelSize);
  // Whether the font has a glyph of its own for the character (not its '?').
  bool HasGlyph(uint32_t codepoint) const;

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<uint8_t>& coverage() const { return coverage_; }
  // The side of the full-coverage block in the sheet's corner, and its centre, in texels: any
  // texel a sampler picks near the centre is fully covered.
  static constexpr int kSolidSide = 4;
  static constexpr float kSolidCentre = kSolidSide * 0.5f;

  // Rows changed since the last call, [first, end) (empty when first == end); the sheet may
  // also have grown, which a copy of it notices by its height.
  std::pair<int, int> TakeChangedRows();
  // Whether a glyph found no room since the last Clear: the sheet is at its largest and full.
  bool overflowed() const { return overflowed_; }
  // Forgets every baked glyph (faces bake them again when next asked), keeping the sheet's size.
  void Clear();
  size_t GlyphCount() const;

  // The sheet grows from kStartHeight rows, doubling, up to kMaxHeight (4 MiB of texels).
  static constexpr int kWidth = 1024;
  static constexpr int kStartHeight = 256;
  static constexpr int kMaxHeight = 4096;

 private:
  friend class FontFace;
  struct Font;
  struct Shelf {
    int y, height, x;
  };
  // Finds room for a w x h block; false when even the largest sheet has none left.
  bool Place(int w, int h, int& x, int& y);
  bool Grow();
  void MarkRows(int first, int end);

  std::unique_ptr<Font> font_;
  std::map<int, std::unique_ptr<FontFace>> faces_;
  int width_ = kWidth;
  int height_ = kStartHeight;
  std::vector<uint8_t> coverage_;
  std::vector<Shelf> shelves_;
  int changedFirst_ = 0;
  int changedEnd_ = 0;
  bool overflowed_ = false;
};

}  // namespace engine
