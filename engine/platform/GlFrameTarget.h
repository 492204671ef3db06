#pragma once

#include <epoxy/gl.h>

#include <memory>

namespace engine {

class Texture;

// Where a frame is drawn before it reaches the window: a multisampled framebuffer when
// anti-aliasing is on, resolved into a plain one that the interface is drawn over, that
// screenshots read back and that is finally copied to the window.
class GlFrameTarget {
 public:
  GlFrameTarget();
  GlFrameTarget(const GlFrameTarget&) = delete;
  GlFrameTarget& operator=(const GlFrameTarget&) = delete;
  ~GlFrameTarget();

  // Resizes or changes the sample count; samples above what the driver offers are lowered to
  // its maximum (logged once).
  void Prepare(int width, int height, int samples);
  // Binds the framebuffer the scene is drawn into.
  void BindScene() const;
  // Resolves the scene into the plain framebuffer and binds that for the interface.
  void Resolve() const;
  // Copies the finished frame into `window` (the default framebuffer is 0).
  void Present(GLuint window, int windowWidth, int windowHeight) const;
  // The finished frame, row 0 at the top.
  std::shared_ptr<Texture> Read() const;

  int width() const { return width_; }
  int height() const { return height_; }
  // The samples actually in use.
  int samples() const { return samples_; }

 private:
  void Release();

  int width_ = 0;
  int height_ = 0;
  int samples_ = -1;
  int maxSamples_ = 0;
  bool warned_ = false;
  GLuint resolved_ = 0, resolvedColor_ = 0, resolvedDepth_ = 0;
  GLuint multisampled_ = 0, multisampledColor_ = 0, multisampledDepth_ = 0;
};

}  // namespace engine
