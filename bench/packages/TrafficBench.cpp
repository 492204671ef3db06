// How fast the town runs headless: the demo town with its traffic and the player's car standing
// on the street, the physics stepping, nothing drawn. The goal for a level with 20 traffic cars
// is at least 1000 game seconds per CPU second, and each car should cost about the same as the
// last: the rounds for 0, 10, 20, 50 and 100 cars show whether the cost per car stays linear.

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "packages/traffic/TownDemo.h"
#include "packages/traffic/TrafficManager.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kFramesPerRound = 600;  // 10 s of game time

void BM_TownWithTraffic(benchmark::State& state) {
  engine::Log::SetEcho(false);
  engine::Engine engine;
  engine.AddSystem(std::make_unique<engine::PhysicsSystem>());
  traffic::TownDemo::Options options;
  options.trafficCars = static_cast<int>(state.range(0));
  options.withInterface = false;
  engine.Scenes().RegisterBuilder(
      "Town", [options](engine::Scene& scene) { traffic::TownDemo::Build(scene, options); });
  engine.Scenes().LoadNow("Town");
  // Let every car find a place first: they appear only out of the camera's sight.
  engine.RunFor(20.0, kFrame);
  auto* manager = engine.ActiveScene()->FindComponent<traffic::TrafficManager>();

  double gameSeconds = 0.0;
  double cpuSeconds = 0.0;
  for (auto _ : state) {
    const std::clock_t start = std::clock();
    engine.RunFrames(kFramesPerRound, kFrame);
    cpuSeconds += static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    gameSeconds += kFramesPerRound * kFrame;
  }
  if (auto* world = engine.ActiveScene()->FindService<engine::PhysicsWorld>()) {
    state.counters["bodies"] = static_cast<double>(world->BodyCount());
    state.counters["colliders"] = static_cast<double>(world->ColliderCount());
  }
  state.counters["cars"] = static_cast<double>(manager ? manager->CarCount() : 0);
  state.counters["game_s_per_cpu_s"] = cpuSeconds > 0.0 ? gameSeconds / cpuSeconds : 0.0;
}
BENCHMARK(BM_TownWithTraffic)
    ->Arg(0)
    ->Arg(10)
    ->Arg(20)
    ->Arg(50)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
