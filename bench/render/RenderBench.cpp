// What drawing costs: planning a frame of 2,000 static boxes on the CPU, and whole frames of
// them drawn at 1280 x 720 with each quality level (on Mesa's software renderer when run
// without a display: SDL_VIDEODRIVER=offscreen). Frame times are reported as the median and the
// 95th percentile, with the draw calls of the last frame.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/FrameTimeStats.h"
#include "engine/platform/GlRenderer.h"
#include "engine/platform/SdlWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderDemoScene.h"
#include "engine/render/RenderSystem.h"

namespace {

void ReportDrawCalls(benchmark::State& state, const engine::RenderSystem& render) {
  const engine::RenderStats& stats = render.LastFrame();
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["shadow_draw_calls"] = stats.shadowDrawCalls;
  state.counters["triangles"] = static_cast<double>(stats.triangles);
}

// The CPU side alone: batches checked, culling, instancing, no drawing API.
void BM_PlanBoxesFrame(benchmark::State& state) {
  engine::Log::SetEcho(false);
  engine::Engine engine;
  engine::RegisterRenderDemoScenes(engine.Scenes());
  engine.Scenes().LoadNow("RenderBoxes");
  engine::RenderSystem& render = engine::RenderSystem::Of(engine);
  engine.Frame(1.0 / 60.0);
  for (auto _ : state) render.Draw(*engine.ActiveScene());
  ReportDrawCalls(state, render);
}

void BM_DrawBoxesFrame(benchmark::State& state) {
  engine::Log::SetEcho(false);
  ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
  engine::Engine engine;
  engine::RegisterRenderDemoScenes(engine.Scenes());
  engine.Scenes().LoadNow("RenderBoxes");
  engine::WindowOptions options;
  options.vsync = false;
  options.hidden = true;
  engine::SdlWindow window(options);
  engine::RenderSystem& render = engine::RenderSystem::Of(engine);
  auto renderer = std::make_unique<engine::GlRenderer>();
  renderer->SetSize(1280, 720);
  render.SetBackend(std::move(renderer));
  // 0..2 are the engine's levels; 3 is the game's middle preset: level 1 with
  // half-size textures, hard shadows at low resolution, 2 samples and a 150 m view.
  if (state.range(0) < 3) {
    engine::QualitySettings::SetQualityLevel(static_cast<int>(state.range(0)));
  } else {
    engine::QualitySettings::SetQualityLevel(1);
    engine::QualitySettings::SetMasterTextureLimit(1);
    engine::QualitySettings::SetShadows(engine::ShadowQuality::HardOnly);
    engine::QualitySettings::SetShadowResolution(engine::ShadowResolution::Low);
    engine::QualitySettings::SetAntiAliasing(2);
    if (engine::Camera* camera = engine::Camera::main()) camera->SetFarClipPlane(150.0f);
  }
  for (int i = 0; i < 5; ++i) {
    engine.Frame(1.0 / 60.0);
    window.Swap();
  }

  engine::FrameTimeStats frames;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    engine.Frame(1.0 / 60.0);
    window.Swap();
    // Waiting for the picture makes each iteration one whole frame, not just its submission.
    glFinish();
    frames.Add(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["median_ms"] = frames.Median() * 1000.0;
  state.counters["p95_ms"] = frames.Percentile(0.95) * 1000.0;
  ReportDrawCalls(state, render);
  render.SetBackend(nullptr);
}

}  // namespace

BENCHMARK(BM_PlanBoxesFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawBoxesFrame)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK_MAIN();
