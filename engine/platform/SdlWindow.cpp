/*
 * Opens the window and its OpenGL context, and decides who shows the frames. Without a present
 * thread, the context draws into the window and Swap shows the result. With one, StartPresenter
 * moves the context to a hidden window and leaves the visible one to GlPresenter, so Swap does
 * nothing and WaitShown asks the presenter. If that thread cannot start, the window falls back to
 * swapping by itself. Sizes are asked from SDL on every call, so they follow a resize without any
 * stored state.
 */
#include "engine/platform/SdlWindow.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <stdexcept>

#include "engine/assets/Texture.h"
#include "engine/core/Log.h"
#include "engine/platform/GlPresenter.h"

namespace engine {

namespace {

std::runtime_error SdlError(const std::string& what) {
  return std::runtime_error(what + ": " + SDL_GetError());
}

}  // namespace

// The GL attributes must be set before the window is created, as SDL picks the window's pixel
// format from them. The destructor does not run when a constructor throws, so each failure undoes
// the earlier steps itself.
SdlWindow::SdlWindow(const WindowOptions& options) : embedded_(options.embedded) {
  SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw SdlError("cannot start the video system");
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                      options.embedded ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, options.embedded ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // Without anti-aliasing the scene is drawn straight into the window, which needs a depth
  // buffer for it; multisampling lives in the renderer's own framebuffer. With a present thread
  // the renderer draws only into its own, but the window keeps a depth buffer for the frames
  // shown without one, should the thread not start.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             options.width, options.height, flags);
  if (window_ == nullptr) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw SdlError("cannot open a window");
  }
  // The new context is also made current on this thread, with the visible window.
  context_ = SDL_GL_CreateContext(window_);
  if (context_ == nullptr) {
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw SdlError(options.embedded ? "cannot get an OpenGL ES 3.0 context"
                                    : "cannot get an OpenGL 3.3 core context");
  }
  fullscreen_ = options.fullscreen;
  if (options.presentThread) StartPresenter(options.vsync);
  // The presenter has settled vsync for its own swaps. When it did not start, the lines below set
  // it up for this thread.
  if (presenter_) return;
  // Adaptive vsync first (a late frame tears instead of waiting a whole refresh), then plain.
  vsync_ = options.vsync && (SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0);
  // The driver's default may be to wait, so no vsync has to be asked for.
  if (!options.vsync) SDL_GL_SetSwapInterval(0);
}

// The context must leave the visible window before the presenter is built, because that window's
// surface can be current on one thread only. Any failure ends in the catch block, which makes the
// context current with the visible window again and only then destroys the hidden one.
void SdlWindow::StartPresenter(bool vsync) {
  drawing_ = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1, 1,
                              SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  try {
    if (drawing_ == nullptr || SDL_GL_MakeCurrent(drawing_, context_) != 0) {
      throw SdlError("cannot draw beside the window");
    }
    presenter_ = std::make_unique<GlPresenter>(window_, vsync);
    vsync_ = presenter_->vsync();
  } catch (const std::exception& failure) {
    Log::Warning(std::string("Window: frames are shown without a thread of their own: ") +
                 failure.what());
    SDL_GL_MakeCurrent(window_, context_);
    if (drawing_ != nullptr) SDL_DestroyWindow(drawing_);
    drawing_ = nullptr;
  }
}

// The surface borrows the texture's pixels instead of copying them, so freeing it leaves the
// texture intact. Rows are packed at four bytes a pixel: an image 64 wide has rows of 256 bytes.
bool SdlWindow::SetIcon(const Texture& image) {
  if (image.width() <= 0 || image.height() <= 0) return false;
  // SDL only reads the pixels while it copies them into the window's icon.
  void* pixels = const_cast<Color32*>(image.Pixels().data());
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      pixels, image.width(), image.height(), 32, image.width() * 4, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) return false;
  SDL_SetWindowIcon(window_, surface);
  SDL_FreeSurface(surface);
  return true;
}

// The context goes before the windows it was used with, and the video system goes last.
SdlWindow::~SdlWindow() {
  presenter_.reset();
  SDL_GL_DeleteContext(context_);
  if (drawing_ != nullptr) SDL_DestroyWindow(drawing_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int SdlWindow::DrawableWidth() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return w;
}

int SdlWindow::DrawableHeight() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return h;
}

int SdlWindow::PointWidth() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return w;
}

int SdlWindow::PointHeight() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return h;
}

// Scales the display's diagonal density by pixels per point: 96 on a window of 1280 points and
// 2560 pixels gives 192.
float SdlWindow::Dpi() const {
  float diagonal = 0.0f;
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (display >= 0 && SDL_GetDisplayDPI(display, &diagonal, nullptr, nullptr) == 0 &&
      diagonal > 0.0f) {
    // Points are what the system scales; pixels per point raise the density.
    return diagonal * static_cast<float>(DrawableWidth()) /
           static_cast<float>(PointWidth() > 0 ? PointWidth() : 1);
  }
  // Used when SDL cannot name the display or its density.
  return 96.0f;
}

// Fullscreen keeps the desktop's resolution instead of changing the display mode. The flag flips
// only after SDL succeeds, so a failed switch leaves it matching the window.
void SdlWindow::ToggleFullscreen() {
  const Uint32 flag = fullscreen_ ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (SDL_SetWindowFullscreen(window_, flag) != 0) {
    Log::Warning(std::string("Window: cannot switch fullscreen: ") + SDL_GetError());
    return;
  }
  fullscreen_ = !fullscreen_;
}

void SdlWindow::Swap() {
  if (!presenter_) SDL_GL_SwapWindow(window_);
}

void SdlWindow::WaitShown() {
  if (presenter_) {
    presenter_->WaitShown();
  } else {
    glFinish();
  }
}

}  // namespace engine
