/*
 * Flattens a route onto the ground and keeps one place on it, a segment and the metres along it.
 * The constructor drops near-duplicate points, so each segment is over a centimetre long and can
 * be divided by. Only Advance moves the place; Travelled, PointAhead and SharpestTurnWithin
 * measure from it, so they answer for the position last given to Advance.
 */
#include "app/autopilot/PathTracker.h"

#include <algorithm>
#include <cmath>

namespace app {

using engine::Vec3;

namespace {

// How many segments past the current one the car may be found on: enough for a junction's
// short pieces, too few to jump to a far part of the route.
constexpr size_t kSearchSegments = 4;

}  // namespace

PathTracker::PathTracker(std::vector<Vec3> points) {
  for (const Vec3& point : points) {
    // Repeated points would make segments without a direction.
    if (points_.empty() || Vec3::Distance(OnGround(points_.back()), OnGround(point)) > 0.01f) {
      points_.push_back(OnGround(point));
    }
  }
}

float PathTracker::SegmentLength(size_t index) const {
  return Vec3::Distance(points_[index], points_[index + 1]);
}

void PathTracker::Advance(Vec3 carPosition) {
  if (empty()) return;
  const Vec3 car = OnGround(carPosition);
  float best = -1.0f;
  const size_t last = std::min(points_.size() - 2, segment_ + kSearchSegments);
  for (size_t index = segment_; index <= last; ++index) {
    const Vec3 a = points_[index];
    const Vec3 ab = points_[index + 1] - a;
    const float length = ab.Magnitude();
    float t = Vec3::Dot(car - a, ab) / (length * length);
    t = std::clamp(t, 0.0f, 1.0f);
    // Holds only on the first pass, before along_ changes. With along_ at 6 on a 10 m segment, a
    // car projected to t = 0.4 stays at 0.6, so the place never slips back.
    if (index == segment_) t = std::max(t, along_ / length);
    const float gap = Vec3::Distance(car, a + ab * t);
    // At a shared corner both gaps are equal, and the margin keeps the earlier segment.
    if (best < 0.0f || gap < best - 0.01f) {
      best = gap;
      segment_ = index;
      along_ = t * length;
    }
  }
}

float PathTracker::Travelled() const {
  float sum = along_;
  for (size_t index = 0; index < segment_; ++index) sum += SegmentLength(index);
  return sum;
}

float PathTracker::Length() const {
  float sum = 0.0f;
  for (size_t index = 0; index + 1 < points_.size(); ++index) sum += SegmentLength(index);
  return sum;
}

Vec3 PathTracker::PointAhead(float distance) const {
  if (points_.empty()) return Vec3::Zero();
  if (empty()) return points_.front();
  // Counted from the segment's start: 10 m ahead with along_ at 6 makes 16, which on 10 m segments
  // ends 6 m into the next.
  float remaining = distance + along_;
  for (size_t index = segment_; index + 1 < points_.size(); ++index) {
    const float length = SegmentLength(index);
    if (remaining <= length) {
      return Vec3::LerpUnclamped(points_[index], points_[index + 1], remaining / length);
    }
    remaining -= length;
  }
  return points_.back();
}

PathTracker::Turn PathTracker::SharpestTurnWithin(float distance) const {
  Turn sharpest;
  if (empty()) return sharpest;
  const Vec3 heading = (points_[segment_ + 1] - points_[segment_]).Normalized();
  float ahead = SegmentLength(segment_) - along_;
  for (size_t index = segment_ + 1; index + 1 < points_.size() && ahead <= distance; ++index) {
    const Vec3 direction = (points_[index + 1] - points_[index]).Normalized();
    const float degrees = Vec3::Angle(heading, direction);
    // Directions are compared with the current segment, not the previous one, so two 45-degree
    // bends the same way give 90 at the second corner.
    if (degrees > sharpest.degrees + 1.0f) {
      sharpest.degrees = degrees;
      sharpest.distance = ahead;
    }
    ahead += SegmentLength(index);
  }
  return sharpest;
}

}  // namespace app
