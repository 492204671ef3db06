// The whole Driving School played by the autopilot, headless on the virtual clock, as
// `drivetown --headless --autoplay all` plays it: how many seconds of game time one second of
// CPU buys, and the process's peak memory. Run with --benchmark_repetitions=5 for medians.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <ctime>
#include <sstream>
#include <vector>

#include "app/autopilot/AutoplayRun.h"
#include "app/lib/CommandLine.h"
#include "app/lib/GameSetup.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {

double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // Linux reports kilobytes
}

void BM_AutoplayAll(benchmark::State& state) {
  engine::Log::SetEcho(false);
  double gameSeconds = 0.0;
  double cpuSeconds = 0.0;
  for (auto _ : state) {
    // A fresh in-memory store each time: every run starts with no cash and no levels done.
    engine::Engine engine;
    app::InstallGame(engine, app::Options{});
    std::ostringstream report;
    const std::clock_t start = std::clock();
    const int status = app::RunAutoplay(engine, {0, 1, 2, 3, 4, 5}, report);
    cpuSeconds += static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    gameSeconds += engine.clock().time;
    if (status != 0) {
      state.SkipWithError(report.str().c_str());
      break;
    }
  }
  state.counters["game_s_per_cpu_s"] = cpuSeconds > 0.0 ? gameSeconds / cpuSeconds : 0.0;
  state.counters["game_s"] = gameSeconds / static_cast<double>(state.iterations());
  state.counters["peak_rss_MB"] = PeakMegabytes();
}
BENCHMARK(BM_AutoplayAll)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
