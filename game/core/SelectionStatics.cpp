#include "game/core/SelectionStatics.h"

#include "engine/script/Statics.h"
#include "game/core/Selections.h"

namespace game {

void RegisterSelectionStatics() {
  // Named after the classes the game reads them through.
  engine::Statics::Add("MainMenu.LevelNo", &MainMenuSelections::LevelNo);
  engine::Statics::Add("MainMenu.MissionNo", &MainMenuSelections::MissionNo);
  engine::Statics::Add("Garage.PlayerNo", &GarageSelections::PlayerNo);
  engine::Statics::Add("SettingsManager.Vibration", &SettingsSelections::Vibration);
}

}  // namespace game
