#pragma once

#include <epoxy/gl.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

struct SDL_Window;

namespace engine {

// Shows finished frames in a window from a thread of its own. On the software renderer a
// window's swap waits for the whole picture and then copies it to the screen; done here, the
// game draws its next frame meanwhile. The presenter has a GL context of its own, shared with
// the one the game draws with, and touches nothing but the textures and fences handed to it.
// At most one frame waits to be shown, and every frame handed over is shown, the newest last.
class GlPresenter {
 public:
  // Needs the game's context current on the calling thread, which it leaves current. Throws
  // std::runtime_error with SDL's message when the second context cannot be had.
  GlPresenter(SDL_Window* window, bool vsync);
  GlPresenter(const GlPresenter&) = delete;
  GlPresenter& operator=(const GlPresenter&) = delete;
  // Shows what was handed over, then stops the thread and lets go of its context.
  ~GlPresenter();

  // Returns once `texture` is neither waiting to be shown nor being shown, so it may be drawn
  // into again.
  void WaitUntilFree(GLuint texture);
  // Hands over a frame of `width` x `height` pixels drawn into `texture` by the calling
  // thread's context; it is shown once the driver has finished drawing it. Waits only while an
  // earlier frame still waits to be shown.
  void Present(GLuint texture, int width, int height);
  // Returns once every frame handed over is on screen.
  void WaitShown();

  // Whether the swaps wait for the display (the driver may refuse).
  bool vsync() const { return vsync_; }
  uint64_t framesShown() const;

 private:
  struct Frame {
    GLuint texture = 0;
    int width = 0;
    int height = 0;
    GLsync drawn = nullptr;
  };

  void Run(bool vsync);
  void Show(const Frame& frame, GLuint readFramebuffer);

  SDL_Window* window_;
  void* context_ = nullptr;
  bool vsync_ = false;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool started_ = false;
  bool running_ = false;  // the thread holds its context
  bool stopping_ = false;
  Frame waiting_;       // texture 0 when none
  GLuint showing_ = 0;  // the texture being shown, 0 when none
  uint64_t framesShown_ = 0;
  std::thread thread_;
};

}  // namespace engine
