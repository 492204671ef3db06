#pragma once

// The settings a new player starts with. The settings panel writes them the first time it opens
// on a device; the game writes them once at start-up too, so a level opened before the panel
// ever was plays its music at the default volume instead of at the 0 an absent key reads as.
namespace game {

struct FirstRun {
  static constexpr float kSound = 0.75f;
  static constexpr float kMusic = 0.5f;
  static constexpr float kButtonSensitivity = 10.0f;
  static constexpr float kTiltSensitivity = 4.0f;

  // When "First" is 0 or absent: writes 1 under "First", then the default sound and music
  // volumes and the button and tilt sensitivities. Later calls leave the player's values alone.
  // Returns whether the defaults were written.
  static bool WriteDefaults();

  // At game start, before the first scene: the defaults above, then the vibration switch read
  // from the store (on unless "Vibration" holds 1).
  static void Apply();
};

}  // namespace game
