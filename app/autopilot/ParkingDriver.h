#pragma once

#include <string>
#include <vector>

#include "app/autopilot/ParkingPlanner.h"
#include "app/autopilot/PathTracker.h"
#include "packages/vehicle/DriverInput.h"

namespace app {

// Drives a planned manoeuvre at walking pace with the pedals and wheel a player has: each
// stretch in its direction, slowing to a stop at its end, changing gear at the standstill the
// way the controls allow (lift off, then press the pedal that asks for the other way), and
// turning the wheels to the next stretch's first bend before it sets off.
class ParkingDriver {
 public:
  static constexpr float kForwardSpeed = 1.6f;  // m/s
  static constexpr float kReverseSpeed = 1.2f;
  // Braking rate the stops are planned with, m/s²: gentle, so the car stops on its mark.
  static constexpr float kDeceleration = 0.6f;
  // A stretch counts as driven once the car is this close to its end, metres.
  static constexpr float kEndTolerance = 0.08f;

  struct CarState {
    GroundPose rearAxle;
    float forwardSpeed = 0.0f;  // m/s along the nose, negative backing up
    bool inReverse = false;     // the gearbox is in reverse
    float steerDegrees = 0.0f;  // the front wheels' angle now, positive right
  };

  ParkingDriver() = default;
  ParkingDriver(std::vector<PathSegment> segments, float wheelbase);

  vehicle::DriverInput Step(const CarState& car, float seconds);
  // The fastest the car may go for now, m/s (none below the creeping pace).
  void SetSpeedLimit(float metresPerSecond) { speedLimit_ = metresPerSecond; }

  // Standing at the end of a stretch with more to drive.
  bool AtCusp() const { return phase_ == Phase::Shift && segment_ > 0 && !Finished(); }
  // Every stretch driven and the car standing.
  bool Finished() const { return segment_ >= segments_.size(); }
  // The car has not moved for a while though it should: something it cannot see holds it.
  bool Stuck() const { return stuckSeconds_ > kStuckSeconds; }
  size_t segment() const { return segment_; }
  const std::string& doing() const { return doing_; }
  // The place on the current stretch the car is closest to, metres off it.
  float OffPath(const CarState& car) const;

 private:
  static constexpr float kStuckSeconds = 3.0f;
  // The longest the car waits for its wheels to turn before it sets off anyway.
  static constexpr float kSteerWait = 1.0f;

  enum class Phase { Shift, Steer, Drive, Stop };

  void BeginSegment();
  float SteerFor(const CarState& car, float lookAhead) const;

  std::vector<PathSegment> segments_;
  float wheelbase_ = 2.6f;
  size_t segment_ = 0;
  Phase phase_ = Phase::Shift;
  PathTracker path_;
  float length_ = 0.0f;
  bool pressedLast_ = false;
  float phaseSeconds_ = 0.0f;
  float stuckSeconds_ = 0.0f;
  float speedLimit_ = 1e9f;
  std::string doing_ = "starting";
};

}  // namespace app
