#pragma once

#include <BulletDynamics/Dynamics/btActionInterface.h>

namespace vehicle {

class CarController;

// Hooks a car into Bullet's own step, right after the bodies have moved: the wheels, the
// drivetrain, the resistances and the lamps run on every physics step, whether or not the
// controller takes input at the moment.
class VehicleStepAction : public btActionInterface {
 public:
  explicit VehicleStepAction(CarController& car) : car_(car) {}

  void updateAction(btCollisionWorld* world, btScalar step) override;
  void debugDraw(btIDebugDraw* /*drawer*/) override {}

 private:
  CarController& car_;
};

}  // namespace vehicle
