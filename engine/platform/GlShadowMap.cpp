/*
 * Keeps two depth textures, each with its own framebuffer, and switches drawing between them.
 * Prepare has to come first, and when it returns true the still map must be drawn again through
 * BeginStill before BeginMoving copies it or the scene samples it. Both Begin methods leave their
 * framebuffer and viewport set, so the caller has to restore its own afterwards.
 */
#include "engine/platform/GlShadowMap.h"

namespace engine {

// The context that made these objects must still be current.
GlShadowMap::~GlShadowMap() {
  still_.Release();
  moving_.Release();
}

void GlShadowMap::Layer::Allocate(int size) {
  if (texture == 0) glGenTextures(1, &texture);
  if (framebuffer == 0) glGenFramebuffers(1, &framebuffer);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Makes a lookup return the result of comparing depths, as sampler2DShadow needs: 1 where the
  // given depth is at most the stored one.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  // Filtered, a lookup compares the four texels round it and blends the four answers by where
  // it lies between them: the soft edge of a shadow for the price of one lookup.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
  const GLenum none = GL_NONE;
  // Without a colour attachment, desktop OpenGL 3.3 counts the framebuffer as incomplete unless
  // drawing and reading colour are both turned off.
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
}

void GlShadowMap::Layer::Release() {
  glDeleteFramebuffers(1, &framebuffer);
  glDeleteTextures(1, &texture);
  framebuffer = texture = 0;
}

bool GlShadowMap::Prepare(int size) {
  if (size == size_) return false;
  still_.Allocate(size);
  moving_.Allocate(size);
  size_ = size;
  return true;
}

void GlShadowMap::BeginStill() {
  glBindFramebuffer(GL_FRAMEBUFFER, still_.framebuffer);
  glViewport(0, 0, size_, size_);
  glClear(GL_DEPTH_BUFFER_BIT);
}

// No clear is needed, since the copy overwrites the whole map. Copying depth requires matching
// formats and nearest filtering, which is why both layers are allocated alike.
void GlShadowMap::BeginMoving() {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, still_.framebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, moving_.framebuffer);
  glBlitFramebuffer(0, 0, size_, size_, 0, 0, size_, size_, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, moving_.framebuffer);
  glViewport(0, 0, size_, size_);
}

}  // namespace engine
