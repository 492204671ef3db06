#pragma once

#include <memory>
#include <vector>

#include "engine/math/Vec3.h"
#include "packages/traffic/Lane.h"
#include "packages/traffic/TrafficSignal.h"

namespace traffic {

// The town's roads as the traffic drives them: a set of lane loops. Each block of the town is
// driven round by one or more loops (one per direction); where loops meet at a junction, stop
// lines with signals keep the crossing traffic apart.
class RoadGraph {
 public:
  // Adds a lane loop; returns its index. Throws like Lane's constructor.
  int AddLane(std::vector<engine::Vec3> points, float speedLimitKmh);
  // A loop round a rectangular block with rounded corners, on the ground plane at centre.y:
  // halfX and halfZ reach the lane's centre line; clockwise seen from above when asked.
  int AddBlockLoop(engine::Vec3 centre, float halfX, float halfZ, float cornerRadius,
                   bool clockwise, float speedLimitKmh);

  // A stop line on a lane where the lane passes nearest to `at`, keeping `keepClear` metres
  // past it clear while red (see StopPoint). Throws std::out_of_range for a lane that does not
  // exist.
  void AddStop(int lane, engine::Vec3 at, std::weak_ptr<const TrafficSignal> signal,
               float keepClear = 0.0f);
  // A stop sign's line, likewise.
  void AddStopSign(int lane, engine::Vec3 at);

  // Keeps a signal alive with the graph: timed lights of junctions that no game light drives.
  void Keep(std::shared_ptr<const TrafficSignal> signal) { kept_.push_back(std::move(signal)); }

  int LaneCount() const { return static_cast<int>(lanes_.size()); }
  // Throws std::out_of_range naming the index and the count.
  const Lane& lane(int index) const;
  Lane& lane(int index);
  float TotalLength() const;

 private:
  std::vector<Lane> lanes_;
  std::vector<std::shared_ptr<const TrafficSignal>> kept_;
};

}  // namespace traffic
