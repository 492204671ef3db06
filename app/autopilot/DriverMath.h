#pragma once

#include "engine/math/Vec3.h"
#include "packages/vehicle/DriverInput.h"

namespace app {

// The sums a careful driver does without thinking: how far to turn the wheel to reach a point
// ahead, how fast a corner or a stop allows the car to go, and which pedal gets that speed.
class DriverMath {
 public:
  // A comfortable braking rate, m/s²; the car can brake harder, so stops planned with it are
  // met with room to spare.
  static constexpr float kComfortDeceleration = 2.5f;
  // Sideways acceleration allowed in a corner, m/s².
  static constexpr float kCornerAcceleration = 2.0f;
  // The slowest corner speed: a right-angle turn at a junction, m/s.
  static constexpr float kTightTurnSpeed = 4.0f;

  // Pure pursuit: the steer request (-1 full left .. +1 full right) that puts the car on the
  // circle through `target`, for a car whose rear axle is `wheelbase` behind its centre line's
  // front axle and whose wheels turn at most `maxAngle` degrees at its present speed.
  static float PursuitSteer(engine::Vec3 position, engine::Vec3 forward, engine::Vec3 target,
                            float wheelbase, float maxAngle);

  // The speed, m/s, that lets the car slow to a turn of `degrees` starting `distance` metres
  // ahead at the comfort rate; `cruise` on the straight.
  static float CornerSpeed(float degrees, float distance, float cruise);

  // The speed, m/s, from which the car stops in `distance` metres at the comfort rate (0 when
  // the stop point is reached or passed).
  static float StoppingSpeed(float distance);

  // Throttle or brake towards the target speed (both m/s, forward). `braking` carries over
  // from the previous step: a brake held at a standstill keeps the car still, while a fresh
  // press there would back it up, so the brake is only pressed afresh while the car is moving.
  static vehicle::DriverInput Pedals(float speed, float target, bool& braking);
};

}  // namespace app
