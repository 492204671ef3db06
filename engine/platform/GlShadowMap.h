#pragma once

#include <epoxy/gl.h>

namespace engine {

// The sun's depth map: a square depth texture sampled with hardware comparison.
class GlShadowMap {
 public:
  GlShadowMap() = default;
  GlShadowMap(const GlShadowMap&) = delete;
  GlShadowMap& operator=(const GlShadowMap&) = delete;
  ~GlShadowMap();

  // (Re)allocates at `size` texels and binds it for drawing depth. Soft shadows filter between
  // texels; hard ones take the nearest.
  void BeginDrawing(int size, bool soft);
  GLuint texture() const { return texture_; }
  int size() const { return size_; }

 private:
  GLuint framebuffer_ = 0;
  GLuint texture_ = 0;
  int size_ = 0;
  int filter_ = 0;
};

}  // namespace engine
