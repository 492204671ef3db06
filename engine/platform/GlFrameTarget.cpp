#include "engine/platform/GlFrameTarget.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/assets/Texture.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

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
  if (samples < 2) samples = 0;
  if (width == width_ && height == height_ && samples == samples_) return;
  Release();
  width_ = width;
  height_ = height;
  samples_ = samples;
  drawnSamples_ = 0;
  if (samples_ == 0) return;

  // A resolve into a buffer of another format is refused by OpenGL ES: the samples take the
  // window's own format.
  glBindFramebuffer(GL_FRAMEBUFFER, window_);
  GLint alphaBits = 0;
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER,
                                        window_ == 0 ? GL_BACK : GL_COLOR_ATTACHMENT0,
                                        GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &alphaBits);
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

void GlFrameTarget::BindScene(bool multisampled) const {
  glBindFramebuffer(GL_FRAMEBUFFER, multisampled && samples_ > 0 ? multisampled_ : window_);
  glViewport(0, 0, width_, height_);
}

void GlFrameTarget::Resolve(bool multisampled) const {
  if (multisampled && samples_ > 0) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, multisampled_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, window_);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, window_);
  glViewport(0, 0, width_, height_);
}

std::shared_ptr<Texture> GlFrameTarget::Read() const {
  auto image = std::make_shared<Texture>(width_, height_);
  if (width_ <= 0 || height_ <= 0) return image;
  GLint previous = 0;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, window_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  std::vector<Color32> rows(static_cast<size_t>(width_) * height_);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
  // The framebuffer's first row is the bottom of the screen.
  auto& pixels = image->MutablePixels();
  const size_t stride = static_cast<size_t>(width_);
  for (int y = 0; y < height_; ++y) {
    std::copy_n(rows.begin() + static_cast<ptrdiff_t>((height_ - 1 - y) * stride), stride,
                pixels.begin() + static_cast<ptrdiff_t>(y * stride));
  }
  return image;
}

}  // namespace engine
