#pragma once

#include <epoxy/gl.h>

#include <memory>
#include <vector>

#include "engine/platform/FontAtlas.h"
#include "engine/platform/GlProgram.h"
#include "engine/platform/TextLayout.h"
#include "engine/ui/UiDrawItem.h"

namespace engine {

class GlTextureCache;
class Scene;
class Texture;
struct Rect;
struct Color;

// Draws the scene's interface over the frame, exactly as the interface layout lists it:
// rectangles (plain or textured), texts from the font atlas and text cursors, in order, from
// one vertex stream a frame. Texts, plain rectangles and cursors all sample the atlas's one
// sheet, so they share a draw call whatever their order; only a textured image (the colour
// picker's) starts another, and consecutive ones with the same texture share theirs.
class GlInterfaceRenderer {
 public:
  explicit GlInterfaceRenderer(GlDialect dialect);
  GlInterfaceRenderer(const GlInterfaceRenderer&) = delete;
  GlInterfaceRenderer& operator=(const GlInterfaceRenderer&) = delete;
  ~GlInterfaceRenderer();

  // Draws into the bound framebuffer of this pixel size; returns the draw calls made.
  int Draw(const Scene& scene, int width, int height, GlTextureCache& textures, uint64_t frame);

 private:
  struct Vertex {
    float x, y, u, v, r, g, b, a;
  };
  // A run of quads that share a texture and mode.
  struct Run {
    GLuint texture;
    int mode;
    size_t firstVertex;
    size_t vertexCount;
  };
  void AddQuad(const Rect& rect, float u0, float v0, float u1, float v1, const Color& color,
               GLuint texture, int mode);
  // Lays out every text of the frame in the order of their items, baking the glyphs the sheet
  // lacks, before any quad takes its place on the sheet.
  void LayOutTexts(const std::vector<UiDrawItem>& items);
  // The sheet's GPU copy, brought up to date.
  GLuint SheetTexture();

  GlProgram program_;
  GLint screen_ = -1;
  GLint mode_ = -1;
  GLint sampler_ = -1;
  GLuint vao_ = 0;
  GLuint buffer_ = 0;
  std::unique_ptr<FontAtlas> font_;
  bool fontFailed_ = false;
  bool overflowReported_ = false;
  GLuint sheet_ = 0;
  int sheetHeight_ = 0;  // of the GPU copy
  std::vector<TextLayout> layouts_;
  std::vector<Vertex> vertices_;
  std::vector<Run> runs_;
};

}  // namespace engine
