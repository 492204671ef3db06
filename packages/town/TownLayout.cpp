/*
 * Turns the plan of a grid town into positions, numbers and driving routes, all worked out from
 * the five sizes the constructor checks and stores. A world point is matched to the grid by
 * rounding to the nearest junction row and column, which tells a junction's square from a street
 * and a street's two lanes from each other. Route builds on that: it snaps both ends to lanes,
 * searches the grid for the streets between them, then turns each heading taken into points at the
 * junction edges. The methods change no member, so they can be called in any order once
 * construction succeeds.
 */
#include "packages/town/TownLayout.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>

#include "engine/math/MathUtil.h"

namespace town {

using engine::Vec3;

namespace {

// NearestLane tries headings in this order, so it also settles which lane wins a tie.
constexpr Heading kHeadings[] = {Heading::North, Heading::East, Heading::South, Heading::West};

std::string Name(JunctionId junction) {
  return "(" + std::to_string(junction.i) + ", " + std::to_string(junction.j) + ")";
}

// Relies on the headings being declared clockwise: one step on is a right turn, and West (3) wraps
// to North (0).
Heading TurnRight(Heading heading) {
  return static_cast<Heading>((static_cast<int>(heading) + 1) % 4);
}

// Adds three instead of taking one away, because North (0) minus one would give a negative
// remainder.
Heading TurnLeft(Heading heading) {
  return static_cast<Heading>((static_cast<int>(heading) + 3) % 4);
}

}  // namespace

Vec3 HeadingVector(Heading heading) {
  switch (heading) {
    case Heading::North:
      return Vec3::Forward();
    case Heading::East:
      return Vec3::Right();
    case Heading::South:
      return Vec3::Back();
    case Heading::West:
      return Vec3::Left();
  }
  // Reached just for a value outside the four headings, which a cast can produce.
  return Vec3::Forward();
}

Vec3 RightOf(Heading heading) {
  return Vec3::Cross(Vec3::Up(), HeadingVector(heading));
}

Heading Opposite(Heading heading) {
  return static_cast<Heading>((static_cast<int>(heading) + 2) % 4);
}

bool Contains(const std::vector<JunctionId>& junctions, JunctionId junction) {
  return std::find(junctions.begin(), junctions.end(), junction) != junctions.end();
}

TownLayout::TownLayout(int blocksX, int blocksZ, float blockSize, float roadWidth,
                       float pavementWidth)
    : blocksX_(blocksX),
      blocksZ_(blocksZ),
      blockSize_(blockSize),
      roadWidth_(roadWidth),
      pavementWidth_(pavementWidth) {
  if (blocksX < 1 || blocksZ < 1) {
    throw std::invalid_argument("A town needs at least one block each way, got " +
                                std::to_string(blocksX) + " by " + std::to_string(blocksZ));
  }
  // Written as a negated comparison so that NaN is refused too.
  if (!(blockSize > 0.0f)) throw std::invalid_argument("A town's blockSize must be positive");
  if (!(roadWidth > 0.0f)) throw std::invalid_argument("A town's roadWidth must be positive");
  // The second test is strict: pavements of 5 m in a block of 10 m would leave a yard of no width.
  if (!(pavementWidth >= 0.0f) || !(pavementWidth * 2.0f < blockSize)) {
    throw std::invalid_argument(
        "A town's pavementWidth must be at least 0 and leave room inside "
        "a block of " +
        std::to_string(blockSize) + " m");
  }
}

float TownLayout::HalfExtentX() const {
  // The outermost junctions lie on street centre lines, so half a road is added to reach the outer
  // kerb: 2 blocks at a pitch of 50 with roads of 10 give 50 + 5 = 55.
  return static_cast<float>(blocksX_) * Pitch() * 0.5f + roadWidth_ * 0.5f;
}

float TownLayout::HalfExtentZ() const {
  return static_cast<float>(blocksZ_) * Pitch() * 0.5f + roadWidth_ * 0.5f;
}

float TownLayout::JunctionX(int i) const {
  // Halved as a float so that an odd number of blocks stays centred: with 3 blocks, junction 0
  // lies at -1.5 pitches and junction 3 at +1.5.
  return (static_cast<float>(i) - static_cast<float>(blocksX_) * 0.5f) * Pitch();
}

float TownLayout::JunctionZ(int j) const {
  return (static_cast<float>(j) - static_cast<float>(blocksZ_) * 0.5f) * Pitch();
}

bool TownLayout::HasJunction(JunctionId junction) const {
  return junction.i >= 0 && junction.i <= blocksX_ && junction.j >= 0 && junction.j <= blocksZ_;
}

int TownLayout::JunctionIndex(JunctionId junction) const {
  if (!HasJunction(junction)) {
    throw std::out_of_range("No junction " + Name(junction) + " in a town of " +
                            std::to_string(blocksX_ + 1) + " by " + std::to_string(blocksZ_ + 1) +
                            " junctions");
  }
  // A row holds one more junction than it has blocks. With 3 blocks across, (2, 1) becomes 2 + 1 ×
  // 4 = 6, and JunctionAtIndex undoes it as 6 % 4 = 2 and 6 / 4 = 1.
  return junction.i + junction.j * (blocksX_ + 1);
}

JunctionId TownLayout::JunctionAtIndex(int index) const {
  if (index < 0 || index >= JunctionCount()) {
    throw std::out_of_range("No junction " + std::to_string(index) + " in a town of " +
                            std::to_string(JunctionCount()) + " junctions");
  }
  return {index % (blocksX_ + 1), index / (blocksX_ + 1)};
}

JunctionId TownLayout::BlockAtIndex(int index) const {
  if (index < 0 || index >= BlockCount()) {
    throw std::out_of_range("No block " + std::to_string(index) + " in a town of " +
                            std::to_string(BlockCount()) + " blocks");
  }
  // Rows are blocksX_ long here, not blocksX_ + 1, so block and junction indices must not be
  // mixed.
  return {index % blocksX_, index / blocksX_};
}

Vec3 TownLayout::JunctionCentre(JunctionId junction) const {
  // Called for its range check alone; it throws for a junction off the grid.
  JunctionIndex(junction);
  return {JunctionX(junction.i), 0.0f, JunctionZ(junction.j)};
}

Vec3 TownLayout::BlockCentre(int i, int j) const {
  if (i < 0 || i >= blocksX_ || j < 0 || j >= blocksZ_) {
    throw std::out_of_range("No block " + Name({i, j}) + " in a town of " +
                            std::to_string(blocksX_) + " by " + std::to_string(blocksZ_) +
                            " blocks");
  }
  // Block (i, j) has junction (i, j) at its south-west, so its centre is half a pitch east and
  // north of there.
  return {JunctionX(i) + Pitch() * 0.5f, 0.0f, JunctionZ(j) + Pitch() * 0.5f};
}

bool TownLayout::HasStreet(JunctionId junction, Heading heading) const {
  return HasJunction(junction) && HasJunction(Neighbour(junction, heading));
}

// Does no range check, so the result may lie off the grid; HasStreet is what tests it.
JunctionId TownLayout::Neighbour(JunctionId junction, Heading heading) {
  switch (heading) {
    case Heading::North:
      return {junction.i, junction.j + 1};
    case Heading::East:
      return {junction.i + 1, junction.j};
    case Heading::South:
      return {junction.i, junction.j - 1};
    case Heading::West:
      return {junction.i - 1, junction.j};
  }
  return junction;
}

std::optional<JunctionId> TownLayout::JunctionAt(Vec3 point) const {
  const int i =
      std::clamp(static_cast<int>(std::lround((point.x - JunctionX(0)) / Pitch())), 0, blocksX_);
  const int j =
      std::clamp(static_cast<int>(std::lround((point.z - JunctionZ(0)) / Pitch())), 0, blocksZ_);
  const float half = roadWidth_ * 0.5f;
  // The edges count as inside, so a point exactly half a road from the centre belongs to the
  // junction.
  if (std::fabs(point.x - JunctionX(i)) <= half && std::fabs(point.z - JunctionZ(j)) <= half) {
    return JunctionId{i, j};
  }
  return std::nullopt;
}

// `offset` is just recorded and does not move `point`, which stays on the centre line. `from` must
// be on the grid or JunctionCentre throws; `along` is not limited to the street's length.
LanePosition TownLayout::LaneOf(JunctionId from, Heading heading, float along, float offset) const {
  LanePosition lane;
  lane.from = from;
  lane.to = Neighbour(from, heading);
  lane.heading = heading;
  lane.along = along;
  lane.offset = offset;
  lane.point =
      JunctionCentre(from) + HeadingVector(heading) * along + RightOf(heading) * LaneOffset();
  return lane;
}

std::optional<LanePosition> TownLayout::LaneAt(Vec3 point) const {
  if (std::fabs(point.x) > HalfExtentX() || std::fabs(point.z) > HalfExtentZ()) {
    return std::nullopt;
  }
  // Must come before the street tests: in a junction's square both dx and dz are within half a
  // road, and the first branch would claim it as a north-south street.
  if (JunctionAt(point)) return std::nullopt;
  const float half = roadWidth_ * 0.5f;
  const int column =
      std::clamp(static_cast<int>(std::lround((point.x - JunctionX(0)) / Pitch())), 0, blocksX_);
  const int row =
      std::clamp(static_cast<int>(std::lround((point.z - JunctionZ(0)) / Pitch())), 0, blocksZ_);
  const float dx = point.x - JunctionX(column);
  const float dz = point.z - JunctionZ(row);
  JunctionId from;
  Heading heading;
  if (std::fabs(dx) <= half) {
    // A street running north and south; its eastern half carries the northbound lane.
    const int south = std::clamp(static_cast<int>(std::floor((point.z - JunctionZ(0)) / Pitch())),
                                 0, blocksZ_ - 1);
    // A point exactly on the centre line counts as northbound.
    heading = dx >= 0.0f ? Heading::North : Heading::South;
    // `from` is where the lane's traffic comes from, so the southbound lane starts at the street's
    // northern end.
    from = heading == Heading::North ? JunctionId{column, south} : JunctionId{column, south + 1};
  } else if (std::fabs(dz) <= half) {
    // A street running east and west; its southern half carries the eastbound lane.
    const int west = std::clamp(static_cast<int>(std::floor((point.x - JunctionX(0)) / Pitch())), 0,
                                blocksX_ - 1);
    heading = dz <= 0.0f ? Heading::East : Heading::West;
    from = heading == Heading::East ? JunctionId{west, row} : JunctionId{west + 1, row};
  } else {
    return std::nullopt;
  }
  const Vec3 toPoint = point - JunctionCentre(from);
  const LanePosition base = LaneOf(from, heading, Vec3::Dot(toPoint, HeadingVector(heading)), 0.0f);
  LanePosition lane = base;
  // Measured from the lane's centre line, not the street's. With a road of 8 m the lane centres
  // lie 2 m out, so a point 3 m east of the middle has offset 1 northbound, and one 3 m west has
  // offset 1 southbound.
  lane.offset = Vec3::Dot(point - base.point, RightOf(heading));
  lane.point.y = 0.0f;
  return lane;
}

LanePosition TownLayout::NearestLane(Vec3 point) const {
  if (auto lane = LaneAt(point)) return *lane;
  const Vec3 ground{point.x, 0.0f, point.z};
  const float half = roadWidth_ * 0.5f;
  LanePosition best;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (int index = 0; index < JunctionCount(); ++index) {
    const JunctionId from = JunctionAtIndex(index);
    for (Heading heading : kHeadings) {
      // Each street comes up twice, once from either end, and each visit covers the lane leaving
      // that end.
      if (!HasStreet(from, heading)) continue;
      const LanePosition start = LaneOf(from, heading, 0.0f, 0.0f);
      // Keeps the result out of the junction squares: with roads of 10 and blocks of 40, `along`
      // stays between 5 and 45. The lower bound cannot pass the upper one because blockSize is
      // positive.
      const float along =
          std::clamp(Vec3::Dot(ground - start.point, HeadingVector(heading)), half, Pitch() - half);
      const LanePosition lane = LaneOf(from, heading, along, 0.0f);
      const float distance = Vec3::Distance(ground, lane.point);
      // Strict, so the first of equally near lanes is kept.
      if (distance < bestDistance) {
        bestDistance = distance;
        best = lane;
        best.offset = Vec3::Dot(ground - lane.point, RightOf(heading));
      }
    }
  }
  return best;
}

bool TownLayout::OnRoad(Vec3 point) const {
  return JunctionAt(point).has_value() || LaneAt(point).has_value();
}

Vec3 TownLayout::JunctionEdge(JunctionId junction, Heading heading, bool entering) const {
  const float half = roadWidth_ * 0.5f;
  // The entering edge is on the near side of the junction, so it lies back along the heading.
  const Vec3 forward = HeadingVector(heading) * (entering ? -half : half);
  return JunctionCentre(junction) + forward + RightOf(heading) * LaneOffset();
}

std::vector<Heading> TownLayout::StreetsBetween(JunctionId start, Heading firstArrival,
                                                JunctionId goal, Heading lastHeading) const {
  // Breadth first over (junction, heading on arrival): every street is a block long, so the
  // fewest streets is the shortest way. Straight on is tried before turning, so among equal
  // routes the one with fewer turns tends to win.
  struct State {
    JunctionId at;
    Heading arrived;
  };
  // Gives each junction four consecutive keys, one per arrival heading, since which streets may be
  // taken next depends on how the car arrived.
  auto key = [this](const State& state) {
    return JunctionIndex(state.at) * 4 + static_cast<int>(state.arrived);
  };
  std::map<int, std::pair<int, Heading>> cameFrom;  // state → (previous state, heading taken)
  std::deque<State> open{State{start, firstArrival}};
  // The previous state -1 marks the start and ends the walk back below.
  cameFrom[key(open.front())] = {-1, firstArrival};
  while (!open.empty()) {
    const State state = open.front();
    open.pop_front();
    // Reaching the goal is not enough if leaving it would mean turning back; such a state is
    // expanded like the others, and the search goes on for another way in.
    if (state.at == goal && lastHeading != Opposite(state.arrived)) {
      // The list is built from the goal backwards, so the last heading goes in first. When start
      // is already the goal, it is the whole answer.
      std::vector<Heading> taken{lastHeading};
      for (int at = key(state); cameFrom[at].first >= 0; at = cameFrom[at].first) {
        taken.push_back(cameFrom[at].second);
      }
      std::reverse(taken.begin(), taken.end());
      return taken;
    }
    // The way back is left out, which is what keeps routes from reversing on a street.
    for (Heading next : {state.arrived, TurnRight(state.arrived), TurnLeft(state.arrived)}) {
      if (!HasStreet(state.at, next)) continue;
      const State reached{Neighbour(state.at, next), next};
      // States are marked when queued, so the first and shortest way to each is kept and the
      // search ends after at most four states per junction.
      if (cameFrom.count(key(reached)) != 0) continue;
      cameFrom[key(reached)] = {key(state), next};
      open.push_back(reached);
    }
  }
  // In a town of one block, for example, a car circling clockwise cannot get to the anticlockwise
  // lanes without turning back.
  return {};
}

std::vector<Vec3> TownLayout::Route(Vec3 from, Vec3 to) const {
  const LanePosition start = NearestLane(from);
  const LanePosition goal = NearestLane(to);
  const bool sameLane = start.from == goal.from && start.heading == goal.heading;
  // A goal behind the start on the same lane fails this test and goes through the search, which
  // leads round to the lane's beginning again.
  if (sameLane && goal.along >= start.along) return {start.point, goal.point};

  std::vector<Vec3> waypoints{start.point};
  JunctionId at = start.to;
  Heading arrived = start.heading;
  // The last heading is the goal lane's own, so the final pair of points crosses goal.from and
  // comes out on the lane that holds goal.point.
  for (Heading next : StreetsBetween(start.to, start.heading, goal.from, goal.heading)) {
    waypoints.push_back(JunctionEdge(at, arrived, true));
    waypoints.push_back(JunctionEdge(at, next, false));
    at = Neighbour(at, next);
    arrived = next;
  }
  waypoints.push_back(goal.point);
  return waypoints;
}

}  // namespace town
