#pragma once

#include <epoxy/gl.h>

#include <memory>

namespace engine {

class Texture;

// Where a frame is drawn. Without anti-aliasing the scene goes straight into the window's
// buffer; with it, into a multisampled framebuffer that one blit resolves into the window's
// buffer. The interface is drawn over the window's buffer after that, never multisampled, and
// screenshots read it back before it is shown.
class GlFrameTarget {
 public:
  // `window` is the framebuffer of the window (0 for the default one).
  explicit GlFrameTarget(GLuint window = 0);
  GlFrameTarget(const GlFrameTarget&) = delete;
  GlFrameTarget& operator=(const GlFrameTarget&) = delete;
  ~GlFrameTarget();

  // Resizes or changes the sample count; samples above what the driver offers are lowered to
  // its maximum (logged once).
  void Prepare(int width, int height, int samples);
  // Binds the framebuffer the scene is drawn into; with `multisampled` false, the window's
  // buffer even when samples are prepared.
  void BindScene(bool multisampled = true) const;
  // Resolves the scene into the window's buffer (unless `multisampled` is false: the scene was
  // drawn straight into it) and binds that for the interface.
  void Resolve(bool multisampled = true) const;
  // The finished frame, row 0 at the top: read from the window's buffer until it is swapped.
  std::shared_ptr<Texture> Read() const;

  int width() const { return width_; }
  int height() const { return height_; }
  // The samples actually in use: a driver may give more than were asked for (one that offers
  // only 4 makes every multisampled buffer 4 samples deep).
  int samples() const { return drawnSamples_; }

 private:
  void Release();

  GLuint window_ = 0;
  int width_ = 0;
  int height_ = 0;
  int samples_ = -1;  // asked for, within the driver's maximum
  int drawnSamples_ = 0;
  int maxSamples_ = 0;
  bool warned_ = false;
  GLuint multisampled_ = 0, multisampledColor_ = 0, multisampledDepth_ = 0;
};

}  // namespace engine
