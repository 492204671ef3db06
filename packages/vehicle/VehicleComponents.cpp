/*
 * Enters the vehicle package's component types in the engine's table, one call for each type. A
 * new component needs its header included and a line here before a scene file can name it.
 */
#include "packages/vehicle/VehicleComponents.h"

#include "engine/core/Reflection.h"
#include "packages/vehicle/CarController.h"
#include "packages/vehicle/CarSounds.h"
#include "packages/vehicle/CustomizerPanel.h"
#include "packages/vehicle/DashboardButton.h"
#include "packages/vehicle/DriveCamera.h"
#include "packages/vehicle/HoldButton.h"
#include "packages/vehicle/KeyButton.h"
#include "packages/vehicle/MobileControls.h"
#include "packages/vehicle/SteeringWheel.h"

namespace vehicle {

void RegisterVehicleComponents() {
  engine::RegisterComponent<CarController>();
  engine::RegisterComponent<CarSounds>();
  engine::RegisterComponent<DriveCamera>();
  engine::RegisterComponent<MobileControls>();
  engine::RegisterComponent<HoldButton>();
  engine::RegisterComponent<SteeringWheel>();
  engine::RegisterComponent<DashboardButton>();
  engine::RegisterComponent<CustomizerPanel>();
  engine::RegisterComponent<KeyButton>();
  // KeyList has no include named after it above; its declaration comes in through one of the other
  // headers.
  engine::RegisterComponent<KeyList>();
}

}  // namespace vehicle
