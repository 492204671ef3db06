/*
 * Registers five component types one by one; it has to run before a scene that uses them loads,
 * and a further type needs its own line.
 */
#include "game/school/RunComponents.h"

#include "engine/core/GameObject.h"
#include "game/school/ArrowFace.h"
#include "game/school/Checkpoint.h"
#include "game/school/FinishPoint.h"
#include "game/school/HideAfter.h"
#include "game/school/StartTutorial.h"

namespace game {

void RegisterRunComponents() {
  engine::RegisterComponent<Checkpoint>();
  engine::RegisterComponent<ArrowFace>();
  engine::RegisterComponent<FinishPoint>();
  engine::RegisterComponent<StartTutorial>();
  engine::RegisterComponent<HideAfter>();
}

}  // namespace game
