#pragma once

// What the autoplay benchmarks share: the process's peak memory, and timing a list of runs
// played by the autopilot on a fresh game, as `drivetown --headless --autoplay` plays them.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/autopilot/AutoplayRun.h"
#include "app/lib/CommandLine.h"
#include "app/lib/GameSetup.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace bench {

inline double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // Linux reports kilobytes
}

// The runs to play on a game just installed; empty, with `why` said, when there are none.
using RunList = std::function<std::vector<app::AutoplayItem>(engine::Engine&, std::string& why)>;

// Each iteration installs the game on a fresh in-memory store (no cash, nothing done yet), lists
// its runs and plays them; only the playing is timed, not the loads that list them. Counters:
// game seconds per CPU second, game seconds per iteration, the runs and the peak memory.
inline void TimeAutoplay(benchmark::State& state, const RunList& list) {
  engine::Log::SetEcho(false);
  double gameSeconds = 0.0;
  double cpuSeconds = 0.0;
  size_t runs = 0;
  for (auto _ : state) {
    engine::Engine engine;
    app::InstallGame(engine, app::Options{});
    std::string why;
    const std::vector<app::AutoplayItem> items = list(engine, why);
    if (items.empty()) {
      state.SkipWithError(why.c_str());
      break;
    }
    runs = items.size();
    std::ostringstream report;
    const double began = engine.clock().time;
    const std::clock_t start = std::clock();
    const int status = app::RunAutoplay(engine, items, report);
    cpuSeconds += static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    gameSeconds += engine.clock().time - began;
    if (status != 0) {
      state.SkipWithError(report.str().c_str());
      break;
    }
  }
  state.counters["runs"] = static_cast<double>(runs);
  state.counters["game_s_per_cpu_s"] = cpuSeconds > 0.0 ? gameSeconds / cpuSeconds : 0.0;
  state.counters["game_s"] =
      gameSeconds / static_cast<double>(std::max<int64_t>(1, state.iterations()));
  state.counters["peak_rss_MB"] = PeakMegabytes();
}

}  // namespace bench
