// How fast a Driving School level runs headless: the shipped GamePlay scene on level 1, the
// player's car at its start, 20 traffic cars round the town, the physics stepping, nothing
// drawn. Each run plays 120 s of game time at 60 frames per second on the virtual clock.
// Goals: at least 300 game seconds per CPU second, and at most 150 MiB of peak memory.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <ctime>
#include <memory>

#include "app/lib/CommandLine.h"
#include "app/lib/GameSetup.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/core/Selections.h"
#include "packages/traffic/TrafficManager.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kFrames = 120 * 60;
constexpr int kTrafficCars = 20;

double PeakMemoryMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // the kernel counts KiB
}

void BM_GamePlayLevelWithTraffic(benchmark::State& state) {
  engine::Log::SetEcho(false);
  app::Options options;
  options.headless = true;
  double gameSeconds = 0.0;
  double cpuSeconds = 0.0;
  size_t cars = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = std::make_unique<engine::Engine>();
    app::InstallGame(*engine, options);
    game::MainMenuSelections::LevelNo = 1;
    game::GarageSelections::PlayerNo = 0;
    engine->Scenes().LoadNow("GamePlay");
    // The level's start-up switches the traffic on in the first frame.
    engine->RunFrames(1, kFrame);
    auto* traffic = engine->ActiveScene()->FindComponent<traffic::TrafficManager>();
    if (traffic == nullptr) {
      state.SkipWithError("the GamePlay scene has no traffic");
      return;
    }
    traffic->SetAmount(kTrafficCars);
    state.ResumeTiming();

    const std::clock_t start = std::clock();
    engine->RunFrames(kFrames, kFrame);
    cpuSeconds += static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    gameSeconds += kFrames * kFrame;
    cars = traffic->CarCount();

    state.PauseTiming();
    engine.reset();
    state.ResumeTiming();
  }
  state.counters["traffic_cars"] = static_cast<double>(cars);
  state.counters["game_s_per_cpu_s"] = cpuSeconds > 0.0 ? gameSeconds / cpuSeconds : 0.0;
  state.counters["peak_MiB"] = PeakMemoryMiB();
}
BENCHMARK(BM_GamePlayLevelWithTraffic)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// Restart and Next load the GamePlay scene again: how long a load takes once the process has
// loaded it before (content read, objects built, awake and start run), as the player waits for
// it. Goal: at most 50 ms.
void BM_GamePlayReload(benchmark::State& state) {
  engine::Log::SetEcho(false);
  app::Options options;
  options.headless = true;
  engine::Engine engine;
  app::InstallGame(engine, options);
  game::MainMenuSelections::LevelNo = 1;
  game::GarageSelections::PlayerNo = 0;
  engine.Scenes().LoadNow("GamePlay");
  engine.RunFrames(1, kFrame);
  for (auto _ : state) {
    engine.Scenes().LoadNow("GamePlay");
    // The first frame runs every start-up: part of what a reload costs before it shows.
    engine.RunFrames(1, kFrame);
  }
  state.counters["peak_MiB"] = PeakMemoryMiB();
}
BENCHMARK(BM_GamePlayReload)
    ->Iterations(10)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
