/*
 * Registers the splash, counter and main-menu component types with the engine in one call, without
 * creating any of them.
 */
#include "game/menu/MenuComponents.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "game/menu/Loading.h"
#include "game/menu/MainMenu.h"
#include "game/menu/TextProgress.h"

namespace game {

void RegisterMenuComponents() {
  engine::RegisterComponent<Loading>();
  engine::RegisterComponent<TextProgress>();
  engine::RegisterComponent<MainMenu>();
}

}  // namespace game
