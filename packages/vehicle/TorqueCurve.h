#pragma once

#include <vector>

namespace vehicle {

// The engine's torque at full throttle over its speed range: straight lines between measured
// points, nothing below the first point's speed's torque, nothing at all past the last point
// (the rev limiter).
class TorqueCurve {
 public:
  struct Point {
    float rpm;
    float newtonMetres;
  };

  // A small petrol engine's shape: pulls from idle, peaks in the middle, fades to the limiter.
  TorqueCurve();
  // Points must have rising rpm; throws std::invalid_argument otherwise or when empty.
  explicit TorqueCurve(std::vector<Point> points);

  float TorqueAt(float rpm) const;
  float PeakTorque() const;
  float LimiterRpm() const { return points_.back().rpm; }

 private:
  std::vector<Point> points_;
};

}  // namespace vehicle
