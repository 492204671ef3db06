// How long a large scene file takes to load: 5,000 objects with 10,000 components, each
// component with a handful of fields, a reference to a sibling and an interface binding, so the
// second pass has as much to resolve as the first has to build. Reported as the median of
// repeated runs.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SceneFile.h"

namespace {

enum class Lane { Left, Middle, Right };

// What a typical scene-set component holds: plain values, an enum, a colour and a position.
class Marker : public engine::Behaviour {
 public:
  int Reward = 0;
  float Delay = 0.0f;
  std::string Label;
  engine::Vec3 Offset;
  engine::Color Tint;
  Lane lane = Lane::Left;

  void Hit(int) {}

  static void Reflect(engine::TypeBuilder<Marker>& b) {
    engine::Field(b, "Reward", &Marker::Reward);
    engine::Field(b, "Delay", &Marker::Delay);
    engine::Field(b, "Label", &Marker::Label);
    engine::Field(b, "Offset", &Marker::Offset);
    engine::Field(b, "Tint", &Marker::Tint);
    engine::Field(b, "lane", &Marker::lane,
                  engine::EnumNames<Lane>{
                      {"Left", Lane::Left}, {"Middle", Lane::Middle}, {"Right", Lane::Right}});
    b.Op("Hit", &Marker::Hit);
  }
};

// References: a sibling object, a list of prices, and a click bound to the marker.
class Link : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> Next;
  engine::List<int> Prices;
  engine::Event<> onClick;

  static void Reflect(engine::TypeBuilder<Link>& b) {
    engine::Field(b, "Next", &Link::Next);
    engine::Field(b, "Prices", &Link::Prices);
    engine::Field(b, "onClick", &Link::onClick);
  }
};

constexpr int kRoots = 50;
constexpr int kChildrenPerRoot = 99;  // 50 × (1 + 99) = 5,000 objects, two components each

std::string LargeScene() {
  std::string text = R"({"objects": [)";
  auto object = [](const std::string& name, const std::string& root, int index) {
    const std::string next = "#" + root + "/C" + std::to_string((index + 1) % kChildrenPerRoot);
    return R"({"name": ")" + name + R"(", "position": [1, 2, 3], "rotation": [0, 90, 0],
      "components": [
        {"type": "Marker", "Reward": )" +
           std::to_string(index) + R"(, "Delay": 0.5, "Label": "Checkpoint",
         "Offset": [0, 1, 0], "Tint": "#ff8800", "lane": "Middle"},
        {"type": "Link", "Next": ")" +
           next + R"(", "Prices": [100, 200, 300],
         "onClick": [{"target": "#)" +
           root + R"(", "component": "Marker", "op": "Hit", "arg": 3}]}]})";
  };
  for (int r = 0; r < kRoots; ++r) {
    const std::string root = "R" + std::to_string(r);
    std::string entry = object(root, root, r);
    entry.pop_back();  // reopen the root object to give it children
    entry += R"(, "children": [)";
    for (int c = 0; c < kChildrenPerRoot; ++c) {
      entry += (c ? "," : "") + object("C" + std::to_string(c), root, c);
    }
    entry += "]}";
    text += (r ? "," : "") + entry;
  }
  return text + "]}";
}

const std::string& SceneText() {
  static const std::string text = [] {
    engine::Log::SetEcho(false);
    engine::RegisterComponent<Marker>();
    engine::RegisterComponent<Link>();
    return LargeScene();
  }();
  return text;
}

// Parsing the JSON text alone.
void BM_ParseLargeScene(benchmark::State& state) {
  const std::string& text = SceneText();
  for (auto _ : state) {
    benchmark::DoNotOptimize(engine::SceneFile::Parse(text, "large.json"));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseLargeScene)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly();

// A whole scene load as the game does it: parse, build, resolve, then wake every object, with
// the previous copy of the scene torn down first.
void BM_LoadLargeScene(benchmark::State& state) {
  const std::string& text = SceneText();
  engine::Engine engine;
  engine.Scenes().RegisterBuilder("Large", [&](engine::Scene& scene) {
    engine::SceneFile::Build(scene, engine::SceneFile::Parse(text, "large.json"), "large.json");
  });
  for (auto _ : state) {
    if (!engine.Scenes().LoadNow("Large")) state.SkipWithError("the scene was refused");
  }
  state.counters["objects"] = static_cast<double>(engine.ActiveScene()->ObjectCount());
}
BENCHMARK(BM_LoadLargeScene)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly();

}  // namespace

BENCHMARK_MAIN();
