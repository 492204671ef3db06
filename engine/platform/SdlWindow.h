#pragma once

#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

class GlPresenter;
class Texture;

struct WindowOptions {
  std::string title = "drivetown";
  int width = 1280;  // window points; high-DPI screens draw more pixels
  int height = 720;
  bool resizable = true;
  bool fullscreen = false;
  bool vsync = true;
  // A window that is never shown (tests and benchmarks on the offscreen video driver).
  bool hidden = false;
  // An OpenGL ES 3.0 context instead of desktop 3.3 core.
  bool embedded = false;
  // Frames are shown by a thread of their own (GlPresenter) while the game draws the next:
  // worth it where the swap waits for the picture, as a real window on the software renderer
  // does. The game then draws into the renderer's own colour buffers, which cost memory.
  bool presentThread = false;
};

// The game's window and its OpenGL context, made current on the calling thread. With a present
// thread the context is current with a hidden window of its own instead, because a window's
// drawing surface can be current on one thread only (EGL): the game then draws only into the
// renderer's framebuffers and the present thread alone draws into the window.
class SdlWindow {
 public:
  // Throws std::runtime_error with SDL's message when no window or context can be had.
  explicit SdlWindow(const WindowOptions& options = {});
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;
  ~SdlWindow();

  SDL_Window* handle() const { return window_; }
  // Pixels of the drawing surface.
  int DrawableWidth() const;
  int DrawableHeight() const;
  // Window points, which mouse and touch positions are reported in.
  int PointWidth() const;
  int PointHeight() const;
  float Dpi() const;

  // The picture the desktop shows for the window (title bar, task switcher). False when SDL
  // cannot take the image; the window keeps the desktop's default icon then.
  bool SetIcon(const Texture& image);

  void ToggleFullscreen();
  bool fullscreen() const { return fullscreen_; }
  // Whether swaps wait for the display (the driver may refuse).
  bool vsync() const { return vsync_; }
  bool embedded() const { return embedded_; }
  // The thread showing the frames the renderer hands it, or null when this thread swaps.
  GlPresenter* presenter() const { return presenter_.get(); }
  // Shows the frame just drawn; with a present thread the renderer has handed it over already
  // and nothing is left to do.
  void Swap();
  // Returns once the frame last drawn is on screen.
  void WaitShown();

 private:
  void StartPresenter(bool vsync);

  SDL_Window* window_ = nullptr;
  SDL_Window* drawing_ = nullptr;  // the context's own hidden window with a present thread
  void* context_ = nullptr;
  // Joined before the context and the windows go.
  std::unique_ptr<GlPresenter> presenter_;
  bool fullscreen_ = false;
  bool vsync_ = false;
  bool embedded_ = false;
};

}  // namespace engine
