#pragma once

namespace game {

// Makes the menu's selections that carry into the levels readable and settable by name for the
// debug tools and scenario scripts: MainMenu.LevelNo, MainMenu.MissionNo, Garage.PlayerNo and
// SettingsManager.Vibration. Calling it again is harmless.
void RegisterSelectionStatics();

}  // namespace game
