/*
 * Registers the layers first and then the level's component types, all in one call. A new
 * component needs its own line here before a scene file can use it; fine is declared in reward.h,
 * beside reward.
 */
#include "game/school/SchoolComponents.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "game/core/Tags.h"
#include "game/school/Environment.h"
#include "game/school/GameManager.h"
#include "game/school/HealthBar.h"
#include "game/school/Player.h"
#include "game/school/ResultPanels.h"
#include "game/school/reward.h"

namespace game {

void RegisterSchoolComponents() {
  RegisterLayers();
  engine::RegisterComponent<GameManager>();
  engine::RegisterComponent<Player>();
  engine::RegisterComponent<HealthBar>();
  engine::RegisterComponent<reward>();
  engine::RegisterComponent<fine>();
  engine::RegisterComponent<CompletePanel>();
  engine::RegisterComponent<FailPanel>();
  engine::RegisterComponent<Environment>();
}

}  // namespace game
