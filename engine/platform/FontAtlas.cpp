/*
 * Draws glyphs from a TrueType font on first use and packs them into one shared coverage sheet. A
 * FontFace caches the glyphs of one pixel size; on a miss it asks the atlas for room, rasterises
 * into the sheet and marks the touched rows, which TakeChangedRows hands out once. Room comes from
 * shelves, horizontal strips filled left to right, and the sheet grows downwards until its height
 * limit. When no room is left overflowed_ is set, and Clear empties the sheet and every face's
 * cache together.
 */
#include "engine/platform/FontAtlas.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>

namespace engine {

// stb_truetype keeps a pointer into bytes rather than a copy, so bytes must stay unchanged for as
// long as info is used.
struct FontAtlas::Font {
  std::vector<unsigned char> bytes;
  stbtt_fontinfo info{};
};

namespace {

// The free texels kept round every glyph so none touches another.
constexpr int kGap = 1;

}  // namespace

FontFace::FontFace(FontAtlas& atlas, int pixelSize) : atlas_(atlas), pixelSize_(pixelSize) {
  const stbtt_fontinfo& info = atlas_.font_->info;
  scale_ = stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(pixelSize));
  int ascent = 0, descent = 0, lineGap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
  ascent_ = static_cast<float>(ascent) * scale_;
  descent_ = static_cast<float>(descent) * scale_;
  lineGap_ = static_cast<float>(lineGap) * scale_;
}

// The reference points into the cache, so it must not be held across FontAtlas::Clear.
const FontFace::Glyph& FontFace::Find(uint32_t codepoint) {
  auto found = glyphs_.find(codepoint);
  if (found != glyphs_.end()) return found->second;
  const stbtt_fontinfo& info = atlas_.font_->info;
  const int index = stbtt_FindGlyphIndex(&info, static_cast<int>(codepoint));
  // Index 0 means the font lacks the character. Excluding '?' itself stops endless recursion in a
  // font without one; its missing-glyph shape is drawn instead.
  if (index == 0 && codepoint != '?') {
    const Glyph stand = Find('?');
    return glyphs_.emplace(codepoint, stand).first->second;
  }
  Glyph glyph;
  int advance = 0, leftBearing = 0;
  stbtt_GetGlyphHMetrics(&info, index, &advance, &leftBearing);
  glyph.advance = scale_ * static_cast<float>(advance);
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphBitmapBox(&info, index, scale_, scale_, &x0, &y0, &x1, &y1);
  glyph.offsetX = static_cast<float>(x0);
  glyph.offsetY = static_cast<float>(y0);
  const int w = x1 - x0;
  const int h = y1 - y0;
  int x = 0, y = 0;
  // A glyph without ink, such as a space, or one that found no room skips this block but is still
  // cached with its advance, so text keeps its spacing and the lookup is not repeated.
  if (w > 0 && h > 0 && atlas_.Place(w, h, x, y)) {
    std::vector<uint8_t>& sheet = atlas_.coverage_;
    // The sheet's address is taken after Place, which may have grown and reallocated it. The
    // stride is the sheet's width, so each glyph row lands in its own sheet row.
    stbtt_MakeGlyphBitmapSubpixel(&info, sheet.data() + static_cast<size_t>(y) * atlas_.width_ + x,
                                  w, h, atlas_.width_, scale_, scale_, 0.0f, 0.0f, index);
    atlas_.MarkRows(y, y + h);
    glyph.x0 = static_cast<uint16_t>(x);
    glyph.y0 = static_cast<uint16_t>(y);
    glyph.x1 = static_cast<uint16_t>(x + w);
    glyph.y1 = static_cast<uint16_t>(y + h);
  }
  return glyphs_.emplace(codepoint, glyph).first->second;
}

float FontFace::Kerning(uint32_t left, uint32_t right) const {
  return scale_ * static_cast<float>(stbtt_GetCodepointKernAdvance(
                      &atlas_.font_->info, static_cast<int>(left), static_cast<int>(right)));
}

FontAtlas::FontAtlas(const std::string& path) : font_(std::make_unique<Font>()) {
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  if (!file) throw std::runtime_error("cannot read the font file " + path);
  // Read at its size in one go: grown a character at a time, the font's bytes would take up to
  // twice their room for as long as the game runs.
  const std::streamoff size = file.tellg();
  font_->bytes.resize(size > 0 ? static_cast<size_t>(size) : 0);
  file.seekg(0);
  if (!file.read(reinterpret_cast<char*>(font_->bytes.data()), size)) font_->bytes.clear();
  if (font_->bytes.empty() ||
      stbtt_InitFont(&font_->info, font_->bytes.data(),
                     stbtt_GetFontOffsetForIndex(font_->bytes.data(), 0)) == 0) {
    throw std::runtime_error(path + " is not a TrueType font");
  }
  // The sheet must have its full size before Clear writes the solid block into it.
  coverage_.assign(static_cast<size_t>(width_) * height_, 0);
  Clear();
}

FontAtlas::~FontAtlas() = default;

std::string FontAtlas::DefaultFontPath() {
  return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

FontFace& FontAtlas::Face(int pixelSize) {
  // Sizes outside the range share the face at its edge: 2 and 4 both return the face for 4.
  pixelSize = std::clamp(pixelSize, 4, 256);
  std::unique_ptr<FontFace>& face = faces_[pixelSize];
  if (!face) face = std::make_unique<FontFace>(*this, pixelSize);
  return *face;
}

bool FontAtlas::HasGlyph(uint32_t codepoint) const {
  return stbtt_FindGlyphIndex(&font_->info, static_cast<int>(codepoint)) != 0;
}

// Faces survive with their metrics, only their glyphs go, and a sheet that has grown keeps its
// height.
void FontAtlas::Clear() {
  std::fill(coverage_.begin(), coverage_.end(), 0);
  for (int y = 0; y < kSolidSide; ++y) {
    std::fill_n(coverage_.begin() + static_cast<std::ptrdiff_t>(y) * width_, kSolidSide, 255);
  }
  // The block opens the first shelf; glyphs short enough go beside it.
  shelves_ = {Shelf{0, kSolidSide + kGap, kSolidSide + kGap}};
  for (auto& [size, face] : faces_) face->glyphs_.clear();
  overflowed_ = false;
  MarkRows(0, height_);
}

size_t FontAtlas::GlyphCount() const {
  size_t count = 0;
  // A character cached at two sizes counts twice, and characters standing in as '?' count too.
  for (const auto& [size, face] : faces_) count += face->glyphs_.size();
  return count;
}

std::pair<int, int> FontAtlas::TakeChangedRows() {
  const std::pair<int, int> rows{changedFirst_, changedEnd_};
  // Equal ends mean no changes, so a second call in a row returns an empty range.
  changedFirst_ = changedEnd_ = 0;
  return rows;
}

void FontAtlas::MarkRows(int first, int end) {
  if (changedFirst_ == changedEnd_) {
    changedFirst_ = first;
    changedEnd_ = end;
  } else {
    // One range covers everything, gaps included: rows 4 to 10 and then 20 to 30 become 4 to 30,
    // the end being exclusive.
    changedFirst_ = std::min(changedFirst_, first);
    changedEnd_ = std::max(changedEnd_, end);
  }
}

bool FontAtlas::Grow() {
  if (height_ >= kMaxHeight) return false;
  // Rows are appended below, so every glyph keeps its texels.
  const int old = height_;
  height_ *= 2;
  coverage_.resize(static_cast<size_t>(width_) * height_, 0);
  MarkRows(old, height_);
  return true;
}

bool FontAtlas::Place(int w, int h, int& x, int& y) {
  const int needW = w + kGap;
  const int needH = h + kGap;
  // Growing adds height only, so a glyph wider than the sheet can never fit.
  if (needW > width_) {
    overflowed_ = true;
    return false;
  }
  // The shortest shelf it fits, if that wastes little of the shelf's height.
  Shelf* best = nullptr;
  for (Shelf& shelf : shelves_) {
    if (shelf.height < needH || shelf.x + needW > width_) continue;
    // With needH 16 the limit is 16 + 4 + 2 = 22, so a shelf 23 high is passed over rather than
    // wasted on short glyphs.
    if (shelf.height > needH + needH / 4 + 2) continue;
    if (best == nullptr || shelf.height < best->height) best = &shelf;
  }
  if (best == nullptr) {
    // Clear leaves one shelf in place, so back() is valid, and new shelves go directly below the
    // last.
    const int top = shelves_.back().y + shelves_.back().height;
    // A loop, as one doubling may not make enough room for a tall glyph.
    while (top + needH > height_) {
      if (!Grow()) {
        overflowed_ = true;
        return false;
      }
    }
    shelves_.push_back(Shelf{top, needH, 0});
    best = &shelves_.back();
  }
  x = best->x;
  y = best->y;
  best->x += needW;
  return true;
}

}  // namespace engine
