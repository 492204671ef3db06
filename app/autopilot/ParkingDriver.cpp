#include "app/autopilot/ParkingDriver.h"

#include <algorithm>
#include <cmath>

#include "app/autopilot/DriverMath.h"
#include "packages/vehicle/SteeringLimiter.h"

namespace app {

using engine::Vec3;

namespace {

// Below this the gearbox lets the car change direction, m/s.
constexpr float kStandstill = 0.4f;
// Below this the car counts as stopped on its mark, m/s.
constexpr float kStopped = 0.05f;
// The slowest the car creeps towards the end of a stretch, m/s.
constexpr float kCreep = 0.3f;
// Beyond its end each stretch runs on this far in its last direction, so the point the wheel
// aims at stays ahead of the car up to the very end.
constexpr float kRunOn = 3.0f;

Vec3 Ground(GroundPose pose) {
  return {pose.x, 0.0f, pose.z};
}

Vec3 Nose(GroundPose pose) {
  return {std::sin(pose.yaw), 0.0f, std::cos(pose.yaw)};
}

}  // namespace

ParkingDriver::ParkingDriver(std::vector<PathSegment> segments, float wheelbase)
    : segments_(std::move(segments)), wheelbase_(wheelbase) {
  // Stretches too short to drive are no stretches.
  segments_.erase(
      std::remove_if(segments_.begin(), segments_.end(),
                     [](const PathSegment& s) { return s.poses.size() < 2 || s.Length() < 0.02f; }),
      segments_.end());
  BeginSegment();
}

void ParkingDriver::BeginSegment() {
  phase_ = Phase::Shift;
  phaseSeconds_ = 0.0f;
  stuckSeconds_ = 0.0f;
  if (Finished()) return;
  const PathSegment& segment = segments_[segment_];
  std::vector<Vec3> points;
  for (const GroundPose& pose : segment.poses) points.push_back(Ground(pose));
  const Vec3 last = points.back();
  const Vec3 way = (last - points[points.size() - 2]).Normalized();
  points.push_back(last + way * kRunOn);
  path_ = PathTracker(std::move(points));
  length_ = segment.Length();
}

float ParkingDriver::SteerFor(const CarState& car, float lookAhead) const {
  const bool reverse = segments_[segment_].reverse;
  const Vec3 position = Ground(car.rearAxle);
  const Vec3 nose = Nose(car.rearAxle);
  const float maxAngle = vehicle::SteeringLimiter().MaxAngleAt(std::abs(car.forwardSpeed) * 3.6f);
  const Vec3 target = path_.PointAhead(lookAhead);
  // Backing up, the car is steered as if its tail were its nose, with the wheel the other way.
  if (reverse)
    return -DriverMath::PursuitSteer(position, nose * -1.0f, target, wheelbase_, maxAngle);
  return DriverMath::PursuitSteer(position, nose, target, wheelbase_, maxAngle);
}

float ParkingDriver::OffPath(const CarState& car) const {
  if (Finished()) return 0.0f;
  const Vec3 here = path_.PointAhead(0.0f);
  return Vec3::Distance(here, Ground(car.rearAxle));
}

vehicle::DriverInput ParkingDriver::Step(const CarState& car, float seconds) {
  vehicle::DriverInput input;
  if (Finished()) {
    doing_ = "parked";
    return input;
  }
  phaseSeconds_ += seconds;
  const bool reverse = segments_[segment_].reverse;
  const float speed = std::abs(car.forwardSpeed);
  // Which pedal drives which way depends on the gear: in reverse the brake drives backwards.
  float& go = car.inReverse ? input.brake : input.throttle;
  float& stop = car.inReverse ? input.throttle : input.brake;
  path_.Advance(Ground(car.rearAxle));

  switch (phase_) {
    case Phase::Shift: {
      doing_ = reverse ? "changing into reverse" : "changing into drive";
      if (car.inReverse == reverse) {
        phase_ = Phase::Steer;
        phaseSeconds_ = 0.0f;
        pressedLast_ = false;
        break;
      }
      // The pedal of the wanted direction: it stops the car first, and pressed afresh at a
      // standstill it changes the gear.
      float& wanted = reverse ? input.brake : input.throttle;
      if (speed >= kStandstill) {
        wanted = 1.0f;
        pressedLast_ = true;
      } else {
        pressedLast_ = !pressedLast_;
        wanted = pressedLast_ ? 0.5f : 0.0f;
      }
      return input;
    }
    case Phase::Steer: {
      doing_ = "turning the wheels";
      input.steer = SteerFor(car, 1.5f);
      const float wanted = input.steer * vehicle::SteeringLimiter().MaxAngleAt(0.0f);
      if (std::abs(wanted - car.steerDegrees) < 3.0f || phaseSeconds_ > kSteerWait) {
        phase_ = Phase::Drive;
        phaseSeconds_ = 0.0f;
      }
      return input;
    }
    case Phase::Drive:
    case Phase::Stop:
      break;
  }
  if (phase_ == Phase::Steer) return input;

  const float remaining = length_ - path_.Travelled();
  const float ahead = reverse ? -car.forwardSpeed : car.forwardSpeed;
  if (phase_ == Phase::Drive && remaining <= kEndTolerance) {
    phase_ = Phase::Stop;
    phaseSeconds_ = 0.0f;
  }
  input.steer = SteerFor(car, std::clamp(1.2f + 0.5f * speed, 1.2f, 2.2f));
  if (phase_ == Phase::Stop) {
    doing_ = "stopping";
    if (speed >= kStandstill) stop = 1.0f;
    if (speed < kStopped) {
      ++segment_;
      BeginSegment();
    }
    return input;
  }

  doing_ = reverse ? "reversing" : "driving forward";
  const float cruise =
      std::max(kCreep, std::min(speedLimit_, reverse ? kReverseSpeed : kForwardSpeed));
  const float target = std::clamp(
      std::sqrt(2.0f * kDeceleration * std::max(0.0f, remaining - kEndTolerance)), kCreep, cruise);
  if (ahead < target) {
    go = std::clamp(0.2f + 0.5f * (target - ahead), 0.0f, 0.7f);
  } else if (ahead > target + 0.3f && speed >= kStandstill) {
    // Only while rolling: the other pedal pressed at a standstill would change the gear.
    stop = std::clamp(0.5f * (ahead - target), 0.1f, 1.0f);
  }
  stuckSeconds_ = speed < kStopped ? stuckSeconds_ + seconds : 0.0f;
  return input;
}

}  // namespace app
