// What one frame of the loop costs with many behaviours: the price every scene pays before any
// game logic runs.
#include <benchmark/benchmark.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace {

// A behaviour that does the least a real one does each frame: reads state and writes a field.
class Ticker : public engine::Behaviour {
 public:
  void Update() override { value_ += 1.0f; }
  float value_ = 0.0f;
};

class Idle : public engine::Behaviour {};

void BuildScene(engine::Scene& scene, int count, bool updating) {
  for (int i = 0; i < count; ++i) {
    engine::GameObject& object = scene.CreateObject("Object");
    if (updating) {
      object.AddComponent<Ticker>();
    } else {
      object.AddComponent<Idle>();
    }
  }
}

void FrameWithBehaviours(benchmark::State& state, bool updating) {
  engine::Log::SetEcho(false);
  engine::Engine engine;
  const int count = static_cast<int>(state.range(0));
  engine.Scenes().RegisterBuilder("Bench",
                                  [&](engine::Scene& s) { BuildScene(s, count, updating); });
  engine.Scenes().LoadNow("Bench");
  engine.Frame(1.0 / 60.0);
  for (auto _ : state) engine.Frame(1.0 / 60.0);
  state.SetItemsProcessed(state.iterations() * count);
}

void BM_FrameUpdating(benchmark::State& state) {
  FrameWithBehaviours(state, true);
}
void BM_FrameIdle(benchmark::State& state) {
  FrameWithBehaviours(state, false);
}

}  // namespace

BENCHMARK(BM_FrameUpdating)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameIdle)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
