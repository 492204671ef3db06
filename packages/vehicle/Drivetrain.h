#pragma once

#include <limits>

#include "packages/vehicle/DriverInput.h"
#include "packages/vehicle/Gearbox.h"
#include "packages/vehicle/TorqueCurve.h"

namespace vehicle {

// What the drivetrain asks of the wheels for one step. Forces are totals in newtons: the car
// controller shares them out over the wheels.
struct DriveOutput {
  float driveForce = 0.0f;      // at the driven wheels, along the car's forward axis (signed)
  float brakeForce = 0.0f;      // service brakes, all four wheels
  float handbrakeForce = 0.0f;  // rear wheels only
  float engineRpm = 0.0f;
  int gear = 1;
  bool braking = false;    // the brake lamps are lit
  bool reversing = false;  // the reversing lamps are lit
};

// Engine, automatic gearbox and brakes: turns the driver's pedals and the car's speed into
// wheel forces. Pedals work the way a touch-screen driver expects: the brake pressed at a
// standstill backs the car up, and the throttle while reversing brakes, then drives forwards.
class Drivetrain {
 public:
  struct Settings {
    TorqueCurve torque;
    Gearbox::Settings gears;
    float wheelRadius = 0.34f;
    float efficiency = 0.85f;
    float idleRpm = 900.0f;
    float maxBrakeForce = 11000.0f;
    float handbrakeForce = 7000.0f;
    // Held on all wheels when nobody touches anything at a standstill, so a parked car stays.
    float holdBrakeForce = 2500.0f;
    // Engine braking at the wheels per unit of gear ratio, when the throttle is released.
    float engineBrakeTorque = 25.0f;
    float boostFactor = 1.6f;
    float maxReverseSpeed = 7.0f;  // m/s (about 25 km/h)
    float standstillSpeed = 0.6f;  // m/s: below this a car left alone is held
    // m/s: below this the car may change direction. Well under the pace at which a stop sign
    // counts the car as standing, so a brake pressed while the car still creeps up to the line
    // stops it there instead of backing it away.
    float directionChangeSpeed = 0.15f;
    // s: how long after rolling to rest on its own the car takes a press of the pedal that
    // would turn it round as braking. Lifting off the throttle stops the car quickly, and a
    // learner who then brakes for the light ahead means to stand, not to back away from it.
    float settleSeconds = 0.8f;
  };

  Drivetrain();
  explicit Drivetrain(Settings settings);

  // One step: input as the driver gives it, the car's speed along its own forward axis (m/s,
  // negative when rolling backwards) and the step's length.
  DriveOutput Update(const DriverInput& input, float forwardSpeed, float seconds);

  const Gearbox& gearbox() const { return gearbox_; }
  const Settings& settings() const { return settings_; }

 private:
  Settings settings_;
  Gearbox gearbox_;
  // The pedal that turns the car round was up at a standstill, so pressing it now means it.
  bool directionArmed_ = false;
  // Time since the car last went faster than a standstill, either way, under its own way.
  float sinceMoving_ = std::numeric_limits<float>::infinity();
};

}  // namespace vehicle
