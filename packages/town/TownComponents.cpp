/*
 * Registers TownGrid, the town package's one component type, with the engine.
 */
#include "packages/town/TownComponents.h"

#include "engine/core/GameObject.h"
#include "packages/town/TownGrid.h"

namespace town {

void RegisterTownComponents() {
  engine::RegisterComponent<TownGrid>();
}

}  // namespace town
