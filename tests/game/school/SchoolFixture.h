/*
 * Gives tests a whole playable scene without asset files. SetUp registers the component types, the
 * car prefab and the scene builders and resets the global selections; Open picks a level and loads
 * GamePlay by name, which runs Build; tests then advance the engine with Frames or Seconds and
 * look objects up by path. The selections, the time scale, the log capture and the ads call log
 * are global, so they are reset here around each test. Anything Build reads, such as withAds_, has
 * to be set before Open.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Prefab.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "game/core/Selections.h"
#include "game/school/GameManager.h"
#include "game/school/HealthBar.h"
#include "game/school/Player.h"
#include "game/school/ResultPanels.h"
#include "game/school/SchoolComponents.h"
#include "game/school/reward.h"
#include "packages/ads/AdsComponents.h"
#include "packages/ads/AdsManager.h"
#include "packages/ads/CallLog.h"
#include "packages/traffic/TrafficManager.h"
#include "packages/vehicle/CarController.h"

namespace game::testing {

// A small Driving School scene built in code: three levels on flat ground, one car template,
// the panels, the controls overlay with the indicator buttons and the health bar, the verdict
// objects of the seat belt, an inactive traffic object and (unless a test says otherwise) an ads
// component. Frames are 1/50 s, so one frame is one physics step.
class SchoolFixture : public ::testing::Test {
 protected:
  // Timed tests check a little before and a little after a delay: 1.9 s is 95 frames, 2.1 s is
  // 105.
  static constexpr double kFrame = 0.02;

  // Component types are registered before a scene is loaded, because the car's JSON names its
  // components by type string. The log and the ads call log are cleared first, so a test that
  // looks for a message finds only its own.
  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::Log::ClearCapture();
    ads::CallLog::Clear();
    engine::RegisterPhysicsComponents();
    engine::RegisterUiComponents();
    ads::RegisterAdsComponents();
    RegisterSchoolComponents();
    engine::RegisterComponent<vehicle::CarController>();
    engine_.AddSystem(std::make_unique<engine::PhysicsSystem>());
    engine::InstallUi(engine_);
    car_ = std::make_shared<engine::Prefab>(
        nlohmann::json::parse(R"({"objects": [{"name": "Car", "tag": "Player", "components": [
          {"type": "Rigidbody"}, {"type": "BoxCollider"}, {"type": "CarController"},
          {"type": "Player"}]}]})"),
        "TestCar.json");
    engine::Assets::Add<engine::Prefab>("TestCar", car_);
    // The builder runs again on each load of GamePlay, so Restart or Next gets a freshly built
    // scene.
    engine_.Scenes().RegisterBuilder("GamePlay", [this](engine::Scene& s) { Build(s); });
    engine_.Scenes().RegisterBuilder("MainMenu", [](engine::Scene&) {});
    engine_.Scenes().SetBuildList({"MainMenu", "GamePlay"});
    // These are globals that outlive a test. Level 0 and car 0 are valid indices into the lists
    // Build fills.
    MainMenuSelections::LevelNo = 0;
    GarageSelections::PlayerNo = 0;
    SettingsSelections::Vibration = false;
  }
  // The scene goes before the test's own members do: its components' last callbacks
  // (OnDisable, OnDestroy, end of edit) may still write into them.
  void TearDown() override {
    engine_.Scenes().UnloadAll();
    // Tests that end paused or slowed would otherwise hand their time scale to the next test.
    engine::Time::SetTimeScale(1.0f);
    engine::Log::SetEcho(true);
  }

  // Opens the scene on level `level` and runs its start-up.
  void Open(int level) {
    MainMenuSelections::LevelNo = level;
    ASSERT_TRUE(engine_.Scenes().LoadNow("GamePlay"));
    Frames(1);
    // Drops the calls made during start-up, such as HideAllBanners, so tests count only what they
    // cause. A test of start-up itself has to load the scene directly.
    ads::CallLog::Clear();
  }
  void Frames(int count) { engine_.RunFrames(count, kFrame); }
  void Seconds(double seconds) { engine_.RunFor(seconds, kFrame); }

  engine::Scene& scene() { return *engine_.ActiveScene(); }
  // Fetches the current instance on each call; a reference kept across a scene load would point at
  // the old scene's manager.
  GameManager& manager() { return *GameManager::Instance; }
  Player& car() { return *Player::Instance; }
  // Reads the object's own flag, so a marker can be checked while the controls above it are
  // hidden. The path must exist; Shown below instead needs the parents active too and answers
  // false for a missing object.
  bool MarkerOn(const char* path) { return scene().Find(path)->activeSelf(); }
  bool Shown(const char* path) {
    engine::GameObject* object = scene().Find(path);
    return object != nullptr && object->activeInHierarchy();
  }
  std::string TextOf(const char* path) {
    return scene().Find(path)->GetComponent<engine::Text>()->text();
  }
  // A box on the "Traffic" layer resting against the car's nose, as an AI car that was hit.
  engine::GameObject& TrafficCarAt(engine::Vec3 position) {
    engine::GameObject& other = scene().CreateObject("TrafficCar");
    other.SetLayer(engine::Layers::NameToLayer("Traffic"));
    other.transform().SetPosition(position);
    other.AddComponent<engine::BoxCollider>();
    return other;
  }

  // Read when Build runs, so set it before Open.
  bool withAds_ = true;
  engine::Engine engine_;
  std::shared_ptr<engine::Prefab> car_;

 private:
  // Creates the object switched off. Callers add components afterwards, so values such as a
  // verdict's coins are in place before it is first shown.
  engine::GameObject& Inactive(engine::Scene& s, const char* name, engine::GameObject* parent) {
    engine::GameObject& object = s.CreateObject(name, parent);
    object.SetActive(false);
    return object;
  }
  engine::Text& AddText(engine::Scene& s, const char* name, engine::GameObject& parent) {
    return s.CreateObject(name, &parent).AddComponent<engine::Text>();
  }

  // Paths used by the tests come from the names and parents given here, so renaming an object
  // breaks lookups such as Canvas/Controls/Left/On. GameManager is filled last because it takes
  // references to the objects above.
  void Build(engine::Scene& s) {
    if (withAds_) s.CreateObject("Ads").AddComponent<ads::AdsManager>();
    engine::GameObject& ground = s.CreateObject("Ground");
    ground.transform().SetPosition({0, -0.5f, 0});
    // Centred at y = -0.5 and 1 high, the box has its top at y = 0.
    ground.AddComponent<engine::BoxCollider>().SetSize({400, 1, 400});

    engine::GameObject& levels = s.CreateObject("Levels");
    engine::GameObject& starts = s.CreateObject("StartPositions");
    engine::GameObject& canvas = s.CreateObject("Canvas");
    // The overlay starts shown so its health bar registers; the engine-start prompt hides it
    // until the player starts the engine.
    engine::GameObject& controls = s.CreateObject("Controls", &canvas);
    engine::GameObject& left = s.CreateObject("Left", &controls);
    engine::GameObject& right = s.CreateObject("Right", &controls);
    for (engine::GameObject* button : {&left, &right}) {
      s.CreateObject("Arrow", button);
      Inactive(s, "On", button);
    }
    engine::GameObject& bar = s.CreateObject("Health", &controls);
    engine::Slider& slider = bar.AddComponent<engine::Slider>();
    // Five points, one per traffic hit: one hit leaves 4 and five empty the bar.
    slider.SetMaxValue(5);
    slider.SetValue(5);
    engine::Text& healthText = AddText(s, "HealthText", bar);
    HealthBar& health = bar.AddComponent<HealthBar>();
    health.healthBar = engine::Ref<engine::Slider>(slider);
    health.textObject = engine::Ref<engine::Text>(healthText);

    engine::GameObject& complete = Inactive(s, "CompletePanel", &canvas);
    CompletePanel& completePanel = complete.AddComponent<CompletePanel>();
    completePanel.LevelText = AddText(s, "Level", complete);
    completePanel.QouteText = AddText(s, "Quote", complete);
    completePanel.CashEarned = AddText(s, "Earned", complete);
    completePanel.LevelReward = AddText(s, "LevelReward", complete);
    completePanel.Fine = AddText(s, "Fine", complete);
    completePanel.TotalReward = AddText(s, "Total", complete);
    engine::GameObject& failed = Inactive(s, "FailPanel", &canvas);
    FailPanel& failPanel = failed.AddComponent<FailPanel>();
    failPanel.LevelText = AddText(s, "Level", failed);
    failPanel.QouteText = AddText(s, "Quote", failed);
    failPanel.ReasonText = AddText(s, "Reason", failed);
    failPanel.ZoneReason = "Drove into the river";
    failPanel.CrashReason = "Five crashes with traffic";
    // One quote per level, in order: level index 1 shows "Green means go."
    for (const char* quote : {"Belt up first.", "Green means go.", "Mind the gap."}) {
      completePanel.Qoute.push_back(quote);
      failPanel.Qoute.push_back(quote);
    }

    engine::GameObject& verdicts = s.CreateObject("Verdicts");
    engine::GameObject& beltReward = Inactive(s, "SeatbeltReward", &verdicts);
    beltReward.AddComponent<reward>().coins = 1000;
    engine::GameObject& beltFine = Inactive(s, "SeatbeltFine", &verdicts);
    // Fines are negative, so totals are plain sums: 2000 + 1000 - 500 = 2500.
    beltFine.AddComponent<fine>().coins = -500;

    engine::GameObject& traffic = Inactive(s, "Traffic", nullptr);
    traffic.AddComponent<traffic::TrafficManager>().amount = 0;

    GameManager& gm = s.CreateObject("GameManager").AddComponent<GameManager>();
    // Position, heading and reward differ by level, so a wrong index shows: level 2 starts at x =
    // 20 facing 180 degrees and pays 3000.
    for (int i = 0; i < 3; ++i) {
      gm.Levels.push_back(Inactive(s, ("Level" + std::to_string(i)).c_str(), &levels));
      engine::GameObject& start = s.CreateObject("Start" + std::to_string(i), &starts);
      start.transform().SetPosition({10.0f * static_cast<float>(i), 0.5f, 0});
      start.transform().SetEulerAngles({0, 90.0f * static_cast<float>(i), 0});
      gm.StartPositions.push_back(start);
      gm.LevelReward.push_back(1000 * (i + 1));
    }
    gm.Players.push_back(engine::Ref<engine::Prefab>(car_));
    gm.CompletePanel = complete;
    gm.PausePanel = Inactive(s, "PausePanel", &canvas);
    gm.FailPanel = failed;
    gm.Controls = controls;
    gm.EngineStart = Inactive(s, "EngineStart", &canvas);
    gm.CommercialBreak = Inactive(s, "CommercialBreak", &canvas);
    gm.Tutorial = Inactive(s, "Tutorial", &canvas);
    gm.SeatbeltReward = beltReward;
    gm.SeatbeltFine = beltFine;
    gm.LeftButton = left;
    gm.RightButton = right;
    gm.Traffic =
        engine::Ref<traffic::TrafficManager>(traffic.GetComponent<traffic::TrafficManager>());
    gm.Music = s.CreateObject("Music").AddComponent<engine::AudioSource>();
    gm.Drums = s.CreateObject("Drums").AddComponent<engine::AudioSource>();
  }
};

}  // namespace game::testing
