// How quickly the showroom answers a car button: the shipped menu scene with its garage panel
// up, drawn at 1280 x 720 (on Mesa's software renderer when run without a display:
// SDL_VIDEODRIVER=offscreen). The press lands in one frame; the release, which picks the car,
// is the next, and that frame is timed to its finished picture, against frames with no press.
// The new car must be on screen in that very frame, and the pick must cost far less than a
// frame. Times are the median and the 95th percentile.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/lib/CommandLine.h"
#include "app/lib/GameSetup.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/InputCodes.h"
#include "engine/platform/FrameTimeStats.h"
#include "engine/platform/GlRenderer.h"
#include "engine/platform/SdlWindow.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiDriver.h"
#include "game/garage/Garage.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kCars = 5;

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The game in a hidden window, on the menu with the garage panel shown.
struct DrawnGarage {
  DrawnGarage() {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::Log::SetEcho(false);
    app::Options options;
    app::InstallGame(engine, options);
    engine::WindowOptions windowOptions;
    windowOptions.vsync = false;
    windowOptions.hidden = true;
    window = std::make_unique<engine::SdlWindow>(windowOptions);
    auto renderer = std::make_unique<engine::GlRenderer>();
    renderer->SetSize(1280, 720);
    engine::RenderSystem::Of(engine).SetBackend(std::move(renderer));
    engine.Scenes().LoadNow("MainMenu");
    engine.Frame(kFrame);
    scene().Find("Canvas/Menu")->SetActive(false);
    scene().Find("Canvas/Garage")->SetActive(true);
    for (int i = 0; i < 10; ++i) Frame();
  }
  ~DrawnGarage() { engine::RenderSystem::Of(engine).SetBackend(nullptr); }

  engine::Scene& scene() { return *engine.ActiveScene(); }
  // One whole frame, to its finished picture.
  void Frame() {
    engine.Frame(kFrame);
    window->Swap();
    glFinish();
  }
  engine::Vec2 Button(int car) {
    return engine::UiDriver::CenterOf(
        *scene().Find("Canvas/Garage/Cars/Car" + std::to_string(car)));
  }
  bool Showing(int car) {
    return scene().Find("Showroom/Car" + std::to_string(car))->activeInHierarchy();
  }

  engine::Engine engine;
  std::unique_ptr<engine::SdlWindow> window;
};

void BM_CarButtonToDrawnFrame(benchmark::State& state) {
  DrawnGarage garage;
  engine::FrameTimeStats picks;
  engine::FrameTimeStats plain;
  int car = 0;
  for (auto _ : state) {
    car = (car + 1) % kCars;
    const engine::Vec2 at = garage.Button(car);
    state.PauseTiming();
    auto start = std::chrono::steady_clock::now();
    garage.Frame();
    plain.Add(Seconds(start));
    engine::Input::FeedPointerDown(engine::kMouseLeft, at);
    garage.Frame();
    engine::Input::FeedPointerUp(engine::kMouseLeft, at);
    state.ResumeTiming();
    start = std::chrono::steady_clock::now();
    garage.Frame();
    picks.Add(Seconds(start));
    if (!garage.Showing(car)) {
      state.SkipWithError("the picked car was not on screen in the frame of the release");
      return;
    }
  }
  state.counters["pick_frame_median_ms"] = picks.Median() * 1000.0;
  state.counters["pick_frame_p95_ms"] = picks.Percentile(0.95) * 1000.0;
  state.counters["plain_frame_median_ms"] = plain.Median() * 1000.0;
  state.counters["plain_frame_p95_ms"] = plain.Percentile(0.95) * 1000.0;
}
BENCHMARK(BM_CarButtonToDrawnFrame)->Unit(benchmark::kMillisecond)->MinTime(5.0);

// The pick alone, as the button calls it: models, highlights, labels and controls.
void BM_GarageCar(benchmark::State& state) {
  DrawnGarage garage;
  auto* shop = garage.scene().FindComponent<game::Garage>();
  int car = 0;
  for (auto _ : state) {
    car = (car + 1) % kCars;
    shop->Car(car);
  }
}
BENCHMARK(BM_GarageCar)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
