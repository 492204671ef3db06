#include "game/settings/SettingsComponents.h"

#include "engine/core/GameObject.h"
#include "game/settings/MusicManager.h"
#include "game/settings/PausePanel.h"
#include "game/settings/SettingsManager.h"

namespace game {

void RegisterSettingsComponents() {
  engine::RegisterComponent<MusicManager>();
  engine::RegisterComponent<SettingsManager>();
  engine::RegisterComponent<PausePanel>();
}

}  // namespace game
