#include "app/lib/GameSetup.h"

#include <exception>
#include <memory>
#include <ostream>
#include <system_error>
#include <vector>

#include "app/lib/CommandLine.h"
#include "engine/anim/AnimComponents.h"
#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundCache.h"
#include "engine/audio/SoundMaker.h"
#include "engine/audio/SoundRecipes.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderDemoScene.h"
#include "engine/scene/ContentFolder.h"
#include "engine/scene/SceneFiles.h"
#include "engine/ui/UiComponents.h"
#include "game/colorpicker/ColorPickerComponents.h"
#include "game/core/CoreComponents.h"
#include "game/core/FirstRun.h"
#include "game/core/Selections.h"
#include "game/garage/GarageComponents.h"
#include "game/hud/HudComponents.h"
#include "game/menu/MenuComponents.h"
#include "game/parking/Gameplay.h"
#include "game/parking/ParkingComponents.h"
#include "game/rules/RulesComponents.h"
#include "game/school/GameManager.h"
#include "game/school/RunComponents.h"
#include "game/school/SchoolComponents.h"
#include "game/settings/KeyRebinder.h"
#include "game/settings/SettingsComponents.h"
#include "game/settings/SettingsManager.h"
#include "packages/ads/AdsComponents.h"
#include "packages/ads/AdsDisabled.h"
#include "packages/crash/SceneTracker.h"
#include "packages/loading/LoadingComponents.h"
#include "packages/town/TownComponents.h"
#include "packages/traffic/TownDemo.h"
#include "packages/traffic/TrafficComponents.h"
#include "packages/vehicle/KeyButton.h"
#include "packages/vehicle/VehicleComponents.h"

namespace app {

namespace fs = std::filesystem;

namespace {

// The running program, resolved through its symbolic links; empty if the system will not say.
fs::path ProgramPath() {
  std::error_code error;
  fs::path program = fs::read_symlink("/proc/self/exe", error);
  return error ? fs::path() : program;
}

// Whether `path` lies inside `folder` (both made absolute and free of symbolic links).
bool Inside(const fs::path& path, const fs::path& folder) {
  std::error_code error;
  const fs::path relative =
      fs::weakly_canonical(path, error).lexically_relative(fs::weakly_canonical(folder, error));
  return !error && !relative.empty() && *relative.begin() != "..";
}

// --cache-dir, else the cache folder inside --data-dir (a run that keeps its progress apart keeps
// its cache apart too), else the user's.
fs::path SoundCacheFolder(const Options& options) {
  if (!options.cacheDir.empty()) return options.cacheDir;
  if (!options.dataDir.empty()) return fs::path(options.dataDir) / "cache";
  return engine::SoundCache::DefaultFolder();
}

}  // namespace

fs::path LocateContent(const Options& options) {
  const fs::path program = ProgramPath();
  const bool inBuildTree = !program.empty() && Inside(program, DRIVETOWN_BUILD_TREE);
  std::vector<engine::ContentFolder::Place> places = {
      {"--content", options.content, true},
      engine::ContentFolder::FromEnvironment(),
      {"the build tree", inBuildTree ? fs::path(DRIVETOWN_SOURCE_CONTENT) : fs::path(), false,
       "the program does not run from " DRIVETOWN_BUILD_TREE},
      {"the installed prefix",
       program.empty() ? fs::path()
                       : (program.parent_path() / DRIVETOWN_INSTALLED_CONTENT).lexically_normal(),
       false, "the program cannot find its own path"},
  };
  try {
    return engine::ContentFolder::Locate(places);
  } catch (const std::runtime_error& failure) {
    throw ContentNotFound(failure.what());
  }
}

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
  town::RegisterTownComponents();
  game::RegisterCoreComponents();
  game::RegisterColorPickerComponents();
  game::RegisterSchoolComponents();
  game::RegisterRunComponents();
  game::RegisterParkingComponents();
  game::RegisterRulesComponents();
  game::RegisterHudComponents();
  game::RegisterSettingsComponents();
  game::RegisterMenuComponents();
  game::RegisterGarageComponents();
}

int CheckGameContent(const Options& options, std::ostream& out) {
  RegisterAllComponents();
  fs::path content;
  try {
    content = LocateContent(options);
    // The check reads every recipe as the game does; it needs no samples.
    engine::SoundOptions lengthsOnly;
    lengthsOnly.detail = engine::SoundDetail::LengthOnly;
    engine::LoadSoundRecipes((content / "sounds.json").string(), lengthsOnly);
  } catch (const std::exception& failure) {
    out << failure.what() << "\n";
    return 1;
  }
  return engine::CheckContent(content, out);
}

void OnWindowFocus(bool focused) {
  if (focused) return;
  if (game::GameManager* run = game::GameManager::Instance.TryGet()) {
    if (!run->IsActiveAndEnabled()) return;
    engine::GameObject* pause = run->PausePanel.TryGet();
    if (pause != nullptr && !pause->activeSelf()) run->Pause();
  }
  if (game::Gameplay* run = game::Gameplay::Instance.TryGet()) {
    if (!run->IsActiveAndEnabled()) return;
    engine::GameObject* pause = run->PausePanel.TryGet();
    if (pause != nullptr && !pause->activeSelf()) run->Pause();
  }
}

void InstallGame(engine::Engine& engine, const Options& options) {
  RegisterAllComponents();
  ads::SetAdsDisabled(options.noAds);
  engine.AddSystem(std::make_unique<crash::SceneTracker>());
  engine.AddSystem(std::make_unique<engine::PhysicsSystem>());
  engine::AudioSystem::Install(engine);
  engine::InstallUi(engine);
  vehicle::KeyShortcuts::Install(engine);
  const fs::path content = LocateContent(options);
  // Headless nobody hears a sound: the clips keep their lengths, so every position, end and
  // "is playing" stays as it would be with sound, without making a single sample. Heard, the
  // music is kept in the sound cache and what it does not hold yet is made in the background.
  engine::SoundOptions sounds;
  if (options.headless) {
    sounds.detail = engine::SoundDetail::LengthOnly;
  } else {
    sounds.cache = std::make_shared<engine::SoundCache>(
        engine::SoundCache::SoundsIn(SoundCacheFolder(options)));
  }
  engine::SoundSet made = engine::LoadSoundRecipes((content / "sounds.json").string(), sounds);
  if (!made.unmade.empty()) {
    engine.AddSystem(std::make_unique<engine::SoundMaker>(std::move(made.unmade)));
  }
  engine::InstallSceneFiles(engine, content);
  engine::RegisterRenderDemoScenes(engine.Scenes());
  traffic::TownDemo::Register(engine.Scenes());
  game::FirstRun::Apply();
  game::SettingsManager::ApplyStoredSound();
  game::KeyRebinder::ApplyStored();
  // --level and --car open a Driving School level as the menu and the garage would have.
  if (options.level >= 0) game::MainMenuSelections::LevelNo = options.level;
  if (options.car >= 0) game::GarageSelections::PlayerNo = options.car;
}

}  // namespace app
