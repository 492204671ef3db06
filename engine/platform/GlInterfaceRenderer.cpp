/*
 * Turns a scene's interface items into coloured, textured quads and draws them in list order,
 * merging neighbours that share a texture and mode into one draw call. Draw collects the items,
 * lays out the texts, uploads the glyph sheet, then builds vertices_ and runs_ and submits them.
 * Layout has to come before the upload, because it can add glyphs and grow the sheet. Layouts,
 * vertices and runs are rebuilt as items are drawn, while the font and its sheet texture persist
 * between frames.
 */
#include "engine/platform/GlInterfaceRenderer.h"

#include <cmath>
#include <cstddef>

#include "engine/assets/Texture.h"
#include "engine/core/Log.h"
#include "engine/platform/GlTextureCache.h"
#include "engine/platform/TextLayout.h"
#include "engine/ui/UiLayout.h"

namespace engine {

namespace {

constexpr int kModeImage = 0;
constexpr int kModeGlyphs = 1;

}  // namespace

GlInterfaceRenderer::GlInterfaceRenderer(GlDialect dialect)
    : program_(dialect, GlShaderSources::UiVertex(), GlShaderSources::UiFragment()) {
  screen_ = program_.Uniform("u_screen");
  mode_ = program_.Uniform("u_mode");
  sampler_ = program_.Uniform("u_texture");
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &buffer_);
  // The attribute pointers stay tied to buffer_ through the vertex array, so Draw just refills
  // that buffer.
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  const GLsizei stride = sizeof(Vertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(Vertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(Vertex, r)));
  glBindVertexArray(0);
}

GlInterfaceRenderer::~GlInterfaceRenderer() {
  if (sheet_ != 0) glDeleteTextures(1, &sheet_);
  glDeleteBuffers(1, &buffer_);
  glDeleteVertexArrays(1, &vao_);
}

GLuint GlInterfaceRenderer::SheetTexture() {
  if (sheet_ == 0) {
    glGenTextures(1, &sheet_);
    glBindTexture(GL_TEXTURE_2D, sheet_);
    // Glyphs land on whole pixels at the size they were baked for: nearest is exact.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  glBindTexture(GL_TEXTURE_2D, sheet_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Taken even when the whole sheet is sent below, so that the same rows aren't reported and
  // uploaded again next time.
  const auto [first, end] = font_->TakeChangedRows();
  const uint8_t* texels = font_->coverage().data();
  const int width = font_->width();
  // A grown sheet needs new texture storage, so it is sent whole: growing from 256 to 512 rows
  // uploads all 512.
  if (sheetHeight_ != font_->height()) {
    sheetHeight_ = font_->height();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, sheetHeight_, 0, GL_RED, GL_UNSIGNED_BYTE, texels);
  } else if (first < end) {
    // Only the rows the frame's new glyphs went into.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, width, end - first, GL_RED, GL_UNSIGNED_BYTE,
                    texels + static_cast<size_t>(first) * width);
  }
  return sheet_;
}

void GlInterfaceRenderer::AddQuad(const Rect& rect, float u0, float v0, float u1, float v1,
                                  const Color& color, GLuint texture, int mode) {
  // Just the last run can be extended, since joining an earlier one would change what covers what.
  // A panel and a label on the sheet make one run; an image drawn between them makes it three.
  if (runs_.empty() || runs_.back().texture != texture || runs_.back().mode != mode) {
    runs_.push_back(Run{texture, mode, vertices_.size(), 0});
  }
  // (u0, v0) is the image's top-left; the rectangle's top is yMax.
  const Vertex topLeft{rect.xMin(), rect.yMax(), u0, v0, color.r, color.g, color.b, color.a};
  const Vertex topRight{rect.xMax(), rect.yMax(), u1, v0, color.r, color.g, color.b, color.a};
  const Vertex bottomLeft{rect.xMin(), rect.yMin(), u0, v1, color.r, color.g, color.b, color.a};
  const Vertex bottomRight{rect.xMax(), rect.yMin(), u1, v1, color.r, color.g, color.b, color.a};
  vertices_.insert(vertices_.end(),
                   {topLeft, bottomLeft, bottomRight, topLeft, bottomRight, topRight});
  runs_.back().vertexCount += 6;
}

void GlInterfaceRenderer::LayOutTexts(const std::vector<UiDrawItem>& items) {
  // A sheet that filled up last time starts afresh; so does one this frame fills, and the
  // frame's texts are laid out again on it (a glyph without room would not be drawn).
  if (font_->overflowed()) font_->Clear();
  for (int attempt = 0; attempt < 2; ++attempt) {
    layouts_.clear();
    layouts_.reserve(items.size());
    for (const UiDrawItem& item : items) {
      const bool text = item.kind == UiDrawKind::Text || item.kind == UiDrawKind::Caret;
      // Draw skips text items by the same font-size test and takes layouts by position, so the two
      // conditions must stay in step or texts would get each other's layouts.
      if (!text || item.fontSize <= 0.0f) continue;
      layouts_.emplace_back(font_->Face(static_cast<int>(std::lround(item.fontSize))), item.text,
                            item.rect, item.alignment);
    }
    if (!font_->overflowed()) return;
    // Not after the second attempt, whose layouts are about to be drawn and refer to the sheet as
    // it is. The overflow mark then stays set and makes the next call start by clearing.
    if (attempt == 0) font_->Clear();
  }
  if (!overflowReported_) {
    Log::Warning(
        "Interface: this screen's texts need more glyphs than the font sheet holds; "
        "some characters are left out");
    overflowReported_ = true;
  }
}

int GlInterfaceRenderer::Draw(const Scene& scene, int width, int height, GlTextureCache& textures,
                              uint64_t frame) {
  const std::vector<UiDrawItem> items = UiLayout::CollectDrawList(scene);
  if (items.empty()) return 0;
  // A failed load is remembered, so the file isn't tried and the error isn't logged again on later
  // frames.
  if (!font_ && !fontFailed_) {
    try {
      font_ = std::make_unique<FontAtlas>(FontAtlas::DefaultFontPath());
    } catch (const std::exception& error) {
      Log::Error(std::string("Interface: texts cannot be drawn: ") + error.what());
      fontFailed_ = true;
    }
  }
  vertices_.clear();
  runs_.clear();
  // Plain rectangles sample the sheet's fully covered corner, so they join the texts' batch;
  // without a font they take the white texel of the texture cache.
  GLuint flat = textures.Get(nullptr, 0, frame);
  int flatMode = kModeImage;
  float flatU = 0.5f, flatV = 0.5f;
  float invWidth = 1.0f, invHeight = 1.0f;
  if (font_) {
    // Laying out may grow the sheet, so the texture and the inverse height are taken afterwards.
    // With 512 rows flatV is 2 / 512; a height of 256 from before the growth would give 2 / 256,
    // which is row 4 of the new sheet, just past the solid block.
    LayOutTexts(items);
    flat = SheetTexture();
    flatMode = kModeGlyphs;
    invWidth = 1.0f / static_cast<float>(font_->width());
    invHeight = 1.0f / static_cast<float>(font_->height());
    flatU = FontAtlas::kSolidCentre * invWidth;
    flatV = FontAtlas::kSolidCentre * invHeight;
  }
  size_t nextLayout = 0;
  for (const UiDrawItem& item : items) {
    switch (item.kind) {
      case UiDrawKind::Image:
      case UiDrawKind::SliderBackground:
      case UiDrawKind::SliderFill:
      case UiDrawKind::SliderHandle: {
        const Texture* texture = item.texture.TryGet();
        if (texture != nullptr && texture->width() > 0 && texture->height() > 0) {
          AddQuad(item.rect, 0.0f, 0.0f, 1.0f, 1.0f, item.color, textures.Get(texture, 0, frame),
                  kModeImage);
        } else {
          // An item without a usable texture becomes a plain rectangle: its four corners share one
          // texture coordinate, so the item's colour alone shows.
          AddQuad(item.rect, flatU, flatV, flatU, flatV, item.color, flat, flatMode);
        }
        break;
      }
      case UiDrawKind::Text:
      case UiDrawKind::Caret: {
        if (!font_ || item.fontSize <= 0.0f) break;
        // Advances for carets too, since LayOutTexts made a layout for both kinds.
        const TextLayout& layout = layouts_[nextLayout++];
        if (item.kind == UiDrawKind::Caret) {
          AddQuad(layout.CaretAt(item.caretIndex), flatU, flatV, flatU, flatV, item.color, flat,
                  flatMode);
          break;
        }
        for (const TextLayout::PlacedGlyph& glyph : layout.Glyphs()) {
          AddQuad(glyph.screen, glyph.u0 * invWidth, glyph.v0 * invHeight, glyph.u1 * invWidth,
                  glyph.v1 * invHeight, item.color, flat, kModeGlyphs);
        }
        break;
      }
    }
  }
  if (runs_.empty()) return 0;

  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  // Alpha takes a source factor of one so that an opaque target stays opaque: 0.5 over 1 gives 0.5
  // + 1 * 0.5 = 1, where the colour factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  program_.Use();
  glUniform2f(screen_, static_cast<float>(width), static_cast<float>(height));
  glUniform1i(sampler_, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
               vertices_.data(), GL_STREAM_DRAW);
  // No mode is -1, so the first run sets the uniform; later runs set it on a change.
  int mode = -1;
  for (const Run& run : runs_) {
    if (run.mode != mode) glUniform1i(mode_, mode = run.mode);
    glBindTexture(GL_TEXTURE_2D, run.texture);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.firstVertex),
                 static_cast<GLsizei>(run.vertexCount));
  }
  glBindVertexArray(0);
  // Leaves blending off and the depth test on, whatever they were before the call.
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  return static_cast<int>(runs_.size());
}

}  // namespace engine
