#pragma once

namespace vehicle {

// Turns the driver's steer request into a wheel angle. The lock narrows as speed rises (full
// lock at walking pace would flip the car on a motorway), and the wheels turn at a bounded rate
// so a tapped arrow button does not snap them.
class SteeringLimiter {
 public:
  struct Settings {
    float maxAngle = 35.0f;     // degrees at a standstill
    float minAngle = 9.0f;      // degrees at limitSpeed and above
    float limitSpeed = 110.0f;  // km/h
    float degreesPerSecond = 140.0f;
  };

  SteeringLimiter() = default;
  explicit SteeringLimiter(Settings settings) : settings_(settings) {}

  // The greatest wheel angle allowed at a speed (either direction of travel).
  float MaxAngleAt(float speedKmh) const;
  // Moves the wheels towards steer (-1..1) × the allowed angle; returns the new angle in degrees,
  // positive to the right.
  float Update(float steer, float speedKmh, float seconds);
  float angle() const { return angle_; }

 private:
  Settings settings_;
  float angle_ = 0.0f;
};

}  // namespace vehicle
