#pragma once

namespace vehicle {

// What the driver asks of the car for one physics step. Every source of driving (the on-screen
// controls, keyboard and gamepad, the autopilot) fills one of these; the car controller reads
// nothing else.
struct DriverInput {
  float throttle = 0.0f;  // 0..1
  float brake = 0.0f;     // 0..1; held at a standstill it backs the car up
  float steer = 0.0f;     // -1 full left .. +1 full right
  bool handbrake = false;
  bool boost = false;

  // The stronger of two sources on each control, so a keyboard and the on-screen controls can
  // drive at the same time without one silencing the other.
  static DriverInput Strongest(const DriverInput& a, const DriverInput& b);
  // Values pulled back into their ranges; a NaN counts as "not pressed".
  DriverInput Clamped() const;
};

}  // namespace vehicle
