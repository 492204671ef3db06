/*
 * Makes the garage's component types known to the engine in one call, one registration per class,
 * and keeps no state or order between them.
 */
#include "game/garage/GarageComponents.h"

#include "engine/core/Reflection.h"
#include "game/garage/BodyMaterial.h"
#include "game/garage/CameraRotate.h"
#include "game/garage/Garage.h"
#include "game/garage/SpecBars.h"
#include "game/garage/Spoiler.h"

namespace game {

void RegisterGarageComponents() {
  engine::RegisterComponent<Garage>();
  engine::RegisterComponent<Spoiler>();
  engine::RegisterComponent<BodyMaterial>();
  engine::RegisterComponent<CameraRotate>();
  engine::RegisterComponent<SpecBars>();
}

}  // namespace game
