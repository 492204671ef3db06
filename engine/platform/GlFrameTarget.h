#pragma once

#include <epoxy/gl.h>

#include <memory>

namespace engine {

class GlPresenter;
class Texture;

// Where a frame is drawn. Without anti-aliasing the scene goes straight into the window's
// buffer; with it, into a multisampled framebuffer that one blit resolves into the window's
// buffer. The interface is drawn over the window's buffer after that, never multisampled, and
// screenshots read it back before it is shown.
// With a present thread, the target's own colour textures stand in for the window's buffer,
// two of them in turns so that one frame is drawn while the other is shown; one depth buffer
// serves both, since one context's commands run in order.
class GlFrameTarget {
 public:
  // `window` is the framebuffer of the window (0 for the default one).
  explicit GlFrameTarget(GLuint window = 0);
  GlFrameTarget(const GlFrameTarget&) = delete;
  GlFrameTarget& operator=(const GlFrameTarget&) = delete;
  ~GlFrameTarget();

  // Frames go to `presenter` (null: to the window's buffer) from the next one on. The presenter
  // must outlive the target.
  void PresentThrough(GlPresenter* presenter);
  // Resizes or changes the sample count; samples above what the driver offers are lowered to
  // its maximum (logged once).
  void Prepare(int width, int height, int samples);
  // Binds the framebuffer the scene is drawn into; with `multisampled` false, the window's
  // buffer even when samples are prepared.
  void BindScene(bool multisampled = true);
  // Resolves the scene into the window's buffer (unless `multisampled` is false: the scene was
  // drawn straight into it) and binds that for the interface.
  void Resolve(bool multisampled = true);
  // Hands the finished frame to the presenter, if there is one.
  void Present();
  // The finished frame, row 0 at the top: read from the window's buffer until it is swapped,
  // or from the colour texture it was drawn into until the frame after next.
  std::shared_ptr<Texture> Read() const;

  int width() const { return width_; }
  int height() const { return height_; }
  // The samples actually in use: a driver may give more than were asked for (one that offers
  // only 4 makes every multisampled buffer 4 samples deep).
  int samples() const { return drawnSamples_; }

 private:
  struct Colour {
    GLuint texture = 0, framebuffer = 0;
    int width = 0, height = 0;
  };

  void Release();
  void ReleaseColours();
  // The framebuffer that stands for the window this frame: with a presenter, the next colour
  // texture, once it is no longer shown, with a depth buffer when the scene is drawn there.
  GLuint Output(bool sceneHere);

  GLuint window_ = 0;
  int width_ = 0;
  int height_ = 0;
  int samples_ = -1;  // asked for, within the driver's maximum
  int drawnSamples_ = 0;
  int maxSamples_ = 0;
  bool warned_ = false;
  GLuint multisampled_ = 0, multisampledColor_ = 0, multisampledDepth_ = 0;
  GlPresenter* presenter_ = nullptr;
  Colour colours_[2];
  GLuint depth_ = 0;  // beside the colour textures, without samples
  int depthWidth_ = 0, depthHeight_ = 0;
  int current_ = 0;        // the colour texture drawn into last
  bool acquired_ = false;  // this frame's colour texture is free to draw into
};

}  // namespace engine
