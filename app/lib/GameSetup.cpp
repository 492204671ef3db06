#include "app/lib/GameSetup.h"

#include <exception>
#include <memory>
#include <ostream>

#include "app/lib/CommandLine.h"
#include "engine/anim/AnimComponents.h"
#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundRecipes.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderDemoScene.h"
#include "engine/scene/ContentFolder.h"
#include "engine/scene/SceneFiles.h"
#include "engine/ui/UiComponents.h"
#include "game/core/Selections.h"
#include "game/menu/MenuComponents.h"
#include "game/rules/RulesComponents.h"
#include "game/school/GameManager.h"
#include "game/school/RunComponents.h"
#include "game/school/SchoolComponents.h"
#include "game/settings/SettingsComponents.h"
#include "packages/ads/AdsComponents.h"
#include "packages/ads/AdsDisabled.h"
#include "packages/loading/LoadingComponents.h"
#include "packages/traffic/TownDemo.h"
#include "packages/traffic/TrafficComponents.h"
#include "packages/vehicle/VehicleComponents.h"

namespace app {

namespace fs = std::filesystem;

void RegisterAllComponents() {
  engine::RegisterPhysicsComponents();
  engine::RegisterUiComponents();
  engine::RegisterAudioComponents();
  engine::RegisterAnimComponents();
  engine::RegisterRenderComponents();
  ads::RegisterAdsComponents();
  loading::RegisterLoadingComponents();
  vehicle::RegisterVehicleComponents();
  traffic::RegisterTrafficComponents();
  game::RegisterSchoolComponents();
  game::RegisterRunComponents();
  game::RegisterRulesComponents();
  game::RegisterSettingsComponents();
  game::RegisterMenuComponents();
}

int CheckGameContent(std::ostream& out) {
  RegisterAllComponents();
  fs::path content;
  try {
    content = engine::ContentFolder::Locate();
    engine::LoadSoundRecipes((content / "sounds.json").string());
  } catch (const std::exception& failure) {
    out << failure.what() << "\n";
    return 1;
  }
  return engine::CheckContent(content, out);
}

void OnWindowFocus(bool focused) {
  if (focused) return;
  game::GameManager* run = game::GameManager::Instance.TryGet();
  if (run == nullptr || !run->IsActiveAndEnabled()) return;
  engine::GameObject* pause = run->PausePanel.TryGet();
  if (pause != nullptr && !pause->activeSelf()) run->Pause();
}

void InstallGame(engine::Engine& engine, const Options& options) {
  RegisterAllComponents();
  ads::SetAdsDisabled(options.noAds);
  engine.AddSystem(std::make_unique<engine::PhysicsSystem>());
  engine::AudioSystem::Install(engine);
  engine::InstallUi(engine);
  const fs::path content = engine::ContentFolder::Locate();
  engine::LoadSoundRecipes((content / "sounds.json").string());
  engine::InstallSceneFiles(engine, content);
  engine::RegisterRenderDemoScenes(engine.Scenes());
  traffic::TownDemo::Register(engine.Scenes());
  // --level and --car open a Driving School level as the menu and the garage would have.
  if (options.level >= 0) game::MainMenuSelections::LevelNo = options.level;
  if (options.car >= 0) game::GarageSelections::PlayerNo = options.car;
}

}  // namespace app
