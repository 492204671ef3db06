#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/SoundCache.h"
#include "engine/audio/SoundRecipes.h"
#include "engine/scene/LoadContext.h"

namespace engine {
namespace {

// The whole sound set, as the game builds it at start-up.
void BM_LoadAllSounds(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(LoadSoundRecipes(DRIVETOWN_CONTENT "/sounds.json").clips);
  }
}
BENCHMARK(BM_LoadAllSounds)->Unit(benchmark::kMillisecond);

// One recipe at a time, to see which ones cost the most.
void BM_BuildSound(benchmark::State& state, const char* name) {
  std::ifstream in(DRIVETOWN_CONTENT "/sounds.json");
  const nlohmann::json recipe = nlohmann::json::parse(in)["sounds"][name];
  LoadContext context("sounds.json");
  for (auto _ : state) benchmark::DoNotOptimize(BuildSound(recipe, context, name));
}
BENCHMARK_CAPTURE(BM_BuildSound, MusicCruise, "MusicCruise")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildSound, MusicSunset, "MusicSunset")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildSound, MusicTown, "MusicTown")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildSound, Crash, "Crash")->Unit(benchmark::kMillisecond);

// A music track read back from the sound cache whole, as a play does where it cannot be
// streamed; with `stream` 1, its stream opened and the file checked, as a play does on the
// game's thread before the track sounds.
void BM_ReadCachedTrack(benchmark::State& state) {
  std::ifstream in(DRIVETOWN_CONTENT "/sounds.json");
  const nlohmann::json recipe = nlohmann::json::parse(in)["sounds"]["MusicTown"];
  LoadContext context("sounds.json");
  const auto clip = BuildSound(recipe, context, "MusicTown");
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("drivetown-bench-" + std::to_string(getpid()));
  SoundCache cache(folder);
  const uint64_t key = SoundCache::KeyOf(recipe);
  cache.Write("MusicTown", key, clip->channels(), *clip->Samples());
  for (auto _ : state) {
    if (state.range(0) != 0) {
      benchmark::DoNotOptimize(cache.Stream("MusicTown", key, clip->channels(), clip->frames()));
    } else {
      benchmark::DoNotOptimize(cache.Read("MusicTown", key, clip->channels(), clip->frames()));
    }
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ReadCachedTrack)->ArgName("stream")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Mixing a device buffer of 1024 frames with `voices` stereo clips sounding.
void BM_MixBuffer(benchmark::State& state) {
  AudioMixer mixer;
  auto clip = std::make_shared<AudioClip>(2, std::vector<int16_t>(AudioClip::kFrequency * 2, 1000));
  for (int64_t i = 0; i < state.range(0); ++i) {
    auto channel = mixer.OpenChannel();
    mixer.SetLoop(channel, true);
    mixer.Play(channel, clip);
  }
  std::vector<float> buffer(2048);
  for (auto _ : state) {
    mixer.Render(buffer.data(), 1024);
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_MixBuffer)->Arg(1)->Arg(8)->Arg(32);

}  // namespace
}  // namespace engine

BENCHMARK_MAIN();
