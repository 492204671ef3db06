/*
 * Builds a parking mission scene in code and gives tests the means to open it, move the car and
 * read the result. SetUp only registers the builders; Build runs when Open loads a scene, so a
 * test sets the fixture's options before calling Open. The mission and car travel to the scene
 * through the process-wide selections, and the running game is then reached through the Gameplay
 * and ParkingPlayer instances. Helpers that place boxes or zones only put them there, and the
 * physics reacts in the frames run afterwards.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Material.h"
#include "engine/assets/Texture.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "game/core/Selections.h"
#include "game/parking/Gameplay.h"
#include "game/parking/ParkingComponents.h"
#include "game/parking/ParkingPlayer.h"
#include "game/parking/ParkingPoint.h"
#include "game/parking/TextureChange.h"
#include "game/school/HealthBar.h"
#include "game/school/ResultPanels.h"
#include "game/school/SchoolComponents.h"
#include "game/settings/MusicManager.h"
#include "packages/ads/AdsComponents.h"
#include "packages/ads/AdsManager.h"
#include "packages/ads/CallLog.h"
#include "packages/vehicle/CarController.h"
#include "packages/vehicle/DriveCamera.h"

namespace game::testing {

// A small mission scene built in code, under the name "Parking" or "OneTouch": three missions
// on flat ground, each with a spot 20 m ahead of its start, two cars standing inactive (one per
// garage car), the panels of the missions, the controls with the health bar, four faces, the
// crash flash, the three sounds, a music player and a ground material per mission. Frames are
// 1/50 s, so one frame is one physics step.
class MissionFixture : public ::testing::Test {
 protected:
  static constexpr double kFrame = 0.02;
  static constexpr int kMissions = 3;
  static constexpr float kSpotAhead = 20.0f;
  // How far along x the Pose stands from its spot's centre.
  static constexpr float kPoseX = 1.5f;

  // The selections, the time scale and the log are shared by the whole process, so they are put in
  // a known state here or in TearDown and tests do not depend on their order.
  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::Log::ClearCapture();
    ads::CallLog::Clear();
    engine::RegisterPhysicsComponents();
    engine::RegisterUiComponents();
    ads::RegisterAdsComponents();
    RegisterSchoolComponents();
    RegisterParkingComponents();
    engine::RegisterComponent<vehicle::CarController>();
    engine_.AddSystem(std::make_unique<engine::PhysicsSystem>());
    engine::InstallUi(engine_);
    engine::AudioSystem::Install(engine_);
    // Twenty seconds of zero samples for two channels, so a source that a test expects to be
    // playing does not run out during a short run.
    silence_ = std::make_shared<engine::AudioClip>(
        2, std::vector<int16_t>(static_cast<size_t>(20 * engine::AudioClip::kFrequency) * 2));
    ground_ = std::make_shared<engine::Material>();
    for (int i = 0; i < kMissions; ++i) textures_.push_back(std::make_shared<engine::Texture>());
    for (const char* name : {"Parking", "OneTouch"}) {
      engine_.Scenes().RegisterBuilder(name, [this, name](engine::Scene& s) { Build(s, name); });
    }
    // An empty scene, there so that leaving a mission for the menu has somewhere to go.
    engine_.Scenes().RegisterBuilder("MainMenu", [](engine::Scene&) {});
    engine_.Scenes().SetBuildList({"MainMenu", "Parking", "OneTouch"});
    MainMenuSelections::MissionNo = 0;
    GarageSelections::PlayerNo = 0;
    SettingsSelections::Vibration = false;
  }
  void TearDown() override {
    // Scenes are unloaded while the fixture's members still exist. The time scale follows, since a
    // test may end with the game paused and the next one would then start with a stopped clock.
    engine_.Scenes().UnloadAll();
    engine::Time::SetTimeScale(1.0f);
    engine::Log::SetEcho(true);
  }

  // Opens `sceneName` on `mission` with car `car` and runs its start-up.
  void Open(int mission, const char* sceneName = "Parking", int car = 0) {
    // The choices must be in place before the load, because the start-up acts on them: Open(2,
    // "OneTouch", 1) plays the third mission with the second car.
    MainMenuSelections::MissionNo = mission;
    GarageSelections::PlayerNo = car;
    ASSERT_TRUE(engine_.Scenes().LoadNow(sceneName));
    Frames(1);
    // The sources are built not to play by themselves, so the music is started here for tests that
    // check what becomes of it. Clearing the call log afterwards leaves only the ad calls made
    // after the start-up.
    run().Music->Play();
    ads::CallLog::Clear();
  }
  void Frames(int count) { engine_.RunFrames(count, kFrame); }
  void Seconds(double seconds) { engine_.RunFor(seconds, kFrame); }

  engine::Scene& scene() { return *engine_.ActiveScene(); }
  // This and car() dereference the instance unchecked, so call them only after Open.
  Gameplay& run() { return *Gameplay::Instance; }
  ParkingPlayer& car() { return *ParkingPlayer::Instance; }
  // Parents count too: a face under a hidden canvas is not shown. A path that matches no object
  // also gives false, so a misspelt path looks like a hidden object.
  bool Shown(const std::string& path) {
    engine::GameObject* object = scene().Find(path);
    return object != nullptr && object->activeInHierarchy();
  }
  std::string TextOf(const char* path) {
    return scene().Find(path)->GetComponent<engine::Text>()->text();
  }
  bool Playing(const char* path) {
    return scene().Find(path)->GetComponent<engine::AudioSource>()->isPlaying();
  }
  int FacesShown() {
    int shown = 0;
    for (int i = 0; i < 4; ++i) shown += Shown("Canvas/Faces/Face" + std::to_string(i)) ? 1 : 0;
    return shown;
  }
  // Missions lie 30 m apart along x: mission 2 starts at (60, 0.6, 0) and has its spot at (60,
  // 0.6, 20). The height of 0.6 is half the car's 1.2 m box, which puts its underside on the
  // ground at y = 0.
  engine::Vec3 StartOf(int mission) const { return {30.0f * static_cast<float>(mission), 0.6f, 0}; }
  engine::Vec3 SpotOf(int mission) const {
    return StartOf(mission) + engine::Vec3{0, 0, kSpotAhead};
  }

  // A solid box on `layer` pressed against the car, as a bollard or a parked car it hits.
  engine::GameObject& HitBy(const char* layer) {
    // The box is centred 1 m along world z from the car's centre, well within the car's half
    // length of 2.1 m, so the two overlap from the next physics step. Each further box goes 0.1 m
    // farther out (1.0, 1.1, 1.2), so that no two share a place.
    const engine::Vec3 at =
        car().transform().position() + engine::Vec3{0, 0, 1.0f + 0.1f * hits_++};
    engine::GameObject& other = scene().CreateObject(std::string(layer) + "Box");
    other.SetLayer(engine::Layers::NameToLayer(layer));
    other.transform().SetPosition(at);
    other.AddComponent<engine::BoxCollider>();
    return other;
  }
  // A trigger zone around the car, on `layer` and with `tag`.
  engine::GameObject& ZoneAroundCar(const char* layer, const char* tag) {
    engine::GameObject& zone = scene().CreateObject("Zone");
    zone.SetLayer(engine::Layers::NameToLayer(layer));
    zone.SetTag(tag);
    zone.transform().SetPosition(car().transform().position());
    auto& box = zone.AddComponent<engine::BoxCollider>();
    // Larger than the car's 1.8 x 1.2 x 4.2 m box on every side, so the car is inside at once. As
    // a trigger it reports the overlap without pushing the car.
    box.SetSize({6, 4, 8});
    box.SetIsTrigger(true);
    return zone;
  }
  // Puts the car, at rest, on the chosen mission's spot a little off its pose (x + 1.5, facing
  // yaw 90) but lined up enough to count, and lets the physics notice it.
  void ParkOnSpot() { PutOnSpot({kPoseX - 0.3f, 0.0f, 0.4f}, 84.0f); }
  // Puts the car, at rest, at `offset` from the chosen mission's spot turned to `yaw` degrees.
  void PutOnSpot(engine::Vec3 offset, float yaw) {
    // Left-over speed would carry the car off the place it is put. For mission 1, ParkOnSpot sets
    // it at (31.2, 0.6, 20.4) with yaw 84, which is 0.3 m short of the pose in x and 6 degrees off
    // its yaw. The two frames are two physics steps, in which the spot's trigger can find the car.
    car().rb->SetVelocity({});
    car().transform().SetPosition(SpotOf(MainMenuSelections::MissionNo) + offset);
    car().transform().SetEulerAngles({0.0f, yaw, 0.0f});
    Frames(2);
  }
  engine::GameObject& Spot() {
    return *scene().Find("Missions/Mission" + std::to_string(MainMenuSelections::MissionNo) +
                         "/Spot");
  }

  engine::Engine engine_;
  std::shared_ptr<engine::AudioClip> silence_;
  std::shared_ptr<engine::Material> ground_;
  std::vector<std::shared_ptr<engine::Texture>> textures_;
  // Read by Build, so it has an effect only when set before Open; false gives a scene with no ads
  // manager.
  bool withAds_ = true;
  // Which mission of the One-Touch scene ends the story; -1 for none.
  int level5Mission_ = -1;
  // Boxes placed by HitBy so far, which spaces out the next one.
  int hits_ = 0;

 private:
  // The object is switched off before it is returned, so components the caller adds land on an
  // inactive object.
  engine::GameObject& Inactive(engine::Scene& s, const std::string& name,
                               engine::GameObject* parent) {
    engine::GameObject& object = s.CreateObject(name, parent);
    object.SetActive(false);
    return object;
  }
  engine::Text& AddText(engine::Scene& s, const char* name, engine::GameObject& parent) {
    return s.CreateObject(name, &parent).AddComponent<engine::Text>();
  }
  engine::AudioSource& Sound(engine::Scene& s, const char* name) {
    auto& source = s.CreateObject(name).AddComponent<engine::AudioSource>();
    source.SetPlayOnAwake(false);
    source.SetClip(silence_);
    return source;
  }

  // Runs on each load of either mission scene and fills by hand the references that the components
  // need. The two scenes differ only in the flags set on the parking points.
  void Build(engine::Scene& s, const std::string& name) {
    const bool oneTouch = name == "OneTouch";
    if (withAds_) s.CreateObject("Ads").AddComponent<ads::AdsManager>();
    engine::GameObject& floor = s.CreateObject("Ground");
    // The box is 1 m thick and centred at -0.5, so its top is at y = 0. It reaches 200 m from the
    // origin each way, under the missions and the waiting cars alike.
    floor.transform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<engine::BoxCollider>().SetSize({400, 1, 400});
    auto& textures = floor.AddComponent<TextureChange>();
    textures.mat = engine::Ref<engine::Material>(ground_);
    for (const auto& texture : textures_)
      textures.Ground.push_back(engine::Ref<engine::Texture>(texture));

    engine::GameObject& canvas = s.CreateObject("Canvas");
    engine::GameObject& controls = s.CreateObject("Controls", &canvas);
    engine::GameObject& bar = s.CreateObject("Health", &controls);
    engine::Slider& slider = bar.AddComponent<engine::Slider>();
    // Five points, full at the start, in step with the fail panel's "Five crashes".
    slider.SetMaxValue(5);
    slider.SetValue(5);
    HealthBar& health = bar.AddComponent<HealthBar>();
    health.healthBar = engine::Ref<engine::Slider>(slider);
    health.textObject = AddText(s, "HealthText", bar);
    // The bar and the result panels come from the school code; this flag and the Parking flags
    // below set them up for a parking mission.
    health.School = false;

    engine::GameObject& complete = Inactive(s, "CompletePanel", &canvas);
    CompletePanel& completePanel = complete.AddComponent<CompletePanel>();
    completePanel.Parking = true;
    completePanel.LevelText = AddText(s, "Level", complete);
    completePanel.QouteText = AddText(s, "Quote", complete);
    completePanel.CashEarned = AddText(s, "Earned", complete);
    // A text that no amount of cash would give, so a test can tell whether the field has been
    // written.
    completePanel.CashEarned->SetText("-");
    completePanel.LevelReward = AddText(s, "LevelReward", complete);
    completePanel.Fine = AddText(s, "Fine", complete);
    completePanel.TotalReward = AddText(s, "Total", complete);
    engine::GameObject& failed = Inactive(s, "FailPanel", &canvas);
    FailPanel& failPanel = failed.AddComponent<FailPanel>();
    failPanel.Parking = true;
    failPanel.LevelText = AddText(s, "Level", failed);
    failPanel.QouteText = AddText(s, "Quote", failed);
    failPanel.ReasonText = AddText(s, "Reason", failed);
    // The two reasons differ so that the text shown tells which kind of failure ended the mission.
    failPanel.ZoneReason = "Drove into the fire";
    failPanel.CrashReason = "Five crashes";
    for (const char* quote : {"Slow is smooth.", "Mirrors first.", "Straighten up."}) {
      completePanel.Qoute.push_back(quote);
      failPanel.Qoute.push_back(quote);
    }

    Gameplay& gp = s.CreateObject("Gameplay").AddComponent<Gameplay>();
    engine::GameObject& faces = s.CreateObject("Faces", &canvas);
    // FacesShown looks these up by name, so the count of four and the Face0 to Face3 names must
    // match there.
    for (int i = 0; i < 4; ++i)
      gp.Emojis.push_back(Inactive(s, "Face" + std::to_string(i), &faces));
    gp.BloodScreen = Inactive(s, "BloodScreen", &canvas);

    engine::GameObject& missions = s.CreateObject("Missions");
    engine::GameObject& starts = s.CreateObject("StartPositions");
    // Missions, StartPositions and LevelReward are parallel lists: entry i of each belongs to
    // mission i, so they must be filled together and in the same order. Mission 2, for example,
    // pays 3000.
    for (int i = 0; i < kMissions; ++i) {
      engine::GameObject& root = Inactive(s, "Mission" + std::to_string(i), &missions);
      gp.Missions.push_back(root);
      engine::GameObject& start = s.CreateObject("Start" + std::to_string(i), &starts);
      start.transform().SetPosition(StartOf(i));
      // A different yaw per mission (0, 10 and 20 degrees) makes it visible whether the car took
      // over its start's rotation as well as its position.
      start.transform().SetEulerAngles({0, 10.0f * static_cast<float>(i), 0});
      gp.StartPositions.push_back(start);
      gp.LevelReward.push_back(1000 * (i + 1));

      engine::GameObject& spot = s.CreateObject("Spot", &root);
      spot.transform().SetPosition(SpotOf(i));
      auto& zone = spot.AddComponent<engine::BoxCollider>();
      zone.SetSize({3, 3, 5});
      zone.SetIsTrigger(true);
      s.CreateObject("Lines", &spot);
      s.CreateObject("Marker", &spot);
      Inactive(s, "Effect", &spot);
      engine::GameObject& pose = s.CreateObject("Pose", &spot);
      // Set in world space: for mission 1 the spot is at (30, 0.6, 20) and the pose at (31.5, 0.6,
      // 23), turned 90 degrees.
      pose.transform().SetPosition(SpotOf(i) + engine::Vec3{kPoseX, 0, 3});
      pose.transform().SetEulerAngles({0, 90, 0});
      auto& point = spot.AddComponent<ParkingPoint>();
      point.POS = pose.transform();
      point.Onetouch = oneTouch;
      // The default of -1 matches no index, so no mission ends the story unless a test picks one,
      // and then only in the One-Touch scene.
      point.Level5 = oneTouch && i == level5Mission_;
    }
    engine::GameObject& cars = s.CreateObject("Cars");
    for (int i = 0; i < 2; ++i) {
      engine::GameObject& car = Inactive(s, "Car" + std::to_string(i), &cars);
      car.SetTag("Player");
      // The cars wait at x = -50 and x = -60, away from the starts and spots, so they touch no
      // trigger before one is chosen.
      car.transform().SetPosition({-50.0f - 10.0f * static_cast<float>(i), 0.6f, -50});
      car.AddComponent<engine::Rigidbody>();
      car.AddComponent<engine::BoxCollider>().SetSize({1.8f, 1.2f, 4.2f});
      // Starts disabled, and nothing in this fixture enables it; PutOnSpot moves the car directly
      // instead of driving it.
      car.AddComponent<vehicle::CarController>().SetEnabled(false);
      auto& parking = car.AddComponent<ParkingPlayer>();
      parking.Interior = s.CreateObject("Interior", &car);
      parking.Body = Inactive(s, "Body", &car);
      gp.Players.push_back(car);
    }

    // The lists are complete by now, and the remaining references are wired here. The controls
    // begin visible, while the panels, the engine start and the commercial break begin hidden.
    gp.CompletePanel = complete;
    gp.PausePanel = Inactive(s, "PausePanel", &canvas);
    gp.FailPanel = failed;
    gp.Controls = controls;
    gp.EngineStart = Inactive(s, "EngineStart", &canvas);
    gp.CommercialBreak = Inactive(s, "CommercialBreak", &canvas);
    engine::GameObject& camera = s.CreateObject("DriveCamera");
    camera.AddComponent<vehicle::DriveCamera>().mode = vehicle::CameraMode::TopDown;
    gp.DriveCamera = camera;
    gp.Music = Sound(s, "Music");
    gp.Drums = Sound(s, "Drums");
    gp.warning = Sound(s, "Warning");
    gp.alarm = Sound(s, "Alarm");

    engine::GameObject& player = s.CreateObject("MusicPlayer");
    // This source is separate from gp.Music, so the player's song and the mission's music can be
    // checked apart. The playlist holds a single silent song.
    player.AddComponent<engine::AudioSource>().SetPlayOnAwake(false);
    auto& music = player.AddComponent<MusicManager>();
    music.musicList.push_back(silence_);
    music.songProgressSlider = s.CreateObject("Progress").AddComponent<engine::Slider>();
  }
};

}  // namespace game::testing
