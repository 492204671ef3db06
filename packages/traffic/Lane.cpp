/*
 * Builds a closed polyline and answers questions about it by distance travelled from its first
 * point. The constructor fills a table of start distances, which the lookups search after wrapping
 * their input into one lap. Stop lines are stored wrapped too, in the order they were added, so
 * the stop queries scan them all and keep the nearest.
 */
#include "packages/traffic/Lane.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/math/MathUtil.h"

namespace traffic {

using engine::Vec3;

Lane::Lane(std::vector<Vec3> points, float speedLimitKmh)
    : points_(std::move(points)), speedLimitKmh_(speedLimitKmh) {
  if (points_.size() < 3) {
    throw std::invalid_argument("A lane loop needs at least 3 points, got " +
                                std::to_string(points_.size()));
  }
  if (!(speedLimitKmh_ > 0.0f)) throw std::invalid_argument("A lane needs a positive speed limit");
  starts_.reserve(points_.size());
  for (size_t i = 0; i < points_.size(); ++i) {
    starts_.push_back(length_);
    const float segment = Vec3::Distance(points_[i], points_[(i + 1) % points_.size()]);
    // Written as a negated comparison so that a NaN length is rejected too. Later divisions by the
    // segment length rely on this check.
    if (!(segment > 1e-3f)) {
      throw std::invalid_argument("Lane points " + std::to_string(i) + " and " +
                                  std::to_string((i + 1) % points_.size()) +
                                  " are at the same place");
    }
    length_ += segment;
  }
}

float Lane::Wrap(float distance) const {
  return engine::Repeat(distance, length_);
}

float Lane::Ahead(float from, float to) const {
  return Wrap(to - from);
}

size_t Lane::SegmentAt(float distance) const {
  // Needs a wrapped distance: starts_ begins with 0, so the result of upper_bound is then past the
  // first entry and the subtraction cannot underflow. With starts 0, 10, 25, a distance of 10
  // gives segment 1.
  auto after = std::upper_bound(starts_.begin(), starts_.end(), distance);
  return static_cast<size_t>(after - starts_.begin()) - 1;
}

Vec3 Lane::PositionAt(float distance) const {
  const float d = Wrap(distance);
  const size_t i = SegmentAt(d);
  const Vec3& a = points_[i];
  const Vec3& b = points_[(i + 1) % points_.size()];
  const float segment = Vec3::Distance(a, b);
  return Vec3::LerpUnclamped(a, b, (d - starts_[i]) / segment);
}

Vec3 Lane::DirectionAt(float distance) const {
  const size_t i = SegmentAt(Wrap(distance));
  return (points_[(i + 1) % points_.size()] - points_[i]).Normalized();
}

float Lane::Project(Vec3 point) const {
  float best = 0.0f;
  float bestDistance = kNone;
  for (size_t i = 0; i < points_.size(); ++i) {
    const Vec3& a = points_[i];
    const Vec3 ab = points_[(i + 1) % points_.size()] - a;
    const float t = engine::Clamp01(Vec3::Dot(point - a, ab) / ab.SqrMagnitude());
    const float away = Vec3::Distance(point, a + ab * t);
    if (away < bestDistance) {
      bestDistance = away;
      best = starts_[i] + ab.Magnitude() * t;
    }
  }
  // The end of the closing segment gives the full length, which is the same place as 0.
  return Wrap(best);
}

Lane::Beside Lane::Locate(Vec3 point, float from, float range) const {
  Beside best{0.0f, kNone, DirectionAt(from)};
  const float start = Wrap(from);
  size_t i = SegmentAt(start);
  float into = start - starts_[i];  // how far into the segment the stretch begins
  float covered = 0.0f;
  while (covered <= range) {
    const Vec3& a = points_[i];
    const size_t next = (i + 1) % points_.size();
    const float length = (next == 0 ? length_ : starts_[next]) - starts_[i];
    const Vec3 unit = (points_[next] - a) * (1.0f / length);
    const Vec3 offset = point - a;
    // Keeps the nearest point inside the part of this segment that the stretch covers. With 10 m
    // segments, a start 4 m in and a range of 9, the first pass allows 4 to 10 and the second 0 to
    // 3.
    const float t =
        std::clamp(Vec3::Dot(offset, unit), into, std::min(length, into + range - covered));
    Vec3 side = offset - unit * t;
    side.y = 0.0f;
    const float away = side.Magnitude();
    // The strict comparison keeps the earlier place on a tie, as when the range runs more than
    // once round the loop.
    if (away < best.across) best = Beside{covered + t - into, away, unit};
    covered += length - into;
    into = 0.0f;
    i = next;
  }
  return best;
}

void Lane::AddStop(float distance, std::weak_ptr<const TrafficSignal> signal, float keepClear) {
  stops_.push_back(StopPoint{Wrap(distance), std::move(signal), false, keepClear});
}

void Lane::AddStopSign(float distance) {
  stops_.push_back(StopPoint{Wrap(distance), {}, true});
}

float Lane::NextStopSign(float from, float range) const {
  float nearest = kNone;
  float at = kNone;
  for (const StopPoint& stop : stops_) {
    const float ahead = Ahead(from, stop.distance);
    if (!stop.sign || ahead > range || ahead >= nearest) continue;
    nearest = ahead;
    at = stop.distance;
  }
  return at;
}

float Lane::DistanceToRedStop(float from, float range, float stoodAt, float overshoot) const {
  float nearest = kNone;
  for (const StopPoint& stop : stops_) {
    if (stop.sign) {
      const float ahead = Ahead(from, stop.distance);
      // The exact float comparison works when stoodAt comes from NextStopSign, which returns the
      // stored distance unchanged.
      if (ahead <= range && ahead < nearest && stop.distance != stoodAt) nearest = ahead;
      continue;
    }
    // Measuring from further back keeps a line just passed from wrapping to almost a full lap
    // ahead. From 100 with an overshoot of 5, a line at 98 gives 3 - 5 = -2.
    const float ahead = Ahead(from - overshoot, stop.distance) - overshoot;
    if (ahead > range || ahead >= nearest) continue;
    auto signal = stop.signal.lock();
    if (signal && signal->IsRed()) nearest = ahead;
  }
  return nearest;
}

}  // namespace traffic
