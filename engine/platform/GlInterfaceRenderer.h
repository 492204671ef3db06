#pragma once

#include <epoxy/gl.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/platform/FontAtlas.h"
#include "engine/platform/GlProgram.h"

namespace engine {

class GlTextureCache;
class Scene;
class Texture;
struct Rect;
struct Color;

// Draws the scene's interface over the frame, exactly as the interface layout lists it:
// rectangles (plain or textured), texts from the font atlas and text cursors, in order, with
// as few draw calls as texture changes allow.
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
  GLuint SheetTexture(const GlyphSheet& sheet);

  GlProgram program_;
  GLint screen_ = -1;
  GLint mode_ = -1;
  GLint sampler_ = -1;
  GLuint vao_ = 0;
  GLuint buffer_ = 0;
  std::unique_ptr<FontAtlas> font_;
  bool fontFailed_ = false;
  // GPU copies of the font sheets, by sheet serial.
  std::unordered_map<uint64_t, GLuint> sheetTextures_;
  // The sheets the frame being drawn uses.
  std::unordered_set<uint64_t> sheetsThisFrame_;
  std::vector<Vertex> vertices_;
  std::vector<Run> runs_;
};

}  // namespace engine
