#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/device/Device.h"
#include "engine/device/RecordingDevice.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/ContentFolder.h"
#include "engine/scene/SceneFiles.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiDriver.h"
#include "game/colorpicker/ColorPickerComponents.h"
#include "game/core/CoreComponents.h"
#include "game/garage/Garage.h"
#include "game/garage/GarageComponents.h"
#include "game/menu/MainMenu.h"
#include "game/menu/MenuComponents.h"
#include "game/settings/SettingsComponents.h"
#include "packages/ads/AdsComponents.h"
#include "packages/ads/AdsDisabled.h"
#include "packages/ads/CallLog.h"
#include "packages/loading/LoadingComponents.h"
#include "packages/loading/SceneLoader.h"
#include "packages/vehicle/VehicleComponents.h"

namespace game::testing {

// The game's shipped content, as CTest hands it to every test.
inline std::filesystem::path ContentRoot() {
  return engine::ContentFolder::Locate();
}

inline void RegisterMenuSceneComponents() {
  engine::RegisterUiComponents();
  engine::RegisterAudioComponents();
  engine::RegisterRenderComponents();
  ads::RegisterAdsComponents();
  loading::RegisterLoadingComponents();
  // The menu's back buttons carry their keys.
  vehicle::RegisterVehicleComponents();
  RegisterCoreComponents();
  // The settings panel and the buttons that open its pages.
  RegisterSettingsComponents();
  RegisterMenuComponents();
  RegisterGarageComponents();
  RegisterColorPickerComponents();
}

// A running game on the shipped scene files with an empty store, a device that records what is
// asked of it, sound and the interface installed, and a stand-in for the Driving School scene
// (which is not the menu's to build). The driver presses buttons as a player does.
class MenuFixture : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::Log::ClearCapture();
    ads::SetAdsDisabled(false);
    ads::CallLog::Clear();
    ResetSelections();
    RegisterMenuSceneComponents();
    // The menu's click, short and silent: generating every recipe would cost each test.
    if (engine::Assets::Find<engine::AudioClip>("Click") == nullptr) {
      engine::Assets::Add<engine::AudioClip>(
          "Click", std::make_shared<engine::AudioClip>(1, std::vector<int16_t>(441)));
    }
    engine::AudioSystem::Install(engine_);
    engine::InstallUi(engine_);
    engine::InstallSceneFiles(engine_, ContentRoot());
    engine_.Scenes().RegisterBuilder("GamePlay",
                                     [](engine::Scene& scene) { scene.CreateObject("Level"); });
  }
  void TearDown() override {
    ads::SetAdsDisabled(false);
    ads::CallLog::Clear();
    ResetSelections();
    engine::Log::SetEcho(true);
  }

  // The process-wide picks, as at launch.
  static void ResetSelections() {
    MainMenu::LevelNo = 0;
    MainMenu::MissionNo = 0;
    Garage::PlayerNo = 0;
    Garage::RimNO = 0;
    Garage::DecalNO = 0;
    Garage::SpoilerNO = 0;
  }

  // Stand-ins for the mission scenes, for what the menu does once the game has them; before
  // the menu opens.
  void WithMissionScenes() {
    for (const char* name : {"Parking", "OneTouch"}) {
      engine_.Scenes().RegisterBuilder(name,
                                       [](engine::Scene& scene) { scene.CreateObject("Mission"); });
    }
  }

  // Opens the menu scene and runs its first frame, in which its start-up runs.
  void OpenMenu() {
    ASSERT_TRUE(engine_.Scenes().LoadNow("MainMenu"));
    engine_.Frame(kFrame);
    menu_ = scene().FindComponent<MainMenu>();
    ASSERT_NE(menu_, nullptr);
  }

  engine::Scene& scene() { return *engine_.ActiveScene(); }
  std::string SceneName() { return scene().name(); }

  engine::GameObject& Object(const std::string& path) {
    engine::GameObject* object = scene().Find(path);
    if (object == nullptr) throw std::runtime_error("no object \"" + path + "\" in the scene");
    return *object;
  }
  bool Shown(const std::string& path) { return Object(path).activeSelf(); }
  std::string TextOf(const std::string& path) {
    return Object(path).GetComponent<engine::Text>()->text();
  }
  void Press(const std::string& path) { driver_.ClickObject(Object(path)); }
  loading::SceneLoader& Loader() { return *scene().FindComponent<loading::SceneLoader>(); }

  // Only `panel` of the eight is on screen, as if the player had walked there.
  void ShowOnly(const std::string& panel) {
    for (const char* name : {"Menu", "Garage", "Settings", "ModePanel", "LevelSelection",
                             "MissionSelection", "OneTouchSelection", "CommercialBreak"}) {
      Object(std::string("Canvas/") + name).SetActive(name == panel);
    }
  }

  engine::RecordingDevice* device_ = new engine::RecordingDevice();
  engine::ScopedDevice scopedDevice_{std::unique_ptr<engine::DeviceServices>(device_)};
  engine::Engine engine_;
  engine::UiDriver driver_{engine_, kFrame};
  MainMenu* menu_ = nullptr;
};

}  // namespace game::testing
