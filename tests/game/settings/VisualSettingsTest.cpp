/*
 * Runs the graphics panel end to end: a scene is built from prefabs, its buttons are fired through
 * onClick, and the outcome is read from the preferences, the engine's quality state and the button
 * highlights. Restart reloads the scene and leaves the preferences as they are, so choices made
 * before it are what the new manager finds. A test that needs an empty or prepared store must put
 * it in place before Restart, since the manager applies its settings during the load or the one
 * frame that follows. The frame-rate tests share this scene and feed it frames of a fixed length.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "engine/device/RecordingDevice.h"
#include "engine/prefs/MemoryPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/ContentFolder.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneFiles.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "game/settings/SettingsComponents.h"
#include "game/settings/ShowFPS.h"
#include "game/settings/VisualSettingsManager.h"
#include "packages/vehicle/VehicleComponents.h"

namespace game {
namespace {

using engine::QualitySettings;
using engine::ShadowQuality;
using engine::ShadowResolution;
using Preset = VisualSettingsManager::GraphicsPreset;

constexpr double kFrame = 1.0 / 60.0;
constexpr const char* kPage = "Canvas/Graphics/Page/";

// The shipped graphics panel and frame-rate counter under a canvas, with a camera, on a device
// of a chosen memory size. Each Restart is a new run of the game on the same store.
class VisualSettings : public ::testing::Test {
 protected:
  // Component types are registered before any load, because the builder names them as strings in
  // its JSON. The builder itself only runs inside LoadNow, so each Restart gets fresh objects.
  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::RegisterUiComponents();
    engine::RegisterRenderComponents();
    vehicle::RegisterVehicleComponents();
    RegisterSettingsComponents();
    engine::InstallSceneFiles(engine_, engine::ContentFolder::Locate());
    engine_.Scenes().RegisterBuilder("Graphics", [](engine::Scene& scene) {
      // The far plane of 420 matches neither value the settings use (150 and 250), so an
      // expectation on Far can only pass once a setting has reached this camera. The override
      // points the manager's cam at it.
      const nlohmann::json document = nlohmann::json::parse(R"({"objects": [
        {"name": "Main Camera", "components": [{"type": "Camera", "farClipPlane": 420}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
          {"prefab": "GraphicsSettings", "name": "Graphics",
           "override": {"VisualSettingsManager.cam": "#Main Camera"}},
          {"prefab": "FPSCounter", "name": "FPSCounter"}]}]})");
      engine::SceneFile::Build(scene, document, "graphics fixture");
    });
  }
  // Time scale and log echo are static state that would carry over into the next test, so both are
  // put back here.
  void TearDown() override {
    engine_.Scenes().UnloadAll();
    engine::Time::SetTimeScale(1.0f);
    engine::Log::SetEcho(true);
  }

  // The default of 8192 MB lies above the 6144 MB limit, so a plain Restart on an empty store ends
  // up on High.
  void Restart(int memoryMB = 8192) {
    device_.reset();  // puts back what was there before, so the new one is not undone
    device_ =
        std::make_unique<engine::ScopedDevice>(std::make_unique<engine::RecordingDevice>(memoryMB));
    ASSERT_TRUE(engine_.Scenes().LoadNow("Graphics"));
    // This frame counts toward the counter's timing, which is why the half-second test below runs
    // 28 more and not 29.
    engine_.RunFrames(1, kFrame);
    // The manager belongs to the scene just loaded, so the pointer has to be fetched again after
    // each load; the old one is stale.
    manager_ = engine_.ActiveScene()->FindComponent<VisualSettingsManager>();
    ASSERT_NE(manager_, nullptr);
  }

  // Throws instead of asserting, because a gtest ASSERT needs a void function and this one returns
  // a reference. A wrong path then fails the test with the path in the message.
  engine::GameObject& Object(const std::string& path) {
    engine::GameObject* found = engine_.ActiveScene()->Find(path);
    if (found == nullptr) throw std::runtime_error("no " + path);
    return *found;
  }
  // Invokes the click event directly, so the tests depend neither on layout nor on pointer input.
  void Press(const std::string& button) {
    Object(kPage + button).GetComponent<engine::Button>()->onClick.Invoke();
  }
  // Which buttons of a row show their highlight: "0100".
  std::string Highlights(const std::string& row, const std::vector<std::string>& values) {
    std::string shown;
    for (const auto& value : values) {
      // Row and value are joined into the button's name, so "Preset" and "Low" look up
      // Canvas/Graphics/Page/PresetLow. The highlight has to stay the button's first child for
      // this to work.
      shown += Object(kPage + row + value).GetChild(0).activeSelf() ? '1' : '0';
    }
    return shown;
  }
  std::string Presets() { return Highlights("Preset", {"Low", "Mid", "High", "Custom"}); }
  float Far() { return engine::Camera::main()->farClipPlane(); }
  // -1 stands for "not stored"; the choices these tests store are 0 or higher.
  int Stored(const char* key) { return engine::Prefs::GetInt(key, -1); }
  // The counter can be hidden through its object or through its component, so both have to be on.
  bool CounterShown() {
    return Object("Canvas/FPSCounter").activeSelf() && ShowFPS::Instance->enabled();
  }

  engine::Engine engine_;
  std::unique_ptr<engine::ScopedDevice> device_;
  VisualSettingsManager* manager_ = nullptr;
};

TEST_F(VisualSettings, TheFirstRunChoosesAPresetFromTheDevicesMemory) {
  struct Case {
    int memoryMB;
    Preset preset;
    std::string highlights;
    int level;
    float far;
    int samples;
  };
  // The cases sit on both sides of each limit: 3096 MB is still Low and 3097 is Mid, 6144 is still
  // Mid and 6145 is High.
  for (const Case& c :
       {Case{1024, Preset::Low, "1000", 0, 150, 0}, Case{3096, Preset::Low, "1000", 0, 150, 0},
        Case{3097, Preset::Mid, "0100", 1, 150, 2}, Case{6144, Preset::Mid, "0100", 1, 150, 2},
        Case{6145, Preset::High, "0010", 2, 250, 4}}) {
    SCOPED_TRACE(std::to_string(c.memoryMB) + " MB");
    // Without a new store the second case would find FirstTime already set and load the preset of
    // the case before it.
    engine_.SetPrefs(std::make_unique<engine::MemoryPrefs>());
    Restart(c.memoryMB);
    EXPECT_EQ(manager_->currentPreset(), c.preset);
    EXPECT_EQ(Presets(), c.highlights);
    EXPECT_EQ(Stored("FirstTime"), 1);
    EXPECT_EQ(Stored("GraphicsPreset"), static_cast<int>(c.preset));
    EXPECT_EQ(Stored("TextureQuality"), -1) << "single choices are stored only under Custom";
    EXPECT_EQ(QualitySettings::GetQualityLevel(), c.level);
    EXPECT_FLOAT_EQ(Far(), c.far);
    EXPECT_EQ(QualitySettings::antiAliasing(), c.samples);
    EXPECT_TRUE(CounterShown()) << "the counter keeps the scene's state";
    EXPECT_EQ(Highlights("Counter", {"Off", "On"}), "01");
  }
}

TEST_F(VisualSettings, LaterRunsApplyTheStoredChoices) {
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, int>> stored;
    int level;
    int textureLimit;
    float far;
    ShadowQuality shadows;
    // Samples as the engine counts them, not the stored index: a stored AntiAliasing of 3 gives 8
    // samples, and 7, which matches no button, gives 0.
    int samples;
    std::string presets;
    std::string aa;
    bool counter;
  };
  // Single choices count only under Custom, which always brings engine level 1. Each choice
  // missing from the store falls back to what High uses: texture limit 0, far plane 250, all
  // shadows, 4 samples and a visible counter.
  const std::vector<Case> cases = {
      {"a missing preset loads High", {}, 2, 0, 250, ShadowQuality::All, 4, "0010", "0010", true},
      {"Low", {{"GraphicsPreset", 0}}, 0, 2, 150, ShadowQuality::Disable, 0, "1000", "1000", true},
      {"Custom with everything stored",
       {{"GraphicsPreset", 3},
        {"TextureQuality", 1},
        {"ViewDistance", 0},
        {"ShadowQuality", 0},
        {"AntiAliasing", 3},
        {"FPSCounter", 0}},
       1,
       1,
       150,
       ShadowQuality::Disable,
       8,
       "0001",
       "0001",
       false},
      {"Custom with nothing else stored",
       {{"GraphicsPreset", 3}},
       1,
       0,
       250,
       ShadowQuality::All,
       4,
       "0001",
       "0010",
       true},
      {"anti-aliasing 7 under Custom turns multisampling off",
       {{"GraphicsPreset", 3}, {"AntiAliasing", 7}},
       1,
       0,
       250,
       ShadowQuality::All,
       0,
       "0001",
       "0000",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine_.SetPrefs(std::make_unique<engine::MemoryPrefs>());
    engine::Prefs::SetInt("FirstTime", 1);
    for (const auto& [key, value] : c.stored) engine::Prefs::SetInt(key, value);
    // By memory alone 1024 MB would mean Low, so the first case, which expects High, shows that
    // FirstTime switches the memory check off.
    Restart(1024);  // the memory no longer matters
    EXPECT_EQ(QualitySettings::GetQualityLevel(), c.level);
    EXPECT_EQ(QualitySettings::masterTextureLimit(), c.textureLimit);
    EXPECT_FLOAT_EQ(Far(), c.far);
    EXPECT_EQ(QualitySettings::shadows(), c.shadows);
    EXPECT_EQ(QualitySettings::antiAliasing(), c.samples);
    EXPECT_EQ(Presets(), c.presets);
    EXPECT_EQ(Highlights("AntiAliasing", {"Off", "2x", "4x", "8x"}), c.aa);
    EXPECT_EQ(CounterShown(), c.counter);
  }
}

TEST_F(VisualSettings, ASingleChoiceTurnsThePresetCustomAndStoresWhatTheEngineHolds) {
  Restart(4096);  // Mid
  // The counter is already on, so this press changes no visible setting; it still has to turn the
  // preset Custom and store the whole set.
  Press("CounterOn");
  EXPECT_EQ(Presets(), "0001");
  EXPECT_EQ(Stored("GraphicsPreset"), 3);
  // These are Mid's settings written out as indexes, for example ViewDistance 0 for a far plane of
  // 150 and AntiAliasing 1 for 2 samples.
  EXPECT_EQ(Stored("TextureQuality"), 1);
  EXPECT_EQ(Stored("ViewDistance"), 0);
  EXPECT_EQ(Stored("ShadowQuality"), 1);
  EXPECT_EQ(Stored("AntiAliasing"), 1);
  EXPECT_EQ(Stored("FPSCounter"), 1);

  Press("ViewDistanceNear");
  Press("ShadowsHigh");
  Press("CounterOff");
  EXPECT_FALSE(CounterShown());
  EXPECT_EQ(Highlights("Counter", {"Off", "On"}), "10");
  // This restart reports 8192 MB, which would give High on a first run; the stored Custom choices
  // have to win.
  Restart();
  EXPECT_EQ(Presets(), "0001");
  EXPECT_FLOAT_EQ(Far(), 150.0f) << "Near is kept after a restart";
  EXPECT_EQ(Highlights("ViewDistance", {"Near", "Far"}), "10");
  EXPECT_EQ(QualitySettings::shadows(), ShadowQuality::All);
  EXPECT_EQ(QualitySettings::shadowResolution(), ShadowResolution::High);
  EXPECT_EQ(Highlights("Shadows", {"Off", "Low", "Mid", "High"}), "0001");
  EXPECT_FALSE(CounterShown());
}

TEST_F(VisualSettings, PresetsApplyTheirTableAndKeepTheCounter) {
  Restart();  // High
  // Switched off first because the counter starts on, so a preset that reset it would be noticed.
  Press("CounterOff");
  Press("PresetLow");
  EXPECT_EQ(Presets(), "1000");
  EXPECT_EQ(QualitySettings::masterTextureLimit(), 2);
  EXPECT_EQ(Highlights("Textures", {"Low", "Mid", "High"}), "100");
  EXPECT_EQ(Highlights("Shadows", {"Off", "Low", "Mid", "High"}), "1000");
  EXPECT_FALSE(CounterShown()) << "no preset touches the counter";

  // The same preset again applies and stores it again.
  QualitySettings::SetMasterTextureLimit(0);
  // The engine value and the stored preset are both moved away from Low without telling the
  // manager. A press that skipped its work because Low is already current would leave them wrong.
  engine::Prefs::SetInt("GraphicsPreset", 2);
  Press("PresetLow");
  EXPECT_EQ(QualitySettings::masterTextureLimit(), 2);
  EXPECT_EQ(Stored("GraphicsPreset"), 0);

  // Custom sets the middle engine level and nothing else; the single highlights stay.
  Press("PresetCustom");
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
  // Highlights follow the last single setting applied, here Low from the preset before, while the
  // store is filled from the engine. That is why the row shows Low and the stored value is 2.
  EXPECT_EQ(Highlights("Textures", {"Low", "Mid", "High"}), "100");
  EXPECT_EQ(Stored("TextureQuality"), 2) << "what the engine reports after level 1";
}

TEST_F(VisualSettings, TrafficIsStoredApartFromThePresetsAndSaysHowManyCarsDrive) {
  Restart();
  EXPECT_EQ(Highlights("Traffic", {"Off", "Low", "High"}), "001");
  // TrafficAmount is static and reads the store, so callers need no manager. A missing entry
  // counts as High.
  EXPECT_EQ(VisualSettingsManager::TrafficAmount(14), 14) << "all of them when nothing is stored";
  struct Case {
    const char* button;
    int stored;
    std::string highlights;
    int of14;
    int of1;
  };
  // Low lets 5 of 14 cars drive but keeps a lone car, so a small number does not drop to zero;
  // only Off gives 0.
  for (const Case& c : {Case{"TrafficOff", 0, "100", 0, 0}, Case{"TrafficLow", 1, "010", 5, 1},
                        Case{"TrafficHigh", 2, "001", 14, 1}}) {
    SCOPED_TRACE(c.button);
    Press(c.button);
    EXPECT_EQ(Stored("TrafficQuantity"), c.stored);
    EXPECT_EQ(Highlights("Traffic", {"Off", "Low", "High"}), c.highlights);
    EXPECT_EQ(Presets(), "0010") << "traffic leaves the preset alone";
    EXPECT_EQ(VisualSettingsManager::TrafficAmount(14), c.of14);
    EXPECT_EQ(VisualSettingsManager::TrafficAmount(1), c.of1);
  }
  // The loop ended on High, which is also the default, so Low is pressed to prove that the restart
  // reads the store.
  Press("TrafficLow");
  Restart();
  EXPECT_EQ(Highlights("Traffic", {"Off", "Low", "High"}), "010");
}

// The counter on a steady frame rate, for long enough that its smoothing has settled.
class FrameRateCounter : public VisualSettings {
 protected:
  // Needs a live counter, so call it only after Restart.
  engine::Text& CounterText() { return *ShowFPS::Instance->fpsText; }
};

TEST_F(FrameRateCounter, ShowsTheRealRateInGreenFrom30AndRedBelow) {
  struct Case {
    double fps;
    float timeScale;
    const char* text;
    bool green;
  };
  // The slowed and stopped cases expect the same text as normal speed, because the counter has to
  // measure real time and still work while the game is paused.
  for (const Case& c : {Case{60, 1.0f, "60 FPS", true}, Case{30, 1.0f, "30 FPS", true},
                        Case{25, 1.0f, "25 FPS", false}, Case{60, 0.5f, "60 FPS", true},
                        Case{60, 0.0f, "60 FPS", true}, Case{25, 0.0f, "25 FPS", false}}) {
    SCOPED_TRACE(std::to_string(c.fps) + " fps at time scale " + std::to_string(c.timeScale));
    Restart();
    engine::Time::SetTimeScale(c.timeScale);
    // Four seconds of real time at any rate: 25 fps gives 100 frames of 0.04 s.
    engine_.RunFrames(static_cast<int>(c.fps * 4), 1.0 / c.fps);
    EXPECT_EQ(CounterText().text(), c.text);
    const engine::Color color = CounterText().color();
    EXPECT_EQ(color.r, c.green ? 0.0f : 1.0f);
    EXPECT_EQ(color.g, c.green ? 1.0f : 0.0f);
  }
}

TEST_F(FrameRateCounter, WritesTwiceASecondOfRealTimeAndFreezesWhenSwitchedOff) {
  Restart();
  engine::Time::SetTimeScale(0.5f);
  // 29 frames are 0.483 s of real time and the next one reaches 0.5 s. Measured in scaled time, 30
  // frames would be only 0.25 s and the text would stay empty.
  engine_.RunFrames(28, kFrame);  // with the first frame of the scene, 29 in all
  EXPECT_EQ(CounterText().text(), "") << "nothing before half a second";
  engine_.RunFrames(1, kFrame);
  EXPECT_NE(CounterText().text(), "");
  Press("CounterOff");
  // The marker would be overwritten about four times in the two seconds that follow if the counter
  // were still running.
  CounterText().SetText("frozen");
  engine_.RunFrames(120, kFrame);
  EXPECT_EQ(CounterText().text(), "frozen");
}

TEST_F(FrameRateCounter, ALiveCounterKeepsItsRegistration) {
  Restart();
  ShowFPS* first = ShowFPS::Instance.TryGet();
  ASSERT_NE(first, nullptr);
  engine::GameObject& second = engine_.ActiveScene()->CreateObject("Second");
  second.AddComponent<engine::Text>();
  second.AddComponent<ShowFPS>();
  // Gives the second counter a frame to start, so it has had its chance to take the registration.
  engine_.RunFrames(1, kFrame);
  EXPECT_EQ(ShowFPS::Instance.TryGet(), first);
  Restart();
  EXPECT_NE(ShowFPS::Instance.TryGet(), first) << "a new scene's counter takes over";
  EXPECT_NE(ShowFPS::Instance.TryGet(), nullptr);
}

}  // namespace
}  // namespace game
