// How many preference writes and reads the file store does per second. Every write is its own
// commit, which is what the game pays each time it saves cash, an unlock or a slider.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/SqlitePrefs.h"

namespace {

// A store in a new temporary folder, removed again when the benchmark ends.
class BenchStore {
 public:
  BenchStore() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "drivetown-prefs-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) dir_ = pattern;
    engine::Log::SetEcho(false);
    prefs_ = engine::SqlitePrefs::Open(dir_ / engine::SqlitePrefs::kFileName);
  }
  ~BenchStore() {
    prefs_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  engine::SqlitePrefs& Prefs() { return *prefs_; }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<engine::SqlitePrefs> prefs_;
};

// Keys shaped like the game's unlock family ("Levels0", "Levels1", ...).
std::vector<std::string> Keys(int count) {
  std::vector<std::string> keys;
  for (int i = 0; i < count; ++i) keys.push_back("Levels" + std::to_string(i));
  return keys;
}

void BM_SetInt(benchmark::State& state) {
  BenchStore store;
  std::vector<std::string> keys = Keys(64);
  int value = 0;
  for (auto _ : state) {
    store.Prefs().SetInt(keys[value % keys.size()], value);
    ++value;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetInt)->UseRealTime();

void BM_SetFloat(benchmark::State& state) {
  BenchStore store;
  std::vector<std::string> keys = Keys(64);
  int value = 0;
  for (auto _ : state) {
    store.Prefs().SetFloat(keys[value % keys.size()], static_cast<float>(value) * 0.5f);
    ++value;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetFloat)->UseRealTime();

// A change of the cash: its read and write as one unit, as every booking and purchase does.
void BM_AddCash(benchmark::State& state) {
  BenchStore store;
  engine::SqlitePrefs& prefs = store.Prefs();
  for (auto _ : state) {
    prefs.Atomically([&] { prefs.SetInt("Cash", prefs.GetInt("Cash") + 10); });
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AddCash)->UseRealTime();

// A completed run: the cash and the level's key in one unit.
void BM_BookCompletedRun(benchmark::State& state) {
  BenchStore store;
  engine::SqlitePrefs& prefs = store.Prefs();
  std::vector<std::string> keys = Keys(64);
  size_t next = 0;
  for (auto _ : state) {
    prefs.Atomically([&] {
      prefs.SetInt("Cash", prefs.GetInt("Cash") + 10);
      prefs.SetInt(keys[next++ % keys.size()], 1);
    });
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BookCompletedRun)->UseRealTime();

void BM_GetInt(benchmark::State& state) {
  BenchStore store;
  std::vector<std::string> keys = Keys(64);
  for (size_t i = 0; i < keys.size(); ++i) store.Prefs().SetInt(keys[i], static_cast<int>(i));
  size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(store.Prefs().GetInt(keys[next++ % keys.size()]));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetInt)->UseRealTime();

void BM_GetIntAbsent(benchmark::State& state) {
  BenchStore store;
  for (auto _ : state) benchmark::DoNotOptimize(store.Prefs().GetInt("Missing", 2));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetIntAbsent)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
