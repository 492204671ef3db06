#pragma once

#include <limits>
#include <memory>
#include <vector>

#include "engine/math/Vec3.h"
#include "packages/traffic/TrafficSignal.h"

namespace traffic {

// A stop line on a lane and the light that holds cars at it, or a stop sign's line, where every
// car stands once before it drives on.
struct StopPoint {
  float distance = 0.0f;  // along the lane
  std::weak_ptr<const TrafficSignal> signal;
  bool sign = false;
  // How far past the line the light keeps the road clear of cars that are still to come (a
  // crossing's stripes): what a car already on it, or too close to stop, is driving through.
  float keepClear = 0.0f;
};

// One lane of the town's roads as a closed loop the traffic drives round and round: a polyline
// through its points, back from the last to the first, with a speed limit and stop lines.
// Distances along the lane wrap at its length.
class Lane {
 public:
  static constexpr float kNone = std::numeric_limits<float>::infinity();

  // At least three points, no two in a row at the same place, a positive limit in km/h;
  // otherwise std::invalid_argument says what is wrong.
  Lane(std::vector<engine::Vec3> points, float speedLimitKmh);

  float Length() const { return length_; }
  float speedLimitKmh() const { return speedLimitKmh_; }
  float SpeedLimit() const { return speedLimitKmh_ / 3.6f; }  // m/s
  const std::vector<engine::Vec3>& points() const { return points_; }

  float Wrap(float distance) const;
  // How far a car at `from` drives to reach `to`, in [0, Length).
  float Ahead(float from, float to) const;
  engine::Vec3 PositionAt(float distance) const;
  // The unit direction of travel at a distance.
  engine::Vec3 DirectionAt(float distance) const;
  // The distance along the lane of the lane's nearest point to `point`.
  float Project(engine::Vec3 point) const;
  // Where a point lies beside the stretch of lane from `from` to `range` metres further on,
  // seen from above: how far along the stretch the lane passes nearest to it, how far to the
  // side it is there, and the lane's direction at that place.
  struct Beside {
    float ahead;
    float across;
    engine::Vec3 direction;
  };
  Beside Locate(engine::Vec3 point, float from, float range) const;

  // A stop line at a distance (wrapped); a signal that has gone away counts as green.
  void AddStop(float distance, std::weak_ptr<const TrafficSignal> signal, float keepClear = 0.0f);
  // A stop sign's line at a distance (wrapped).
  void AddStopSign(float distance);
  const std::vector<StopPoint>& stops() const { return stops_; }
  // How far ahead of `from` the nearest stop line holding a car is, if within `range`: one
  // showing red, or a stop sign other than the one at `stoodAt` (where the car has already
  // stood); kNone if there is none. A red light up to `overshoot` behind `from` still counts,
  // as a negative distance: a car that has crept over the line stays there.
  float DistanceToRedStop(float from, float range, float stoodAt = kNone,
                          float overshoot = 0.0f) const;
  // The distance along the lane of the nearest stop sign's line within `range` ahead of
  // `from`, or kNone.
  float NextStopSign(float from, float range) const;

 private:
  size_t SegmentAt(float distance) const;

  std::vector<engine::Vec3> points_;
  std::vector<float> starts_;  // distance at each point
  float length_ = 0.0f;
  float speedLimitKmh_;
  std::vector<StopPoint> stops_;
};

}  // namespace traffic
