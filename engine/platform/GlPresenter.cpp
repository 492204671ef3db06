#include "engine/platform/GlPresenter.h"

#include <SDL2/SDL.h>

#include <stdexcept>
#include <string>

namespace engine {

GlPresenter::GlPresenter(SDL_Window* window, bool vsync) : window_(window) {
  SDL_Window* drawingWindow = SDL_GL_GetCurrentWindow();
  SDL_GLContext drawing = SDL_GL_GetCurrentContext();
  SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
  context_ = SDL_GL_CreateContext(window_);
  SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
  // Making the new context made it current here; the game goes on drawing with its own.
  SDL_GL_MakeCurrent(drawingWindow, drawing);
  if (context_ == nullptr) {
    throw std::runtime_error(std::string("cannot make a second, shared GL context: ") +
                             SDL_GetError());
  }
  thread_ = std::thread(&GlPresenter::Run, this, vsync);
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return started_; });
  if (!running_) {
    lock.unlock();
    thread_.join();
    SDL_GL_DeleteContext(context_);
    throw std::runtime_error(std::string("the present thread cannot draw into the window: ") +
                             SDL_GetError());
  }
}

GlPresenter::~GlPresenter() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
  // Released by its thread, so deleting it here waits for nobody.
  SDL_GL_DeleteContext(context_);
}

void GlPresenter::WaitUntilFree(GLuint texture) {
  std::unique_lock lock(mutex_);
  // No frame is ever handed over in texture 0.
  if (texture == 0) return;
  changed_.wait(lock, [&] { return waiting_.texture != texture && showing_ != texture; });
}

void GlPresenter::Present(GLuint texture, int width, int height) {
  // The fence goes out with the commands before it: the presenter's context cannot push this
  // context's commands to the driver.
  GLsync drawn = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  glFlush();
  {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return waiting_.texture == 0; });
    waiting_ = Frame{texture, width, height, drawn};
  }
  changed_.notify_all();
}

void GlPresenter::WaitShown() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return waiting_.texture == 0 && showing_ == 0; });
}

uint64_t GlPresenter::framesShown() const {
  std::lock_guard lock(mutex_);
  return framesShown_;
}

void GlPresenter::Run(bool vsync) {
  const bool current = SDL_GL_MakeCurrent(window_, context_) == 0;
  GLuint readFramebuffer = 0;
  if (current) {
    // Adaptive first (a late frame tears instead of waiting a whole refresh), then plain.
    vsync_ = vsync && (SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0);
    if (!vsync) SDL_GL_SetSwapInterval(0);
    // Framebuffers are not shared between contexts: the frames' textures are read through one
    // of this context's own.
    glGenFramebuffers(1, &readFramebuffer);
  }
  {
    std::lock_guard lock(mutex_);
    started_ = true;
    running_ = current;
  }
  changed_.notify_all();
  if (!current) {
    SDL_TLSCleanup();
    return;
  }

  for (;;) {
    Frame frame;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [this] { return waiting_.texture != 0 || stopping_; });
      if (waiting_.texture == 0) break;
      frame = waiting_;
      waiting_ = Frame{};
      showing_ = frame.texture;
    }
    changed_.notify_all();
    Show(frame, readFramebuffer);
    {
      std::lock_guard lock(mutex_);
      showing_ = 0;
      ++framesShown_;
    }
    changed_.notify_all();
  }
  glDeleteFramebuffers(1, &readFramebuffer);
  SDL_GL_MakeCurrent(window_, nullptr);
  // SDL keeps the current context per thread and frees that only for threads it started.
  SDL_TLSCleanup();
}

void GlPresenter::Show(const Frame& frame, GLuint readFramebuffer) {
  glClientWaitSync(frame.drawn, 0, ~GLuint64{0});
  glDeleteSync(frame.drawn);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, readFramebuffer);
  // Attached again each time: a texture the game has resized is seen anew only once bound.
  glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, frame.texture,
                         0);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, frame.width, frame.height, 0, 0, frame.width, frame.height,
                    GL_COLOR_BUFFER_BIT, GL_NEAREST);
  GLsync read = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  SDL_GL_SwapWindow(window_);
  // A driver whose swap returns before the copy is done would otherwise let the game draw
  // over the picture while it is still being read.
  glClientWaitSync(read, GL_SYNC_FLUSH_COMMANDS_BIT, ~GLuint64{0});
  glDeleteSync(read);
}

}  // namespace engine
