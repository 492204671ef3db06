#include "engine/platform/FontAtlas.h"

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace engine {

struct FontAtlas::Font {
  std::vector<unsigned char> bytes;
  stbtt_fontinfo info{};
};

namespace {

// Everything the game's texts use: printable ASCII, Latin-1, a few typographic marks (dashes,
// quotes, the minus of a fine), the arrows and the reaction faces.
std::vector<int> BakedCodepoints() {
  std::vector<int> codepoints;
  for (int c = 32; c < 127; ++c) codepoints.push_back(c);
  for (int c = 160; c < 256; ++c) codepoints.push_back(c);
  for (int c : {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC, 0x2190,
                0x2191, 0x2192, 0x2193, 0x2212, 0x2639, 0x263A, 0x2713}) {
    codepoints.push_back(c);
  }
  return codepoints;
}

}  // namespace

const GlyphSheet::Glyph& GlyphSheet::Find(uint32_t codepoint) const {
  auto found = glyphs.find(codepoint);
  if (found != glyphs.end()) return found->second;
  return glyphs.at('?');
}

float GlyphSheet::Kerning(uint32_t left, uint32_t right) const {
  const auto* info = static_cast<const stbtt_fontinfo*>(font.get());
  const float scale = stbtt_ScaleForMappingEmToPixels(info, static_cast<float>(pixelSize));
  return scale * static_cast<float>(stbtt_GetCodepointKernAdvance(info, static_cast<int>(left),
                                                                  static_cast<int>(right)));
}

FontAtlas::FontAtlas(const std::string& path) : font_(std::make_shared<Font>()) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read the font file " + path);
  font_->bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  if (font_->bytes.empty() ||
      stbtt_InitFont(&font_->info, font_->bytes.data(),
                     stbtt_GetFontOffsetForIndex(font_->bytes.data(), 0)) == 0) {
    throw std::runtime_error(path + " is not a TrueType font");
  }
}

FontAtlas::~FontAtlas() = default;

std::string FontAtlas::DefaultFontPath() {
  return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

std::shared_ptr<const GlyphSheet> FontAtlas::Sheet(int pixelSize) {
  pixelSize = std::clamp(pixelSize, 4, 256);
  for (auto it = sheets_.begin(); it != sheets_.end(); ++it) {
    if ((*it)->pixelSize == pixelSize) {
      sheets_.splice(sheets_.begin(), sheets_, it);
      return sheets_.front();
    }
  }
  sheets_.push_front(Bake(pixelSize));
  if (sheets_.size() > kMaxSheets) sheets_.pop_back();
  return sheets_.front();
}

std::shared_ptr<GlyphSheet> FontAtlas::Bake(int pixelSize) {
  const std::vector<int> codepoints = BakedCodepoints();
  std::vector<stbtt_packedchar> packed(codepoints.size());
  auto sheet = std::make_shared<GlyphSheet>();
  sheet->pixelSize = pixelSize;
  // Start from a square that roughly fits every glyph cell and grow until they all go in.
  const double cell = pixelSize * 1.25 + 2.0;
  int side = 64;
  while (static_cast<double>(side) * side < cell * cell * static_cast<double>(codepoints.size()))
    side *= 2;
  for (;; side *= 2) {
    sheet->coverage.assign(static_cast<size_t>(side) * side, 0);
    stbtt_pack_context context;
    if (stbtt_PackBegin(&context, sheet->coverage.data(), side, side, 0, 1, nullptr) == 0) {
      throw std::runtime_error("cannot start packing a font sheet");
    }
    stbtt_pack_range range{};
    range.font_size = STBTT_POINT_SIZE(static_cast<float>(pixelSize));
    range.array_of_unicode_codepoints = const_cast<int*>(codepoints.data());
    range.num_chars = static_cast<int>(codepoints.size());
    range.chardata_for_range = packed.data();
    const int ok = stbtt_PackFontRanges(&context, font_->bytes.data(), 0, &range, 1);
    stbtt_PackEnd(&context);
    if (ok != 0) break;
    if (side >= 8192) throw std::runtime_error("font sheet does not fit at this size");
  }
  sheet->width = side;
  sheet->height = side;
  const float scale = stbtt_ScaleForMappingEmToPixels(&font_->info, static_cast<float>(pixelSize));
  int ascent = 0, descent = 0, lineGap = 0;
  stbtt_GetFontVMetrics(&font_->info, &ascent, &descent, &lineGap);
  sheet->ascent = ascent * scale;
  sheet->descent = descent * scale;
  sheet->lineGap = lineGap * scale;
  for (size_t i = 0; i < codepoints.size(); ++i) {
    const stbtt_packedchar& p = packed[i];
    sheet->glyphs[static_cast<uint32_t>(codepoints[i])] =
        GlyphSheet::Glyph{p.x0, p.y0, p.x1, p.y1, p.xoff, p.yoff, p.xoff2, p.yoff2, p.xadvance};
  }
  sheet->font = std::shared_ptr<const void>(font_, &font_->info);
  sheet->serial = nextSerial_++;
  return sheet;
}

}  // namespace engine
