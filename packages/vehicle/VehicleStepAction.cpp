/*
 * Passes each Bullet step on to the car; the cast relies on the world being a btDynamicsWorld.
 */
#include "packages/vehicle/VehicleStepAction.h"

#include <BulletDynamics/Dynamics/btDynamicsWorld.h>

#include "packages/vehicle/CarController.h"

namespace vehicle {

void VehicleStepAction::updateAction(btCollisionWorld* world, btScalar step) {
  car_.PhysicsStep(*static_cast<btDynamicsWorld*>(world), static_cast<float>(step));
}

}  // namespace vehicle
