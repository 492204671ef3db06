/*
 * Owns the lane loops and addresses them by index in the order they were added. Block loops are
 * reduced to plain points and go through AddLane, so Lane's own checks apply to them. Stops are
 * given as world positions, which the lane projects onto itself to get a distance.
 */
#include "packages/traffic/RoadGraph.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/math/MathUtil.h"

namespace traffic {

using engine::Vec3;

int RoadGraph::AddLane(std::vector<Vec3> points, float speedLimitKmh) {
  // Growing the vector may move the lanes, so a reference from lane() must not be kept across this
  // call.
  lanes_.emplace_back(std::move(points), speedLimitKmh);
  return LaneCount() - 1;
}

int RoadGraph::AddBlockLoop(Vec3 centre, float halfX, float halfZ, float cornerRadius,
                            bool clockwise, float speedLimitKmh) {
  // The 0.95 leaves a straight piece on every side. At the full half width, the end of one arc
  // would meet the start of the next, and Lane refuses two points at the same place.
  const float radius = std::clamp(cornerRadius, 0.5f, std::min(halfX, halfZ) * 0.95f);
  constexpr int kArcPoints = 6;
  // Counter-clockwise seen from above with +X right and +Z up the page: +X, +Z, -X, -Z corners.
  const Vec3 corners[4] = {{halfX - radius, 0.0f, halfZ - radius},
                           {-(halfX - radius), 0.0f, halfZ - radius},
                           {-(halfX - radius), 0.0f, -(halfZ - radius)},
                           {halfX - radius, 0.0f, -(halfZ - radius)}};
  std::vector<Vec3> points;
  for (int c = 0; c < 4; ++c) {
    const float startAngle = 90.0f * static_cast<float>(c);
    // Both ends of the arc are included: 7 points per corner, 15 degrees apart, 28 in all. The
    // straight sides need no points of their own, since the polyline joins one arc to the next.
    for (int i = 0; i <= kArcPoints; ++i) {
      const float angle =
          (startAngle + 90.0f * static_cast<float>(i) / kArcPoints) * engine::kDeg2Rad;
      points.push_back(centre + corners[c] +
                       Vec3{std::cos(angle) * radius, 0.0f, std::sin(angle) * radius});
    }
  }
  if (clockwise) std::reverse(points.begin(), points.end());
  return AddLane(std::move(points), speedLimitKmh);
}

const Lane& RoadGraph::lane(int index) const {
  if (index < 0 || index >= LaneCount()) {
    throw std::out_of_range("No lane " + std::to_string(index) + " in a road graph of " +
                            std::to_string(LaneCount()));
  }
  return lanes_[static_cast<size_t>(index)];
}

Lane& RoadGraph::lane(int index) {
  // Shares the range check of the const overload; casting const away is valid because this object
  // is not const here.
  return const_cast<Lane&>(static_cast<const RoadGraph&>(*this).lane(index));
}

void RoadGraph::AddStop(int laneIndex, Vec3 at, std::weak_ptr<const TrafficSignal> signal,
                        float keepClear) {
  Lane& target = lane(laneIndex);
  target.AddStop(target.Project(at), std::move(signal), keepClear);
}

void RoadGraph::AddStopSign(int laneIndex, Vec3 at) {
  Lane& target = lane(laneIndex);
  target.AddStopSign(target.Project(at));
}

float RoadGraph::TotalLength() const {
  float total = 0.0f;
  for (const Lane& one : lanes_) total += one.Length();
  return total;
}

}  // namespace traffic
