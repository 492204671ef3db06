#include "game/hud/ArrowMount.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/Fields.h"
#include "game/hud/PlayerCar.h"
#include "packages/vehicle/CarController.h"

namespace game {

void ArrowMount::Reflect(engine::TypeBuilder<ArrowMount>& b) {
  engine::Field(b, "height", &ArrowMount::height);
  engine::Field(b, "ahead", &ArrowMount::ahead);
}

void ArrowMount::LateUpdate() {
  const vehicle::CarController* car = PlayerCar();
  if (car == nullptr) return;
  // Where the car is drawn, so the arrow does not lag a physics step behind the body.
  const engine::Vec3 at = car->DrawnPosition();
  engine::Vec3 forward = car->DrawnRotation() * engine::Vec3::Forward();
  forward.y = 0.0f;
  const float length = forward.Magnitude();
  forward = length > 1e-4f ? forward / length : engine::Vec3::Zero();
  transform().SetPosition(at + forward * ahead + engine::Vec3::Up() * height);
}

}  // namespace game
