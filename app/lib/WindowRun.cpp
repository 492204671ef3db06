#include "app/lib/WindowRun.h"

#include <epoxy/gl.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "app/autopilot/StopRequest.h"
#include "app/lib/GameSetup.h"
#include "app/lib/StartTimeline.h"
#include "engine/assets/Texture.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/device/Device.h"
#include "engine/device/SdlDevice.h"
#include "engine/input/Screen.h"
#include "engine/platform/FrameTimeStats.h"
#include "engine/platform/GlRenderer.h"
#include "engine/platform/PngFile.h"
#include "engine/platform/SdlAudio.h"
#include "engine/platform/SdlEventPump.h"
#include "engine/platform/SdlWindow.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"

namespace app {

namespace {

using Clock = std::chrono::steady_clock;

// DRIVETOWN_VSYNC=0 lets frames run as fast as they can (frame-time measurements).
bool VsyncWanted() {
  const char* value = std::getenv("DRIVETOWN_VSYNC");
  return value == nullptr || std::strcmp(value, "0") != 0;
}

// DRIVETOWN_PRESENT=1 shows the frames from a thread of their own, so that the game draws its
// next frame while the swap waits for the picture. It is off unless asked for: on the software
// renderer in a quiet window it took Mid from 17.2 to 16.0 ms a frame and Low from 7.9 to
// 5.4 ms, but the copy into the window costs the processor 4 to 11 ms a frame more and the
// second context and colour buffers 22 MiB more, which takes Low past 150 MiB.
bool PresentThreadWanted() {
  const char* wanted = std::getenv("DRIVETOWN_PRESENT");
  return wanted != nullptr && std::strcmp(wanted, "1") == 0;
}

void PublishScreen(engine::SdlWindow& window, engine::GlRenderer& renderer) {
  const int width = window.DrawableWidth();
  const int height = window.DrawableHeight();
  if (width <= 0 || height <= 0) return;  // minimised
  renderer.SetSize(width, height);
  engine::Screen::SetResolution(width, height);
  engine::Screen::SetDpi(window.Dpi());
}

// Processor time of the whole process (every thread, the driver's too), in seconds.
double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void PrintStatistics(const engine::FrameTimeStats& frames, const engine::RenderSystem& render,
                     const engine::GlRenderer& renderer, bool presentThread,
                     double cpuSecondsPerFrame, double firstShown) {
  const engine::RenderStats& last = render.LastFrame();
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("drivetown: frame times (first frame left out): %s\n", frames.Summary().c_str());
  // A script that notes the clock before starting the game learns how long the start took.
  std::printf("drivetown: first frame shown at %.6f s on the wall clock\n", firstShown);
  // Unlike the frame times, the work a frame takes does not grow when other programs share the
  // processor.
  std::printf("drivetown: processor time per frame, all threads: %.2f ms\n",
              cpuSecondsPerFrame * 1000.0);
  std::printf(
      "drivetown: last frame: %d draw calls (%d shadow, %d interface), %zu triangles, "
      "%zu static batches (%zu far versions), %zu moving renderers, %zu culled, %zu pieces "
      "hidden behind others\n",
      last.drawCalls, last.shadowDrawCalls, last.interfaceDrawCalls, last.triangles,
      last.staticBatches, last.farBatches, last.instances, last.culled, last.occluded);
  const int asked = engine::QualitySettings::antiAliasing();
  const std::string samples =
      std::to_string(renderer.samplesInUse()) + " samples per pixel" +
      (asked == renderer.samplesInUse() ? "" : " (" + std::to_string(asked) + " asked for)");
  std::printf(
      "drivetown: %dx%d pixels, %s, %s%s; peak memory %.1f MiB, GPU "
      "buffers and textures %.1f MiB\n",
      renderer.Width(), renderer.Height(), samples.c_str(),
      reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
      presentThread ? ", shown by a thread of their own" : "",
      static_cast<double>(usage.ru_maxrss) / 1024.0,
      static_cast<double>(renderer.GpuBytes()) / (1024.0 * 1024.0));
}

bool WriteScreenshot(engine::GlRenderer& renderer, const std::string& file) {
  try {
    engine::PngFile::Write(*renderer.CaptureLastFrame(), file);
    std::printf("drivetown: wrote %s\n", file.c_str());
    return true;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "drivetown: %s\n", error.what());
    return false;
  }
}

// Shows each frame that someone else runs (the autopilot), and keeps a picture every two
// seconds of game time when asked.
class WindowPresenter : public engine::EngineSystem {
 public:
  WindowPresenter(engine::SdlWindow& window, engine::SdlEventPump& events,
                  engine::GlRenderer& renderer, std::string shots)
      : window_(window), events_(events), renderer_(renderer), shots_(std::move(shots)) {}

  // A frame is shown when the next one begins: until then its picture stays readable for
  // the routines waiting for the end of the frame, the pictures kept and the last screenshot.
  void InputPhase(engine::Scene& /*scene*/) override { Show(); }

  void Draw(engine::Scene& /*scene*/) override {
    const engine::SdlEventPump::Result result = events_.Poll();
    // Closing the window ends the run the window shows.
    if (result.quit) RequestStop();
    if (result.resized) PublishScreen(window_, renderer_);
    drawn_ = true;
    const double now = engine::Engine::Current().clock().time;
    if (shots_.empty() || now < nextShot_) return;
    nextShot_ = now + kShotSeconds;
    char name[32];
    std::snprintf(name, sizeof name, "/shot-%04d.png", shotCount_++);
    engine::PngFile::Write(*renderer_.CaptureLastFrame(), shots_ + name);
  }

  void Show() {
    if (drawn_) window_.Swap();
    drawn_ = false;
  }

 private:
  static constexpr double kShotSeconds = 2.0;
  engine::SdlWindow& window_;
  engine::SdlEventPump& events_;
  engine::GlRenderer& renderer_;
  std::string shots_;
  bool drawn_ = false;
  double nextShot_ = 0.0;
  int shotCount_ = 0;
};

// The window shows the game's icon from its content; without one it keeps the desktop's default.
void ShowGameIcon(engine::SdlWindow& window, const Options& options) {
  try {
    const std::filesystem::path icon = LocateContent(options) / "icon.png";
    if (!window.SetIcon(*engine::PngFile::Read(icon.string()))) {
      engine::Log::Warning("the window cannot take the icon " + icon.string());
    }
  } catch (const std::exception& failure) {
    engine::Log::Warning(std::string("no window icon: ") + failure.what());
  }
}

// DRIVETOWN_WINDOW=1440x1080 opens the window at that size (screenshots of other shapes).
void WindowSizeWanted(engine::WindowOptions& window) {
  const char* value = std::getenv("DRIVETOWN_WINDOW");
  int width = 0;
  int height = 0;
  if (value != nullptr && std::sscanf(value, "%dx%d", &width, &height) == 2 && width > 0 &&
      height > 0) {
    window.width = width;
    window.height = height;
  }
}

int RunLoop(engine::Engine& engine, const Options& options, const std::function<int()>& install,
            const std::function<int()>& open, const std::function<int()>& drive) {
  // The game installs itself on a thread of its own while the window, its GL context and the
  // renderer come up: neither needs the other before the first scene opens, so the first
  // picture waits for the longer of the two instead of both.
  std::future<int> installed = std::async(std::launch::async, install);
  engine::WindowOptions windowOptions;
  windowOptions.vsync = VsyncWanted();
  windowOptions.presentThread = PresentThreadWanted();
  WindowSizeWanted(windowOptions);
  const engine::SceneManager& scenes = engine.Scenes();
  engine::SdlWindow window(windowOptions);
  scenes.Note("window and GL context open");
  ShowGameIcon(window, options);
  scenes.Note("window icon set");
  auto owned = std::make_unique<engine::GlRenderer>();
  engine::GlRenderer& renderer = *owned;
  renderer.PresentThrough(window.presenter());
  engine::SdlEventPump events(window);
  events.SetFocusHandler(&OnWindowFocus);
  scenes.Note("renderer and input made");
  if (const int status = installed.get()) return status;
  if (const int status = open()) return status;
  engine::RenderSystem& render = engine::RenderSystem::Of(engine);
  render.SetBackend(std::move(owned));
  // Whatever happens below, the renderer goes before the window takes its context with it.
  struct Detach {
    engine::RenderSystem& render;
    ~Detach() { render.SetBackend(nullptr); }
  } detach{render};
  PublishScreen(window, renderer);
  engine::Device::Install(std::make_unique<engine::SdlDevice>());
  scenes.Note("renderer drawing the scene");
  // A missing sound card is logged and the game goes on silently.
  engine::AudioSystem::Install(engine, std::make_unique<engine::SdlAudio>());
  scenes.Note("sound device open");

  if (drive) {
    if (!options.shots.empty()) std::filesystem::create_directories(options.shots);
    WindowPresenter& presenter = engine.AddSystem(
        std::make_unique<WindowPresenter>(window, events, renderer, options.shots));
    int status = drive();
    if (!options.screenshot.empty() && !WriteScreenshot(renderer, options.screenshot)) status = 1;
    presenter.Show();
    engine.RemoveSystem(presenter);
    return status;
  }

  engine::FrameTimeStats frameTimes;
  engine::FrameSplit split;
  double cpuAtStart = 0.0;
  double firstShown = 0.0;
  std::string shownScene;
  renderer.SetProfiling(options.profileFrame);
  int drawn = 0;
  int status = 0;
  bool shot = false;
  Clock::time_point last = Clock::now();
  while (options.frames < 0 || drawn < options.frames) {
    const engine::SdlEventPump::Result result = events.Poll();
    if (result.quit) break;
    if (result.resized) PublishScreen(window, renderer);
    const Clock::time_point now = Clock::now();
    const double elapsed = std::chrono::duration<double>(now - last).count();
    last = now;
    if (drawn > 1) frameTimes.Add(elapsed);
    if (drawn == 1) cpuAtStart = CpuSeconds();
    // Without focus the game stands still (its clocks do not advance) but keeps drawing.
    engine.Frame(events.focused() ? elapsed : 0.0);
    const Clock::time_point drawnAt = Clock::now();
    // The picture is read before it is shown: after the swap the window's buffer is undefined.
    const bool final = options.frames >= 0 && drawn + 1 >= options.frames;
    if (final && !options.screenshot.empty()) {
      if (!WriteScreenshot(renderer, options.screenshot)) status = 1;
      shot = true;
    }
    // The first frame of each scene on screen is told at once (--fps on standard output, so a
    // script can time the way to the menu and stop the game there; --profile-start on the
    // timeline, which says nothing when switched off).
    const engine::Scene* drawnScene = engine.ActiveScene();
    const bool newScene = (options.fps || options.profileStart) && drawnScene != nullptr &&
                          drawnScene->name() != shownScene;
    if (newScene) scenes.Note("first frame of scene \"" + drawnScene->name() + "\" drawn");
    window.Swap();
    if (newScene) {
      window.WaitShown();
      shownScene = drawnScene->name();
      scenes.Note("first frame of scene \"" + shownScene + "\" shown");
      if (options.fps) {
        std::printf("drivetown: scene \"%s\" first shown at %.6f s on the wall clock\n",
                    shownScene.c_str(), WallClockSeconds());
        std::fflush(stdout);
      }
    }
    if (options.profileFrame) {
      // The driver may still be drawing after the swap returns; waiting here counts all of it.
      window.WaitShown();
      const Clock::time_point shown = Clock::now();
      const engine::RenderStats& stats = render.LastFrame();
      if (drawn > 1) {
        split.Add(std::chrono::duration<double>(shown - now).count(), stats.planSeconds,
                  stats.submitSeconds - stats.driverWaitSeconds,
                  stats.driverWaitSeconds + std::chrono::duration<double>(shown - drawnAt).count());
      }
    }
    if (drawn == 0 && options.fps) {
      window.WaitShown();
      firstShown = WallClockSeconds();
    }
    ++drawn;
    if (!events.focused()) std::this_thread::sleep_for(std::chrono::milliseconds(30));
  }

  // Closed before its last frame: the run keeps the picture last shown, as far as the driver
  // still holds it.
  if (!shot && !options.screenshot.empty() && !WriteScreenshot(renderer, options.screenshot)) {
    status = 1;
  }
  if (options.fps) {
    const double frames = std::max<double>(1.0, static_cast<double>(drawn - 1));
    PrintStatistics(frameTimes, render, renderer, window.presenter() != nullptr,
                    (CpuSeconds() - cpuAtStart) / frames, firstShown);
  }
  if (options.profileFrame) std::printf("drivetown: frame split: %s\n", split.Summary().c_str());
  return status;
}

}  // namespace

int RunWindowed(engine::Engine& engine, const Options& options, const std::function<int()>& install,
                const std::function<int()>& open, const std::function<int()>& drive) {
  try {
    return RunLoop(engine, options, install, open, drive);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "drivetown: %s\n", error.what());
    return 1;
  }
}

}  // namespace app
