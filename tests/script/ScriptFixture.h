#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/assets/Material.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Fields.h"
#include "engine/script/RunScenario.h"
#include "engine/script/Statics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"

namespace scripttest {

enum class Gear { Park, Drive };

// A component with one field of each kind a scenario reads and writes, and operations with and
// without an argument.
class Probe final : public engine::Behaviour {
 public:
  float score = 1.5f;
  int count = 0;
  bool ready = true;
  std::string label = "probe";
  engine::Vec3 offset{1.0f, 2.0f, 3.0f};
  engine::Color tint{1.0f, 0.5f, 0.0f, 1.0f};
  Gear gear = Gear::Park;
  engine::List<int> laps{3, 4};
  engine::Ref<engine::GameObject> target;
  engine::Ref<engine::Text> title;
  engine::Event<> onDone;

  void Add(int amount) { count += amount; }
  void Reset() { count = 0; }
  void Fail() { throw std::runtime_error("the probe gave way"); }

  static void Reflect(engine::TypeBuilder<Probe>& b) {
    engine::Field(b, "score", &Probe::score);
    engine::Field(b, "count", &Probe::count);
    engine::Field(b, "ready", &Probe::ready);
    engine::Field(b, "label", &Probe::label);
    engine::Field(b, "offset", &Probe::offset);
    engine::Field(b, "tint", &Probe::tint);
    engine::Field(b, "gear", &Probe::gear,
                  engine::EnumNames<Gear>{{"Park", Gear::Park}, {"Drive", Gear::Drive}});
    engine::Field(b, "laps", &Probe::laps);
    engine::Field(b, "target", &Probe::target);
    engine::Field(b, "title", &Probe::title);
    engine::Field(b, "onDone", &Probe::onDone);
    b.Op("Add", &Probe::Add);
    b.Op("Reset", &Probe::Reset);
    b.Op("Fail", &Probe::Fail);
  }
};

// Counts the frames the up arrow is held, as a car's keyboard driving reads it.
class KeyWatcher final : public engine::Behaviour {
 public:
  int heldFrames = 0;
  void Update() override {
    if (engine::Input::GetKey(engine::Key::UpArrow)) ++heldFrames;
  }
};

inline int Level = 3;

// A widget with an image at a fixed rectangle from the canvas's lower-left corner.
inline void Widget(engine::Scene& scene, engine::GameObject& canvas, const char* name,
                   engine::Vec2 at, engine::Vec2 size) {
  engine::GameObject& object = scene.CreateObject(name, &canvas);
  auto& rect = object.AddComponent<engine::RectTransform>();
  rect.SetAnchors(engine::Vec2::Zero(), engine::Vec2::Zero());
  rect.SetPivot(engine::Vec2::Zero());
  rect.SetAnchoredPosition(at);
  rect.SetSizeDelta(size);
  object.AddComponent<engine::Image>();
}

// An engine with a code-built scene "Panel": a probe, a title text, and a child under an
// inactive parent; scenarios are written to a file and played as the app plays them.
class ScriptFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::Log::ClearCapture();
    engine::RegisterUiComponents();
    engine::RegisterComponent<Probe>();
    engine::Statics::Add("Test.Level", &Level);
    Level = 3;
    engine_.Scenes().RegisterBuilder("Panel", [](engine::Scene& scene) {
      engine::GameObject& probe = scene.CreateObject("Probe");
      probe.AddComponent<Probe>();
      probe.AddComponent<KeyWatcher>();
      // A red, half-metallic box, for what materials show.
      auto paint = std::make_shared<engine::Material>();
      paint->SetColor(engine::Color::Red());
      paint->SetFloat("_Metallic", 0.5f);
      scene.CreateObject("Box").AddComponent<engine::MeshRenderer>().SetSharedMaterial(paint);
      engine::Assets::Add<engine::Material>("ScriptBoxPaint", paint);
      engine::GameObject& canvas = scene.CreateObject("Canvas");
      canvas.AddComponent<engine::Canvas>();
      // A button-sized widget with a cover laid over it, as an advert covers a menu.
      Widget(scene, canvas, "Under", {10, 10}, {100, 50});
      Widget(scene, canvas, "Cover", {0, 0}, {400, 400});
      scene.CreateObject("Title", &canvas).AddComponent<engine::Text>().SetText("Hi");
      engine::GameObject& hidden = scene.CreateObject("Hidden", &canvas);
      scene.CreateObject("Child", &hidden);
      hidden.SetActive(false);
    });
  }
  void TearDown() override { engine::Log::SetEcho(true); }

  // Plays the text as a scenario file; returns the exit code and fills output_.
  int Play(const std::string& text) {
    // One file per process: CTest runs the cases side by side.
    const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) /
                                       ("scenario_test_" + std::to_string(getpid()) + ".scn");
    std::ofstream(file) << text;
    std::ostringstream out;
    const int code = engine::RunScenario(engine_, file, out);
    std::filesystem::remove(file);
    output_ = out.str();
    // Messages name the file; the tests read them from the line number on.
    for (size_t at = output_.find(file.string()); at != std::string::npos;
         at = output_.find(file.string())) {
      output_.replace(at, file.string().size(), "s.scn");
    }
    return code;
  }

  Probe& probe() { return *engine_.ActiveScene()->Find("Probe")->GetComponent<Probe>(); }

  engine::Engine engine_;
  std::string output_;
};

}  // namespace scripttest
