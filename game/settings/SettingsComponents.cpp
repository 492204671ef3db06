/*
 * Hands the settings and media component types to the engine's registry. It applies no stored
 * values: key bindings, for example, come back through KeyRebinder::ApplyStored, which needs a
 * call of its own.
 */
#include "game/settings/SettingsComponents.h"

#include "engine/core/GameObject.h"
#include "game/settings/KeyRebinder.h"
#include "game/settings/MusicManager.h"
#include "game/settings/PausePanel.h"
#include "game/settings/SettingsManager.h"
#include "game/settings/ShowFPS.h"
#include "game/settings/VisualSettingsManager.h"

namespace game {

void RegisterSettingsComponents() {
  engine::RegisterComponent<MusicManager>();
  engine::RegisterComponent<SettingsManager>();
  engine::RegisterComponent<PausePanel>();
  engine::RegisterComponent<ShowFPS>();
  engine::RegisterComponent<KeyRebinder>();
  engine::RegisterComponent<VisualSettingsManager>();
}

}  // namespace game
