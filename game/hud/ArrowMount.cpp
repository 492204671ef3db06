/*
 * Places its own object ahead of and above the player's car in every late update, and leaves the
 * object's rotation alone. Without a car the object stays where it was.
 */
#include "game/hud/ArrowMount.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/scene/Fields.h"
#include "game/hud/PlayerCar.h"
#include "packages/vehicle/CarController.h"
#include "packages/vehicle/DriveCamera.h"

namespace game {

void ArrowMount::Reflect(engine::TypeBuilder<ArrowMount>& b) {
  engine::Field(b, "height", &ArrowMount::height);
  engine::Field(b, "ahead", &ArrowMount::ahead);
  engine::Field(b, "cockpitHeight", &ArrowMount::cockpitHeight);
  engine::Field(b, "cockpitAhead", &ArrowMount::cockpitAhead);
}

void ArrowMount::LateUpdate() {
  const vehicle::CarController* car = PlayerCar();
  if (car == nullptr) return;
  // Where the car is drawn, so the arrow does not lag a physics step behind the body.
  const engine::Vec3 at = car->DrawnPosition();
  engine::Vec3 forward = car->DrawnRotation() * engine::Vec3::Forward();
  // Dropping the height and rescaling to length 1 keeps the distance ahead the same on a slope:
  // (0.6, 0, 0) becomes (1, 0, 0). A car pointing straight up or down has no such direction, so
  // the arrow then sits right above it.
  forward.y = 0.0f;
  const float length = forward.Magnitude();
  forward = length > 1e-4f ? forward / length : engine::Vec3::Zero();
  const vehicle::DriveCamera* camera = scene().FindComponent<vehicle::DriveCamera>();
  const bool seated = camera != nullptr && camera->mode == vehicle::CameraMode::Cockpit;
  transform().SetPosition(at + forward * (seated ? cockpitAhead : ahead) +
                          engine::Vec3::Up() * (seated ? cockpitHeight : height));
}

}  // namespace game
