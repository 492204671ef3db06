/*
 * Places the camera each frame from the car's drawn position and rotation. LateUpdate looks for
 * the player's car when no target is set, then Follow works out the pose for the current mode. The
 * placed_ flag links the two: SetTarget, SetMode and a newly found player clear it, and the next
 * Follow then jumps to its place instead of easing from the old one. Only the third-person view
 * eases; the other two sit exactly on their spot.
 */
#include "packages/vehicle/DriveCamera.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Quat.h"
#include "engine/scene/Fields.h"
#include "packages/vehicle/CarController.h"

namespace vehicle {

namespace {

using engine::Quat;
using engine::Vec3;

// A jump this far (a car put at its start, a restart) is followed at once, not flown to.
constexpr float kSnapDistance = 40.0f;
constexpr float kLookAboveCar = 1.1f;

// Heading with the tilt removed, so the camera does not dip or climb with the car on a slope. A
// car pointing straight up or down leaves a zero vector, and world forward stands in for it.
Vec3 FlatForward(const Quat& rotation) {
  Vec3 forward = rotation * Vec3::Forward();
  forward.y = 0.0f;
  forward = forward.Normalized();
  return forward == Vec3::Zero() ? Vec3::Forward() : forward;
}

}  // namespace

void DriveCamera::SetTarget(CarController* car) {
  target = engine::Ref<CarController>(car);
  // Asked to follow nothing: do not pick the player's car up again.
  followPlayer = followPlayer && car != nullptr;
  placed_ = false;
}

// Clearing placed_ makes the next frame cut to the new view; otherwise third person would glide
// out of the cockpit or down from above.
void DriveCamera::SetMode(CameraMode next) {
  mode = next;
  placed_ = false;
}

void DriveCamera::ChangeCamera() {
  switch (mode) {
    case CameraMode::ThirdPerson:
      SetMode(CameraMode::Cockpit);
      break;
    case CameraMode::Cockpit:
      SetMode(CameraMode::TopDown);
      break;
    case CameraMode::TopDown:
      SetMode(CameraMode::ThirdPerson);
      break;
  }
}

void DriveCamera::LateUpdate() {
  if (target.IsEmpty() && followPlayer) {
    if (CarController* player = CarController::ActivePlayer(scene())) {
      target = engine::Ref<CarController>(player);
      placed_ = false;
    }
  }
  const CarController* car = target.TryGet();
  if (car == nullptr) return;
  Follow(*car, !placed_);
  placed_ = true;
}

void DriveCamera::Follow(const CarController& car, bool snap) {
  const Vec3 carAt = car.DrawnPosition();
  const Quat carTurn = car.DrawnRotation();
  engine::Transform& eye = transform();
  if (mode == CameraMode::Cockpit) {
    // driverEye is an offset in the car's own axes, so it is turned with the car before it is
    // added.
    eye.SetPositionAndRotation(carAt + carTurn * car.driverEye, carTurn);
    return;
  }
  if (mode == CameraMode::TopDown) {
    // World up would be parallel to a view straight down and could not fix its roll, so the car's
    // flat heading serves as the up direction.
    eye.SetPositionAndRotation(carAt + Vec3::Up() * topHeight,
                               Quat::LookRotation(Vec3::Down(), FlatForward(carTurn)));
    return;
  }
  const Vec3 wanted = carAt - FlatForward(carTurn) * distance + Vec3::Up() * height;
  Vec3 at = wanted;
  if (!snap && Vec3::Distance(eye.position(), wanted) < kSnapDistance) {
    // Exponential catch-up on game time: the same feel at any frame rate, still when paused.
    const float share = 1.0f - std::exp(-followRate * engine::Time::DeltaTime());
    // At followRate 6 and a frame of 1/60 s the share is 1 - exp(-0.1), about 0.095 of the
    // remaining gap.
    at = Vec3::Lerp(eye.position(), wanted, share);
  }
  // Measured from the eased position, not the wanted one, so the view stays aimed at the car while
  // the camera lags.
  const Vec3 look = carAt + Vec3::Up() * kLookAboveCar - at;
  eye.SetPositionAndRotation(at, Quat::LookRotation(look));
}

void DriveCamera::Reflect(engine::TypeBuilder<DriveCamera>& builder) {
  engine::Field(builder, "target", &DriveCamera::target);
  engine::Field(builder, "mode", &DriveCamera::mode,
                engine::EnumNames<CameraMode>{{"ThirdPerson", CameraMode::ThirdPerson},
                                              {"Cockpit", CameraMode::Cockpit},
                                              {"TopDown", CameraMode::TopDown}});
  engine::Field(builder, "distance", &DriveCamera::distance);
  engine::Field(builder, "height", &DriveCamera::height);
  engine::Field(builder, "topHeight", &DriveCamera::topHeight);
  engine::Field(builder, "followRate", &DriveCamera::followRate);
  engine::Field(builder, "followPlayer", &DriveCamera::followPlayer);
  builder.Op("ChangeCamera", &DriveCamera::ChangeCamera);
}

}  // namespace vehicle
