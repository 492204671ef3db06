#pragma once

#include <optional>
#include <vector>

#include "engine/math/Vec3.h"

namespace town {

// The four ways a car can face on the town's streets. North is +Z, east is +X.
enum class Heading { North, East, South, West };

engine::Vec3 HeadingVector(Heading heading);
// The side a driver keeps to: right of the heading, on the ground.
engine::Vec3 RightOf(Heading heading);
Heading Opposite(Heading heading);

// A side of the town (where a river runs along it, beyond the streets round the outside).
enum class TownEdge { None, North, East, South, West };

// A junction of the street grid by column and row: (0, 0) is the south-west corner of the town.
struct JunctionId {
  int i = 0;
  int j = 0;
  bool operator==(const JunctionId&) const = default;
};

bool Contains(const std::vector<JunctionId>& junctions, JunctionId junction);

// Where a point is on one lane of a street: the street between two neighbouring junctions, the
// way that lane's traffic drives, and the nearest point of the lane's centre line.
struct LanePosition {
  JunctionId from;
  JunctionId to;
  Heading heading = Heading::North;
  engine::Vec3 point;   // on the lane's centre line, on the ground
  float along = 0.0f;   // metres from the centre of `from` towards `to`
  float offset = 0.0f;  // sideways from the centre line, positive to the driver's right
};

// The plan of a grid town, in the town's own frame: blocks of `blockSize` (kerb to kerb) in rows
// and columns, separated by two-lane streets of `roadWidth` (kerb to kerb) that also run round
// the outside. The town's centre is the origin; junction (i, j) lies at
// ((i - blocksX / 2) × pitch, 0, (j - blocksZ / 2) × pitch) with pitch = blockSize + roadWidth.
// Traffic keeps right: on a street running north the northbound lane is its eastern half.
//
// Blocks are numbered row by row from the south-west (index = i + j × blocksX), junctions the
// same way over the (blocksX + 1) × (blocksZ + 1) grid.
class TownLayout {
 public:
  // Throws std::invalid_argument naming the value that cannot make a town: fewer than one
  // block either way, sizes that are not positive, or pavements that leave no room inside a
  // block.
  TownLayout(int blocksX, int blocksZ, float blockSize, float roadWidth, float pavementWidth);

  int blocksX() const { return blocksX_; }
  int blocksZ() const { return blocksZ_; }
  float blockSize() const { return blockSize_; }
  float roadWidth() const { return roadWidth_; }
  float pavementWidth() const { return pavementWidth_; }
  float Pitch() const { return blockSize_ + roadWidth_; }
  // From a street's centre line to the centre of either lane.
  float LaneOffset() const { return roadWidth_ * 0.25f; }
  // From the town's centre to the outer kerb of the streets round the town.
  float HalfExtentX() const;
  float HalfExtentZ() const;

  int JunctionCount() const { return (blocksX_ + 1) * (blocksZ_ + 1); }
  int BlockCount() const { return blocksX_ * blocksZ_; }
  bool HasJunction(JunctionId junction) const;
  // Throw std::out_of_range naming the junction or block and the grid's size.
  int JunctionIndex(JunctionId junction) const;
  JunctionId JunctionAtIndex(int index) const;
  engine::Vec3 JunctionCentre(JunctionId junction) const;
  engine::Vec3 BlockCentre(int i, int j) const;
  JunctionId BlockAtIndex(int index) const;

  // Whether a street leaves the junction that way (the outer junctions have only two or three).
  bool HasStreet(JunctionId junction, Heading heading) const;
  static JunctionId Neighbour(JunctionId junction, Heading heading);

  // The junction whose square (where its streets cross) holds the point, if any.
  std::optional<JunctionId> JunctionAt(engine::Vec3 point) const;
  // The lane of the street whose roadway holds the point; nothing on a pavement, in a block,
  // in a junction's square or outside the town.
  std::optional<LanePosition> LaneAt(engine::Vec3 point) const;
  // The lane nearest to the point, wherever the point is.
  LanePosition NearestLane(engine::Vec3 point) const;
  // Whether a car's centre at this point is on tarmac: in a junction's square or on a street.
  bool OnRoad(engine::Vec3 point) const;

  // Waypoints from the lane nearest `from` to the lane nearest `to`, keeping to the right-hand
  // lane all the way: the start on its lane, then where the route enters and leaves each
  // junction it crosses, then the end on its lane. The route never turns back on a street; a
  // goal behind the start is reached round a block.
  std::vector<engine::Vec3> Route(engine::Vec3 from, engine::Vec3 to) const;

 private:
  float JunctionX(int i) const;
  float JunctionZ(int j) const;
  // The lane of the street leaving `from` towards `heading` at `along` metres from its centre.
  LanePosition LaneOf(JunctionId from, Heading heading, float along, float offset) const;
  // Where a car heading `heading` crosses the edge of the junction's square, in its lane:
  // entering (before the junction) or leaving it.
  engine::Vec3 JunctionEdge(JunctionId junction, Heading heading, bool entering) const;
  // Shortest way over the street grid from arriving at `start` heading `firstArrival` to
  // leaving `goal` heading `lastHeading`, as the heading taken at each junction from `start` to
  // `goal`; empty when the goal cannot be reached.
  std::vector<Heading> StreetsBetween(JunctionId start, Heading firstArrival, JunctionId goal,
                                      Heading lastHeading) const;

  int blocksX_;
  int blocksZ_;
  float blockSize_;
  float roadWidth_;
  float pavementWidth_;
};

}  // namespace town
