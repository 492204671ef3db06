#pragma once

#include <epoxy/gl.h>

namespace engine {

// The sun's depth maps, square depth textures sampled with hardware comparison: one holds the
// still scenery and is drawn only when the sun's view of it changes; the other, the one the
// scene samples, starts each frame as a copy of it and adds what moves.
class GlShadowMap {
 public:
  GlShadowMap() = default;
  GlShadowMap(const GlShadowMap&) = delete;
  GlShadowMap& operator=(const GlShadowMap&) = delete;
  ~GlShadowMap();

  // Makes both maps `size` texels square; true when that (re)allocated them, which loses what
  // the still map held.
  bool Prepare(int size);
  // Binds the still map for drawing depth, cleared.
  void BeginStill();
  // Binds the sampled map for drawing depth, holding a copy of the still map.
  void BeginMoving();
  // What the scene samples: the still map itself on frames nothing moving casts a shadow.
  GLuint texture(bool withMoving) const { return withMoving ? moving_.texture : still_.texture; }
  int size() const { return size_; }

 private:
  // Lookups compare one texel each; the shader blends the comparisons.
  struct Layer {
    GLuint framebuffer = 0;
    GLuint texture = 0;
    void Allocate(int size);
    void Release();
  };
  Layer still_;
  Layer moving_;
  int size_ = 0;
};

}  // namespace engine
