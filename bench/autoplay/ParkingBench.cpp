// The parking autopilot: how long planning a manoeuvre takes (a reverse into a bay, a
// parallel slot, a way round a wall, a shut-in spot searched to the end); the fixture scenes
// and every Parking and One-Touch mission of the game parked under the autopilot, headless on
// the virtual clock: seconds of game time per second of CPU and the process's peak memory.
#include <benchmark/benchmark.h>

#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "app/autopilot/AutoplayRun.h"
#include "app/autopilot/MissionRun.h"
#include "app/autopilot/ParkingPilot.h"
#include "app/autopilot/ParkingPlanner.h"
#include "app/lib/CommandLine.h"
#include "app/lib/GameSetup.h"
#include "bench/autoplay/TimedAutoplay.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/scene/SceneFile.h"

namespace {

using app::GroundBox;
using app::GroundPose;

GroundBox Box(float x, float z, float width, float length) {
  return {x, z, width * 0.5f, length * 0.5f, 0.0f};
}

struct Manoeuvre {
  GroundPose start;
  GroundPose goal;
  std::vector<GroundBox> obstacles;
};

Manoeuvre ManoeuvreNumber(int number) {
  switch (number) {
    case 0:  // straight back into a bay
      return {{0, 8, 0}, {0, 0, 0}, {Box(-2.6f, 1.3f, 1.8f, 4.2f), Box(2.6f, 1.3f, 1.8f, 4.2f)}};
    case 1:  // a slot of one and a half car lengths beside a kerb
      return {{2.3f, 3.96f, 0},
              {0, -1.32f, 0},
              {Box(0, 5.28f, 1.8f, 4.2f), Box(0, -5.28f, 1.8f, 4.2f), Box(-1.6f, 0, 0.3f, 30)}};
    case 2:  // round a wall
      return {{0, -10, 0}, {0, 14, 0}, {Box(-1, 0, 10, 0.5f)}};
    default:  // a garage shut on every side
      return {{0, -8, 0},
              {0, 4, 0},
              {Box(-2, 4, 0.3f, 7), Box(2, 4, 0.3f, 7), Box(0, 7.6f, 4.4f, 0.3f),
               Box(0, 0.4f, 4.4f, 0.3f)}};
  }
}

void BM_PlanManoeuvre(benchmark::State& state) {
  const app::ParkingPlanner planner(app::CarFootprint{2.64f, 1.32f, 4.1f, 1.76f, 35.0f});
  const Manoeuvre manoeuvre = ManoeuvreNumber(static_cast<int>(state.range(0)));
  int expansions = 0;
  for (auto _ : state) {
    const auto plan = planner.Find(manoeuvre.start, manoeuvre.goal, manoeuvre.obstacles);
    expansions = plan.expansions;
    benchmark::DoNotOptimize(plan.segments.data());
  }
  state.counters["expansions"] = expansions;
}
BENCHMARK(BM_PlanManoeuvre)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_ParkFixture(benchmark::State& state) {
  engine::Log::SetEcho(false);
  const std::string file = std::string(DRIVETOWN_FIXTURES "/parking/") +
                           (state.range(0) == 0 ? "parallel.json" : "bay.json");
  double gameSeconds = 0.0;
  double cpuSeconds = 0.0;
  for (auto _ : state) {
    engine::Engine engine;
    app::InstallGame(engine, app::Options{});
    engine.Scenes().RegisterBuilder(
        "ParkingFixture", [file](engine::Scene& scene) { engine::SceneFile::Load(scene, file); });
    engine.Scenes().LoadNow("ParkingFixture");
    engine::Scene& scene = *engine.ActiveScene();
    app::ParkingPilot pilot(scene, scene.Find("Spot")->transform(),
                            scene.Find("Spot/POS")->transform());
    const std::clock_t start = std::clock();
    const double began = engine.clock().time;
    while (!pilot.Parked() && !pilot.GaveUp() && engine.clock().time - began < 300.0) {
      pilot.Step(1.0f / 60.0f);
      engine.RunFrames(1, 1.0 / 60.0);
    }
    cpuSeconds += static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    gameSeconds += engine.clock().time - began;
    if (!pilot.Parked()) {
      state.SkipWithError(pilot.doing().c_str());
      break;
    }
    engine.Scenes().UnloadAll();
  }
  state.counters["game_s_per_cpu_s"] = cpuSeconds > 0.0 ? gameSeconds / cpuSeconds : 0.0;
  state.counters["game_s"] = gameSeconds / static_cast<double>(state.iterations());
  state.counters["peak_rss_MB"] = bench::PeakMegabytes();
}
BENCHMARK(BM_ParkFixture)->DenseRange(0, 1)->Unit(benchmark::kSecond)->Iterations(3);

// Every mission of both lists, as `drivetown --headless --autoplay all` plays them after the
// school, on a fresh in-memory store.
void BM_AllMissions(benchmark::State& state) {
  bench::TimeAutoplay(state, [](engine::Engine& engine, std::string& why) {
    std::vector<app::AutoplayItem> items;
    for (auto [kind, list] :
         {std::pair{app::AutoplayItem::Kind::Parking, app::MissionRun::List::Parking},
          std::pair{app::AutoplayItem::Kind::OneTouch, app::MissionRun::List::OneTouch}}) {
      const int count = app::MissionRun::Count(engine, list);
      for (int mission = 0; mission < count; ++mission) items.push_back({kind, mission});
    }
    if (items.empty()) why = "the game has no mission scenes";
    return items;
  });
}
BENCHMARK(BM_AllMissions)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
