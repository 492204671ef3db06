/*
 * Chooses the framebuffer a frame is drawn into, resolves multisampled drawing into it and hands
 * the result on. A frame runs Prepare, BindScene, Resolve and Present in that order, and Read may
 * follow once the drawing is done. Output decides between the window and one of two colour
 * textures; with a presenter, acquired_ makes that choice hold from the first call in a frame
 * until Present. The GL context must be current throughout, also for construction and destruction.
 */
#include "engine/platform/GlFrameTarget.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/assets/Texture.h"
#include "engine/core/Log.h"
#include "engine/platform/GlPresenter.h"

namespace engine {

namespace {

// Checks whatever is bound to GL_FRAMEBUFFER, so the caller must have bound its framebuffer and
// attached the buffers first.
void CheckComplete(const char* what) {
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    throw std::runtime_error(std::string(what) + " framebuffer is incomplete (status " +
                             std::to_string(status) + ")");
  }
}

}  // namespace

GlFrameTarget::GlFrameTarget(GLuint window) : window_(window) {
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
}

GlFrameTarget::~GlFrameTarget() {
  Release();
  ReleaseColours();
}

void GlFrameTarget::PresentThrough(GlPresenter* presenter) {
  if (presenter == presenter_) return;
  // Runs before presenter_ changes, because the wait inside must go to the old presenter, the one
  // that may still be reading these textures.
  ReleaseColours();
  presenter_ = presenter;
  // The multisampled buffer takes the format of what it resolves into.
  samples_ = -1;
}

void GlFrameTarget::ReleaseColours() {
  // Not while the presenter may still be reading one.
  if (presenter_ != nullptr) presenter_->WaitShown();
  // GL ignores deletion of name 0, so entries that were never created need no test. The reset
  // sizes make Output allocate storage again.
  for (Colour& colour : colours_) {
    glDeleteFramebuffers(1, &colour.framebuffer);
    glDeleteTextures(1, &colour.texture);
    colour = Colour{};
  }
  glDeleteRenderbuffers(1, &depth_);
  depth_ = 0;
  depthWidth_ = depthHeight_ = 0;
  acquired_ = false;
}

void GlFrameTarget::Release() {
  glDeleteFramebuffers(1, &multisampled_);
  glDeleteRenderbuffers(1, &multisampledColor_);
  glDeleteRenderbuffers(1, &multisampledDepth_);
  multisampled_ = multisampledColor_ = multisampledDepth_ = 0;
}

void GlFrameTarget::Prepare(int width, int height, int samples) {
  if (samples > maxSamples_) {
    if (!warned_) {
      Log::Warning("Renderer: " + std::to_string(samples) +
                   " samples per pixel asked for, the driver offers at most " +
                   std::to_string(maxSamples_) + "; using " + std::to_string(maxSamples_));
      warned_ = true;
    }
    samples = maxSamples_;
  }
  // One sample per pixel is no anti-aliasing, so 1 and below become 0, which stands for no
  // multisampled buffer.
  if (samples < 2) samples = 0;
  // Compared after the lowering above, so asking for 16 where 8 is the maximum doesn't rebuild the
  // buffers on each call. The -1 that PresentThrough sets can't match, since samples is 0 or at
  // least 2 here.
  if (width == width_ && height == height_ && samples == samples_) return;
  Release();
  width_ = width;
  height_ = height;
  samples_ = samples;
  drawnSamples_ = 0;
  if (samples_ == 0) return;

  // A resolve into a buffer of another format is refused by OpenGL ES: the samples take the
  // window's own format, or that of the colour textures.
  GLint alphaBits = 8;
  if (presenter_ == nullptr) {
    glBindFramebuffer(GL_FRAMEBUFFER, window_);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER,
                                          window_ == 0 ? GL_BACK : GL_COLOR_ATTACHMENT0,
                                          GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &alphaBits);
  }
  glGenFramebuffers(1, &multisampled_);
  glBindFramebuffer(GL_FRAMEBUFFER, multisampled_);
  glGenRenderbuffers(1, &multisampledColor_);
  glBindRenderbuffer(GL_RENDERBUFFER, multisampledColor_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, alphaBits > 0 ? GL_RGBA8 : GL_RGB8,
                                   width, height);
  glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES, &drawnSamples_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                            multisampledColor_);
  // Depth alone: nothing the game draws uses a stencil.
  glGenRenderbuffers(1, &multisampledDepth_);
  glBindRenderbuffer(GL_RENDERBUFFER, multisampledDepth_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                            multisampledDepth_);
  CheckComplete("multisampled");
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, window_);
}

GLuint GlFrameTarget::Output(bool sceneHere) {
  if (presenter_ == nullptr) return window_;
  if (acquired_) return colours_[current_].framebuffer;
  current_ = 1 - current_;
  Colour& colour = colours_[current_];
  presenter_->WaitUntilFree(colour.texture);
  acquired_ = true;
  const bool resized = colour.width != width_ || colour.height != height_;
  if (colour.texture == 0) {
    glGenTextures(1, &colour.texture);
    glGenFramebuffers(1, &colour.framebuffer);
  }
  if (resized) {
    // The caller's texture binding is put back below, so allocating in the middle of a frame
    // doesn't disturb it.
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glBindTexture(GL_TEXTURE_2D, colour.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    colour.width = width_;
    colour.height = height_;
  }
  // A multisampled scene has its own depth, so when Resolve makes the frame's first call, the
  // shared depth buffer is dropped. When the scene is drawn here, BindScene called first, and
  // Resolve gets the early return above with the depth still attached.
  const int depthWidth = sceneHere ? width_ : 0;
  const int depthHeight = sceneHere ? height_ : 0;
  if (depthWidth != depthWidth_ || depthHeight != depthHeight_) {
    glDeleteRenderbuffers(1, &depth_);
    depth_ = 0;
    if (depthWidth > 0) {
      glGenRenderbuffers(1, &depth_);
      glBindRenderbuffer(GL_RENDERBUFFER, depth_);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, depthWidth, depthHeight);
      glBindRenderbuffer(GL_RENDERBUFFER, 0);
    }
    depthWidth_ = depthWidth;
    depthHeight_ = depthHeight;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, colour.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour.texture, 0);
  // Attached again on each acquisition, since the buffer may have been replaced since this
  // framebuffer's last turn; name 0 detaches it.
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  if (resized) CheckComplete("colour");
  return colour.framebuffer;
}

void GlFrameTarget::BindScene(bool multisampled) {
  // With samples in use Output isn't called here, so the colour texture is neither acquired nor
  // waited for until Resolve.
  glBindFramebuffer(GL_FRAMEBUFFER, multisampled && samples_ > 0 ? multisampled_ : Output(true));
  glViewport(0, 0, width_, height_);
}

void GlFrameTarget::Resolve(bool multisampled) {
  // Fetched before the bindings below, since Output may bind its own framebuffer for both reading
  // and drawing.
  const GLuint output = Output(false);
  if (multisampled && samples_ > 0) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, multisampled_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, output);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, output);
  glViewport(0, 0, width_, height_);
}

void GlFrameTarget::Present() {
  if (presenter_ == nullptr || !acquired_) return;
  // The next Output call may now switch textures; current_ stays, so Read still finds this frame
  // after it was handed over.
  acquired_ = false;
  presenter_->Present(colours_[current_].texture, width_, height_);
}

std::shared_ptr<Texture> GlFrameTarget::Read() const {
  auto image = std::make_shared<Texture>(width_, height_);
  const Colour& drawn = colours_[current_];
  // The colour texture may not have the prepared size yet, as between a Prepare with a new size
  // and the next Output; the image is then returned without any pixels read into it.
  if (presenter_ != nullptr && (drawn.width != width_ || drawn.height != height_)) return image;
  if (width_ <= 0 || height_ <= 0) return image;
  GLint previous = 0;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, presenter_ != nullptr ? drawn.framebuffer : window_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  std::vector<Color32> rows(static_cast<size_t>(width_) * height_);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
  // The framebuffer's first row is the bottom of the screen.
  auto& pixels = image->MutablePixels();
  const size_t stride = static_cast<size_t>(width_);
  // Flips the rows: at height 3, y 0 takes row 2 and y 2 takes row 0.
  for (int y = 0; y < height_; ++y) {
    std::copy_n(rows.begin() + static_cast<ptrdiff_t>((height_ - 1 - y) * stride), stride,
                pixels.begin() + static_cast<ptrdiff_t>(y * stride));
  }
  return image;
}

}  // namespace engine
