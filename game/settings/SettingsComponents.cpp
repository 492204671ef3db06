#include "game/settings/SettingsComponents.h"

#include "engine/core/GameObject.h"
#include "game/settings/MusicManager.h"

namespace game {

void RegisterSettingsComponents() {
  engine::RegisterComponent<MusicManager>();
}

}  // namespace game
