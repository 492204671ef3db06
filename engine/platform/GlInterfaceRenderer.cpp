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
  for (auto& [serial, texture] : sheetTextures_) glDeleteTextures(1, &texture);
  glDeleteBuffers(1, &buffer_);
  glDeleteVertexArrays(1, &vao_);
}

GLuint GlInterfaceRenderer::SheetTexture(const GlyphSheet& sheet) {
  sheetsThisFrame_.insert(sheet.serial);
  auto found = sheetTextures_.find(sheet.serial);
  if (found != sheetTextures_.end()) return found->second;
  // Sheets the atlas no longer keeps are not drawn again; their copies go, but never one this
  // frame's earlier texts are already queued with: its name would come back for another sheet.
  if (sheetTextures_.size() >= FontAtlas::kMaxSheets) {
    for (auto it = sheetTextures_.begin(); it != sheetTextures_.end();) {
      if (sheetsThisFrame_.count(it->first) != 0) {
        ++it;
        continue;
      }
      glDeleteTextures(1, &it->second);
      it = sheetTextures_.erase(it);
    }
  }
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, sheet.width, sheet.height, 0, GL_RED, GL_UNSIGNED_BYTE,
               sheet.coverage.data());
  // Glyphs land on whole pixels at the size they were baked for: nearest is exact.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  sheetTextures_.emplace(sheet.serial, texture);
  return texture;
}

void GlInterfaceRenderer::AddQuad(const Rect& rect, float u0, float v0, float u1, float v1,
                                  const Color& color, GLuint texture, int mode) {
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

int GlInterfaceRenderer::Draw(const Scene& scene, int width, int height, GlTextureCache& textures,
                              uint64_t frame) {
  const std::vector<UiDrawItem> items = UiLayout::CollectDrawList(scene);
  if (items.empty()) return 0;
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
  sheetsThisFrame_.clear();
  const GLuint white = textures.Get(nullptr, 0, frame);
  for (const UiDrawItem& item : items) {
    switch (item.kind) {
      case UiDrawKind::Image:
      case UiDrawKind::SliderBackground:
      case UiDrawKind::SliderFill:
      case UiDrawKind::SliderHandle: {
        const Texture* texture = item.texture.TryGet();
        const GLuint id = textures.Get(texture, 0, frame);
        AddQuad(item.rect, 0.0f, 0.0f, 1.0f, 1.0f, item.color, id, kModeImage);
        break;
      }
      case UiDrawKind::Text:
      case UiDrawKind::Caret: {
        if (!font_ || item.fontSize <= 0.0f) break;
        const std::shared_ptr<const GlyphSheet> sheet =
            font_->Sheet(static_cast<int>(std::lround(item.fontSize)));
        const TextLayout layout(*sheet, item.text, item.rect, item.alignment);
        if (item.kind == UiDrawKind::Caret) {
          AddQuad(layout.CaretAt(item.caretIndex), 0, 0, 1, 1, item.color, white, kModeImage);
          break;
        }
        const GLuint id = SheetTexture(*sheet);
        for (const TextLayout::PlacedGlyph& glyph : layout.Glyphs()) {
          AddQuad(glyph.screen, glyph.u0, glyph.v0, glyph.u1, glyph.v1, item.color, id,
                  kModeGlyphs);
        }
        break;
      }
    }
  }
  if (runs_.empty()) return 0;

  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  program_.Use();
  glUniform2f(screen_, static_cast<float>(width), static_cast<float>(height));
  glUniform1i(sampler_, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
               vertices_.data(), GL_STREAM_DRAW);
  for (const Run& run : runs_) {
    glUniform1i(mode_, run.mode);
    glBindTexture(GL_TEXTURE_2D, run.texture);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.firstVertex),
                 static_cast<GLsizei>(run.vertexCount));
  }
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  return static_cast<int>(runs_.size());
}

}  // namespace engine
