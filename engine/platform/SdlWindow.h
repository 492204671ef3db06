#pragma once

#include <string>

struct SDL_Window;

namespace engine {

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
};

// The game's window and its OpenGL context, made current on the calling thread.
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
  void Swap();

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool fullscreen_ = false;
  bool vsync_ = false;
  bool embedded_ = false;
};

}  // namespace engine
