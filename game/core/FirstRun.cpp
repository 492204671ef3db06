/*
 * Seeds the settings store once, guarded by a stored flag, and loads the vibration choice into its
 * process-wide switch.
 */
#include "game/core/FirstRun.h"

#include "engine/core/Prefs.h"
#include "game/core/Keys.h"
#include "game/core/Selections.h"

namespace game {

bool FirstRun::WriteDefaults() {
  if (engine::Prefs::GetInt(keys::kFirst) != 0) return false;
  engine::Prefs::SetInt(keys::kFirst, 1);
  engine::Prefs::SetFloat(keys::kSound, kSound);
  engine::Prefs::SetFloat(keys::kMusic, kMusic);
  engine::Prefs::SetFloat(keys::kButtonSensitivity, kButtonSensitivity);
  engine::Prefs::SetFloat(keys::kTiltSensitivity, kTiltSensitivity);
  return true;
}

void FirstRun::Apply() {
  WriteDefaults();
  // The stored value is inverted: 0, which an absent key also reads as, gives true, and 1 gives
  // false.
  SettingsSelections::Vibration = engine::Prefs::GetInt(keys::kVibration) == 0;
}

}  // namespace game
