#pragma once

#include <cstddef>
#include <vector>

#include "engine/math/Vec3.h"

namespace app {

// A driver's way along a polyline on the ground: where the car is along it (never going back,
// so a route that passes near itself cannot pull the car onto its earlier part), the point a
// look-ahead distance further on, and how sharply the way turns ahead.
class PathTracker {
 public:
  PathTracker() = default;
  explicit PathTracker(std::vector<engine::Vec3> points);

  // A point or direction dropped onto the ground plane: the route's sums ignore height.
  static engine::Vec3 OnGround(engine::Vec3 v) { return {v.x, 0.0f, v.z}; }

  bool empty() const { return points_.size() < 2; }
  const std::vector<engine::Vec3>& points() const { return points_; }

  // Moves the car's place along the path to the nearest point at or after the last one, within
  // the next few segments.
  void Advance(engine::Vec3 carPosition);
  // Metres along the path from its start to the car's place.
  float Travelled() const;
  float Length() const;
  // The point `distance` metres beyond the car's place (the path's end when it is shorter).
  engine::Vec3 PointAhead(float distance) const;
  // The greatest change of direction, in degrees, between the car's place and `distance`
  // metres beyond it, and how far ahead that turn starts.
  struct Turn {
    float degrees = 0.0f;
    float distance = 0.0f;
  };
  Turn SharpestTurnWithin(float distance) const;

 private:
  float SegmentLength(size_t index) const;

  std::vector<engine::Vec3> points_;
  size_t segment_ = 0;  // the segment the car is on
  float along_ = 0.0f;  // metres from that segment's start
};

}  // namespace app
