#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec3.h"

namespace vehicle {

class CarController;

enum class CameraMode { ThirdPerson, Cockpit, TopDown };

// The driving camera, on the object that carries the scene's Camera: behind and above the car,
// in the driver's seat, or high above looking straight down (a help for parking). It follows
// the car where the car is drawn, between physics steps, so neither the car nor the town
// judders; with no car to follow it stays where it is.
class DriveCamera : public engine::Behaviour {
 public:
  // Set in the scene.
  engine::Ref<CarController> target;
  CameraMode mode = CameraMode::ThirdPerson;
  float distance = 6.5f;  // behind the car, third person
  float height = 2.3f;    // above the car, third person
  float topHeight = 20.0f;
  // How quickly the third-person camera catches up, per second.
  float followRate = 6.0f;
  // With no target set in the scene, follow the player's car once there is one: level scenes
  // create the car at start-up, so the scene cannot name it.
  bool followPlayer = true;

  // Follow another car, or none (nullptr).
  void SetTarget(CarController* car);
  void SetMode(CameraMode next);
  // Third person → cockpit → top-down → third person; a button's operation.
  void ChangeCamera();

  void LateUpdate() override;

  static void Reflect(engine::TypeBuilder<DriveCamera>& builder);

 private:
  void Follow(const CarController& car, bool snap);

  bool placed_ = false;
};

}  // namespace vehicle
