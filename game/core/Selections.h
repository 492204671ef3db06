#pragma once

// The choices that carry from the menu into the level scenes: process-wide, never stored, back to
// these values at every launch. Each belongs to the component that writes it in the menu; those
// classes inherit the matching holder, so the game names them `MainMenu::LevelNo`,
// `Garage::PlayerNo` and `SettingsManager::Vibration`.
namespace game {

struct MainMenuSelections {
  // The Driving School level to play, 0-based; level 0 is the tutorial.
  static inline int LevelNo = 0;
  // The Parking or One-Touch mission to play, 0-based (both modes share it).
  static inline int MissionNo = 0;
};

struct GarageSelections {
  // The current car, 0-based; car 0 is always owned.
  static inline int PlayerNo = 0;
};

struct SettingsSelections {
  // Whether the device may vibrate when the car is hit; off until a settings component has run.
  static inline bool Vibration = false;
};

}  // namespace game
