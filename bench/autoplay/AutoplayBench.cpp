// The whole Driving School played by the autopilot, headless on the virtual clock, and
// everything `drivetown --headless --autoplay all` plays (the school, then every mission): how
// many seconds of game time one second of CPU buys, and the process's peak memory. Run with
// --benchmark_repetitions=5 for medians.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/autopilot/AutoplayRun.h"
#include "app/lib/CommandLine.h"
#include "bench/autoplay/TimedAutoplay.h"
#include "engine/core/Engine.h"

namespace {

void BM_AutoplayAll(benchmark::State& state) {
  bench::TimeAutoplay(state, [](engine::Engine&, std::string&) {
    std::vector<app::AutoplayItem> lessons;
    for (int level = 0; level < 6; ++level)
      lessons.push_back({app::AutoplayItem::Kind::Level, level});
    return lessons;
  });
}
BENCHMARK(BM_AutoplayAll)->Unit(benchmark::kSecond)->Iterations(1);

// The lessons and then every Parking and One-Touch mission, the runs `--autoplay all` makes.
void BM_AutoplayEverything(benchmark::State& state) {
  bench::TimeAutoplay(state, [](engine::Engine& engine, std::string& why) {
    app::Options all;
    all.autoplay = "all";
    std::vector<app::AutoplayItem> items;
    if (app::AutoplayItems(engine, all, items) != 0) {
      why = "the game's levels and missions could not be listed";
      items.clear();
    }
    return items;
  });
}
BENCHMARK(BM_AutoplayEverything)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
