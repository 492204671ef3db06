#include "app/autopilot/ParkingPlanner.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <queue>
#include <utility>

#include "engine/math/MathUtil.h"

namespace app {

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Spacing of the poses checked along a move and handed to the driver, metres.
constexpr float kSample = 0.1f;
// Collision checks along a move are this far apart: less than half the thinnest obstacle the
// scenes use (a cone), so nothing slips between two checks.
constexpr float kCheckSpacing = 0.2f;
// Poses checked along the way a spot draws the car into the goal, and the room kept there.
constexpr int kDrawSteps = 10;
constexpr float kDrawMargin = 0.05f;
// More than rounding can add to how far a pose on a move lies from where it started, metres.
constexpr float kArrivalSlack = 0.05f;
// The longest straight run to the goal tried from a pose, metres.
constexpr float kLongestShot = 20.0f;

struct Axes {
  float fx, fz;  // forward
  float rx, rz;  // right
};

Axes AxesOf(float yaw) {
  const float s = std::sin(yaw);
  const float c = std::cos(yaw);
  return {s, c, c, -s};
}

// How far the box reaches along a unit direction from its centre.
float Reach(const GroundBox& box, const Axes& axes, float dx, float dz) {
  return box.halfLength * std::abs(axes.fx * dx + axes.fz * dz) +
         box.halfWidth * std::abs(axes.rx * dx + axes.rz * dz);
}

float Radius(const GroundBox& box) {
  return std::hypot(box.halfWidth, box.halfLength);
}

// The sign of hypot(x, z) - limit, as std::hypot would give it, without its cost in all but the
// rare case where the squares alone lie too close to tell: plans have to come out the same to
// the last bit on every run.
int CompareLength(float x, float z, float limit) {
  if (limit < 0.0f) return 1;
  const float squared = x * x + z * z;
  const float limitSquared = limit * limit;
  if (squared > limitSquared * 1.001f) return 1;
  if (squared < limitSquared * 0.999f) return -1;
  const float length = std::hypot(x, z);
  return (length > limit) - (length < limit);
}

// A box with what every overlap test of it needs worked out once: the planner tries the same
// obstacles against many thousands of poses.
struct Shape {
  GroundBox box;
  Axes axes;
  float radius;
  // Half the extent of the box along the scene's x and z.
  float extentX;
  float extentZ;
};

Shape ShapeOf(const GroundBox& box) {
  const Axes axes = AxesOf(box.yaw);
  return {box, axes, Radius(box), Reach(box, axes, 1.0f, 0.0f), Reach(box, axes, 0.0f, 1.0f)};
}

// Boxes further apart than this along x or z are apart on one of their own sides too by more
// than rounding could ever hide (at least 0.7 of it, at a corner facing a corner), so the
// cheap test along the scene's axes gives the same answer as the full one.
constexpr float kApartSlack = 1e-3f;

std::vector<Shape> ShapesOf(const std::vector<GroundBox>& boxes) {
  std::vector<Shape> shapes;
  shapes.reserve(boxes.size());
  for (const GroundBox& box : boxes) shapes.push_back(ShapeOf(box));
  return shapes;
}

// Two boxes overlap (separating axes).
bool Overlaps(const Shape& a, const Shape& b) {
  const float dx = b.box.x - a.box.x;
  const float dz = b.box.z - a.box.z;
  if (std::abs(dx) > a.extentX + b.extentX + kApartSlack ||
      std::abs(dz) > a.extentZ + b.extentZ + kApartSlack) {
    return false;
  }
  if (CompareLength(dx, dz, a.radius + b.radius) > 0) return false;
  const float directions[4][2] = {{a.axes.fx, a.axes.fz},
                                  {a.axes.rx, a.axes.rz},
                                  {b.axes.fx, b.axes.fz},
                                  {b.axes.rx, b.axes.rz}};
  for (const auto& direction : directions) {
    const float gap = std::abs(dx * direction[0] + dz * direction[1]);
    if (gap > Reach(a.box, a.axes, direction[0], direction[1]) +
                  Reach(b.box, b.axes, direction[0], direction[1])) {
      return false;
    }
  }
  return true;
}

bool OverlapsAny(const Shape& shape, const std::vector<Shape>& others) {
  return std::any_of(others.begin(), others.end(),
                     [&](const Shape& other) { return Overlaps(shape, other); });
}

// The obstacles an outline could touch, by the cell of a coarse grid its centre lies in. An
// obstacle left out of a cell lies further off along x or z than the outline's round bound and
// its own extent together, with room to spare, so Overlaps would have told them apart at its
// first test: the answers are the same as testing every obstacle, only found sooner.
class NearbyObstacles {
 public:
  // `reach`: the largest round bound of the outlines tested.
  NearbyObstacles(const std::vector<Shape>& obstacles, float reach, float minX, float minZ,
                  float maxX, float maxZ)
      : obstacles_(obstacles), minX_(minX), minZ_(minZ) {
    nx_ = std::max(1, static_cast<int>(std::ceil((maxX - minX) / kCell)));
    nz_ = std::max(1, static_cast<int>(std::ceil((maxZ - minZ) / kCell)));
    const float pad = reach + kApartSlack + kSpare;
    std::vector<std::vector<uint32_t>> cells(static_cast<size_t>(nx_) * static_cast<size_t>(nz_));
    for (size_t index = 0; index < obstacles.size(); ++index) {
      const Shape& shape = obstacles[index];
      const int x0 = Clamped((shape.box.x - shape.extentX - pad - minX) / kCell, nx_);
      const int x1 = Clamped((shape.box.x + shape.extentX + pad - minX) / kCell, nx_);
      const int z0 = Clamped((shape.box.z - shape.extentZ - pad - minZ) / kCell, nz_);
      const int z1 = Clamped((shape.box.z + shape.extentZ + pad - minZ) / kCell, nz_);
      for (int ix = x0; ix <= x1; ++ix) {
        for (int iz = z0; iz <= z1; ++iz) {
          cells[static_cast<size_t>(ix * nz_ + iz)].push_back(static_cast<uint32_t>(index));
        }
      }
    }
    start_.reserve(cells.size() + 1);
    for (const auto& cell : cells) {
      start_.push_back(static_cast<uint32_t>(listed_.size()));
      listed_.insert(listed_.end(), cell.begin(), cell.end());
    }
    start_.push_back(static_cast<uint32_t>(listed_.size()));
  }

  bool Overlap(const Shape& outline) const {
    const float fx = std::floor((outline.box.x - minX_) / kCell);
    const float fz = std::floor((outline.box.z - minZ_) / kCell);
    // Beyond the grid (or not a number): every obstacle is tested.
    if (!(fx >= 0.0f && fz >= 0.0f && fx < static_cast<float>(nx_) &&
          fz < static_cast<float>(nz_))) {
      return OverlapsAny(outline, obstacles_);
    }
    const size_t cell = static_cast<size_t>(static_cast<int>(fx) * nz_ + static_cast<int>(fz));
    for (uint32_t at = start_[cell]; at < start_[cell + 1]; ++at) {
      if (Overlaps(outline, obstacles_[listed_[at]])) return true;
    }
    return false;
  }

 private:
  static constexpr float kCell = 1.0f;
  // Far more than rounding can move a centre or an extent in a scene of this size.
  static constexpr float kSpare = 0.05f;

  static int Clamped(float cell, int count) {
    return std::clamp(static_cast<int>(std::floor(cell)), 0, count - 1);
  }

  const std::vector<Shape>& obstacles_;
  float minX_;
  float minZ_;
  int nx_ = 1;
  int nz_ = 1;
  std::vector<uint32_t> start_;
  std::vector<uint32_t> listed_;
};

// Whether a point lies nearer a box than `clearance` (inside counts as nearest).
bool NearerThan(const Shape& shape, float x, float z, float clearance) {
  const float dx = x - shape.box.x;
  const float dz = z - shape.box.z;
  const float along =
      std::max(0.0f, std::abs(shape.axes.fx * dx + shape.axes.fz * dz) - shape.box.halfLength);
  const float across =
      std::max(0.0f, std::abs(shape.axes.rx * dx + shape.axes.rz * dz) - shape.box.halfWidth);
  return CompareLength(along, across, clearance) < 0;
}

// The grid the search runs on: cells of places, each with its headings.
struct Grid {
  float minX = 0.0f;
  float minZ = 0.0f;
  float cell = 1.0f;
  int nx = 0;
  int nz = 0;
  int headings = 1;

  bool Cell(float x, float z, int& ix, int& iz) const {
    ix = static_cast<int>(std::floor((x - minX) / cell));
    iz = static_cast<int>(std::floor((z - minZ) / cell));
    return ix >= 0 && iz >= 0 && ix < nx && iz < nz;
  }
  int Heading(float yaw) const {
    const float turn = ParkingPlanner::WrapAngle(yaw) / (2.0f * engine::kPi) + 0.5f;
    return std::clamp(static_cast<int>(std::round(turn * static_cast<float>(headings))), 0,
                      headings) %
           headings;
  }
  size_t Places() const { return static_cast<size_t>(nx) * static_cast<size_t>(nz); }
};

// Shortest ways for a point from every cell to the goal round the obstacles: a lower bound of
// what the car has to drive, which steers the search round walls instead of into them.
std::vector<float> DistancesToGoal(const Grid& grid, GroundPose goal,
                                   const std::vector<Shape>& obstacles, float clearance) {
  std::vector<float> distance(grid.Places(), kInfinity);
  std::vector<uint8_t> blocked(grid.Places(), 0);
  for (int ix = 0; ix < grid.nx; ++ix) {
    for (int iz = 0; iz < grid.nz; ++iz) {
      const float x = grid.minX + (static_cast<float>(ix) + 0.5f) * grid.cell;
      const float z = grid.minZ + (static_cast<float>(iz) + 0.5f) * grid.cell;
      for (const Shape& shape : obstacles) {
        if (NearerThan(shape, x, z, clearance)) {
          blocked[static_cast<size_t>(ix * grid.nz + iz)] = 1;
          break;
        }
      }
    }
  }
  int gx = 0;
  int gz = 0;
  if (!grid.Cell(goal.x, goal.z, gx, gz)) return distance;
  using Entry = std::pair<float, int>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
  const int start = gx * grid.nz + gz;
  distance[static_cast<size_t>(start)] = 0.0f;
  open.push({0.0f, start});
  const float diagonal = grid.cell * std::sqrt(2.0f);
  while (!open.empty()) {
    const auto [d, index] = open.top();
    open.pop();
    if (d > distance[static_cast<size_t>(index)]) continue;
    const int ix = index / grid.nz;
    const int iz = index % grid.nz;
    for (int ox = -1; ox <= 1; ++ox) {
      for (int oz = -1; oz <= 1; ++oz) {
        if (ox == 0 && oz == 0) continue;
        const int nx = ix + ox;
        const int nz = iz + oz;
        if (nx < 0 || nz < 0 || nx >= grid.nx || nz >= grid.nz) continue;
        const int next = nx * grid.nz + nz;
        if (blocked[static_cast<size_t>(next)]) continue;
        const float step = (ox != 0 && oz != 0) ? diagonal : grid.cell;
        if (d + step < distance[static_cast<size_t>(next)]) {
          distance[static_cast<size_t>(next)] = d + step;
          open.push({d + step, next});
        }
      }
    }
  }
  return distance;
}

struct Node {
  GroundPose pose;
  float cost = 0.0f;
  int parent = -1;
  float curvature = 0.0f;
  float distance = 0.0f;  // of the move that led here; negative backwards
  bool arrives = false;   // this move ends at the goal
};

// Near with the goal's axes worked out once for the many poses a search tries.
bool Near(GroundPose pose, GroundPose goal, const Axes& axes,
          const ParkingPlanner::Settings& settings) {
  const float dx = pose.x - goal.x;
  const float dz = pose.z - goal.z;
  const float along = axes.fx * dx + axes.fz * dz;
  const float across = axes.rx * dx + axes.rz * dz;
  // The place first: most poses tried are nowhere near, and the heading's wrap is dearer.
  if (std::abs(along) > settings.arriveAlong || std::abs(across) > settings.arriveAcross) {
    return false;
  }
  const float turn = std::abs(ParkingPlanner::WrapAngle(pose.yaw - goal.yaw));
  return turn <= settings.arriveDegrees * engine::kDeg2Rad;
}

bool Near(GroundPose pose, GroundPose goal, const ParkingPlanner::Settings& settings) {
  return Near(pose, goal, AxesOf(goal.yaw), settings);
}

GroundBox OutlineOf(const CarFootprint& car, GroundPose rearAxle, float margin, const Axes& axes) {
  return {rearAxle.x + axes.fx * car.rearAxleToCentre, rearAxle.z + axes.fz * car.rearAxleToCentre,
          car.width * 0.5f + margin, car.length * 0.5f + margin, rearAxle.yaw};
}

// The outline as a shape, with the axes of the pose's heading. Its round bound depends on the
// margin alone, so a search works it out once per margin and hands it in.
Shape OutlineShape(const CarFootprint& car, GroundPose rearAxle, const Axes& axes, float margin,
                   float radius) {
  const GroundBox box = OutlineOf(car, rearAxle, margin, axes);
  return {box, axes, radius, Reach(box, axes, 1.0f, 0.0f), Reach(box, axes, 0.0f, 1.0f)};
}

float OutlineRadius(const CarFootprint& car, float margin) {
  return Radius(OutlineOf(car, {}, margin, AxesOf(0.0f)));
}

// Drive from a pose whose heading's sine and cosine are known: a move is checked at several
// places along it, all from the same pose. `axes`, if given, gets the axes of the heading it
// arrives at. A straight move keeps the heading, and a turn that needs no wrapping ends on the
// angle whose sine and cosine it has just taken: both are the axes AxesOf would give, to the
// last bit.
GroundPose DriveFrom(GroundPose from, float sinFrom, float cosFrom, float curvature, float distance,
                     Axes* axes = nullptr) {
  if (std::abs(curvature) < 1e-6f) {
    if (axes != nullptr) *axes = {sinFrom, cosFrom, cosFrom, -sinFrom};
    return {from.x + sinFrom * distance, from.z + cosFrom * distance, from.yaw};
  }
  const float yaw = from.yaw + curvature * distance;
  const float sinTo = std::sin(yaw);
  const float cosTo = std::cos(yaw);
  const GroundPose to{from.x + (cosFrom - cosTo) / curvature,
                      from.z + (sinTo - sinFrom) / curvature, ParkingPlanner::WrapAngle(yaw)};
  if (axes != nullptr) *axes = to.yaw == yaw ? Axes{sinTo, cosTo, cosTo, -sinTo} : AxesOf(to.yaw);
  return to;
}

}  // namespace

GroundBox CarFootprint::Outline(GroundPose rearAxle, float margin) const {
  return OutlineOf(*this, rearAxle, margin, AxesOf(rearAxle.yaw));
}

float PathSegment::Length() const {
  float sum = 0.0f;
  for (size_t index = 1; index < poses.size(); ++index) {
    sum += std::hypot(poses[index].x - poses[index - 1].x, poses[index].z - poses[index - 1].z);
  }
  return sum;
}

bool ParkingPlanner::Arrived(GroundPose pose, GroundPose goal) const {
  return Near(pose, goal, settings_);
}

float ParkingPlanner::WrapAngle(float radians) {
  const float turn = 2.0f * engine::kPi;
  const float shifted = radians + engine::kPi;
  // Within a turn either way the remainder is the value itself, exactly, so the division is
  // left to the rare angle beyond.
  float wrapped = shifted > -turn && shifted < turn ? shifted : std::fmod(shifted, turn);
  if (wrapped <= 0.0f) wrapped += turn;
  return wrapped - engine::kPi;
}

GroundPose ParkingPlanner::Drive(GroundPose from, float curvature, float distance) {
  return DriveFrom(from, std::sin(from.yaw), std::cos(from.yaw), curvature, distance);
}

bool ParkingPlanner::Overlap(const GroundBox& a, const GroundBox& b) {
  return Overlaps(ShapeOf(a), ShapeOf(b));
}

bool ParkingPlanner::Hits(GroundPose rearAxle, float margin,
                          const std::vector<GroundBox>& obstacles) const {
  return OverlapsAny(ShapeOf(car_.Outline(rearAxle, margin)), ShapesOf(obstacles));
}

ParkingPlanner::Plan ParkingPlanner::Find(GroundPose start, GroundPose goal,
                                          const std::vector<GroundBox>& obstacles,
                                          const GroundBox* arrival) const {
  Plan plan;
  if (settings_.margins.empty()) {
    plan.why = "no room round the car to plan with";
    return plan;
  }
  const float tightest = *std::min_element(settings_.margins.begin(), settings_.margins.end());
  if (Hits(goal, tightest, obstacles)) {
    plan.why = "the goal is taken: the car would stand in an obstacle there";
    return plan;
  }
  if (Hits(start, 0.0f, obstacles)) {
    plan.why = "the car already stands in an obstacle";
    return plan;
  }
  int expansions = 0;
  // Lined up into the zone if any room allows, else as it must; within each, the widest room
  // that finds a way. Wider rooms, and the lined-up tries, get a share of the search: where one
  // finds no way soon, the next usually does, and only the very last is searched to the end.
  for (const GroundBox* zone : {arrival, static_cast<const GroundBox*>(nullptr)}) {
    if (zone == nullptr && arrival == nullptr && expansions > 0) break;
    for (float margin : settings_.margins) {
      if (Hits(goal, margin, obstacles)) continue;
      // A car that starts closer to something than the margin still gets out: that room is
      // tried with the tighter margins that follow.
      if (Hits(start, margin, obstacles) && margin > tightest) continue;
      const bool last = margin <= tightest && zone == nullptr;
      const int budget = last ? settings_.maxExpansions : settings_.maxExpansions / 3;
      Plan attempt = Search(start, goal, obstacles, zone,
                            Hits(start, margin, obstacles) ? 0.0f : margin, budget);
      expansions += attempt.expansions;
      attempt.expansions = expansions;
      if (attempt.found) return attempt;
      plan = std::move(attempt);
    }
    if (arrival == nullptr) break;
  }
  return plan;
}

ParkingPlanner::Plan ParkingPlanner::Search(GroundPose start, GroundPose goal,
                                            const std::vector<GroundBox>& allObstacles,
                                            const GroundBox* zone, float margin, int budget) const {
  Plan plan;
  plan.margin = margin;
  const Settings& s = settings_;

  Grid grid;
  grid.cell = s.cell;
  grid.headings = std::max(8, s.headings);
  grid.minX = std::min(start.x, goal.x) - s.border;
  grid.minZ = std::min(start.z, goal.z) - s.border;
  grid.nx =
      static_cast<int>(std::ceil((std::max(start.x, goal.x) + s.border - grid.minX) / s.cell));
  grid.nz =
      static_cast<int>(std::ceil((std::max(start.z, goal.z) + s.border - grid.minZ) / s.cell));

  // Only what the car can reach inside the grid matters.
  std::vector<Shape> obstacles;
  const float reach = car_.length + margin;
  const float maxX = grid.minX + static_cast<float>(grid.nx) * s.cell;
  const float maxZ = grid.minZ + static_cast<float>(grid.nz) * s.cell;
  for (const GroundBox& box : allObstacles) {
    const float r = Radius(box) + reach;
    if (box.x + r < grid.minX || box.x - r > maxX || box.z + r < grid.minZ || box.z - r > maxZ) {
      continue;
    }
    obstacles.push_back(ShapeOf(box));
  }
  const float marginRadius = OutlineRadius(car_, margin);
  const float drawRadius = OutlineRadius(car_, kDrawMargin);
  const float bareRadius = OutlineRadius(car_, 0.0f);
  const NearbyObstacles nearby(obstacles, std::max(marginRadius, drawRadius), grid.minX, grid.minZ,
                               maxX, maxZ);
  const auto hits = [&](GroundPose rearAxle, const Axes& axes, float room, float radius) {
    return nearby.Overlap(OutlineShape(car_, rearAxle, axes, room, radius));
  };
  // A pose touching the arrival zone is where the spot takes the car over and draws it into
  // the goal, straight across and turning as it goes: that sweep has to be clear.
  const Shape zoneShape = ShapeOf(zone ? *zone : GroundBox{});
  const auto drawnClear = [&](GroundPose pose) {
    const Axes from = AxesOf(pose.yaw);
    const Axes to = AxesOf(goal.yaw);
    const float fromX = pose.x + from.fx * car_.rearAxleToCentre;
    const float fromZ = pose.z + from.fz * car_.rearAxleToCentre;
    const float toX = goal.x + to.fx * car_.rearAxleToCentre;
    const float toZ = goal.z + to.fz * car_.rearAxleToCentre;
    const float turn = WrapAngle(goal.yaw - pose.yaw);
    for (int step = 1; step <= kDrawSteps; ++step) {
      const float t = static_cast<float>(step) / static_cast<float>(kDrawSteps);
      const float yaw = pose.yaw + turn * t;
      const Axes axes = AxesOf(yaw);
      const GroundPose drawn{fromX + (toX - fromX) * t - axes.fx * car_.rearAxleToCentre,
                             fromZ + (toZ - fromZ) * t - axes.fz * car_.rearAxleToCentre, yaw};
      if (hits(drawn, axes, kDrawMargin, drawRadius)) return false;
    }
    return true;
  };
  const auto clear = [&](GroundPose pose, const Axes& axes) {
    if (hits(pose, axes, margin, marginRadius)) return false;
    return !zone || !Overlaps(OutlineShape(car_, pose, axes, 0.0f, bareRadius), zoneShape) ||
           drawnClear(pose);
  };
  const float rearOverhang = car_.length * 0.5f - car_.rearAxleToCentre;
  const float pointClearance = 0.9f * std::max(0.0f, std::min(car_.width * 0.5f, rearOverhang));
  const std::vector<float> toGoal = DistancesToGoal(grid, goal, obstacles, pointClearance);
  const auto heuristic = [&](GroundPose pose) {
    int ix = 0;
    int iz = 0;
    if (!grid.Cell(pose.x, pose.z, ix, iz)) return kInfinity;
    return toGoal[static_cast<size_t>(ix * grid.nz + iz)];
  };
  if (!std::isfinite(heuristic(start))) {
    plan.why = "no way round the obstacles leads to the goal";
    return plan;
  }

  const float maxCurvature =
      std::tan(car_.maxSteerDegrees * s.lockUsed * engine::kDeg2Rad) / car_.wheelbase;
  const float curvatures[5] = {-maxCurvature, -0.5f * maxCurvature, 0.0f, 0.5f * maxCurvature,
                               maxCurvature};

  const size_t states = grid.Places() * static_cast<size_t>(grid.headings);
  // Side by side, as a move's end asks after both at once.
  struct StateMark {
    float best = kInfinity;  // the cheapest way there so far
    bool closed = false;
  };
  std::vector<StateMark> marks(states);
  const auto stateOf = [&](GroundPose pose, size_t& state) {
    int ix = 0;
    int iz = 0;
    if (!grid.Cell(pose.x, pose.z, ix, iz)) return false;
    state = static_cast<size_t>(ix * grid.nz + iz) * static_cast<size_t>(grid.headings) +
            static_cast<size_t>(grid.Heading(pose.yaw));
    return true;
  };

  std::vector<Node> nodes;
  using Entry = std::pair<float, int>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
  nodes.push_back({start, 0.0f, -1, 0.0f, 0.0f, false});
  open.push({heuristic(start), 0});
  int arrival = -1;

  // A move from a node, checked along its length; the pose where it arrives, if it does. The
  // last pose checked is left in `last`, `lastAlong` from the node.
  const Axes goalAxes = AxesOf(goal.yaw);
  const auto tryMove = [&](const Node& from, float fromSin, float fromCos, float curvature,
                           float distance, bool& arrives, float& arriveAt, GroundPose& last,
                           float& lastAlong) {
    const int checks = std::max(1, static_cast<int>(std::ceil(std::abs(distance) / kCheckSpacing)));
    arrives = false;
    for (int check = 1; check <= checks; ++check) {
      const float along = distance * static_cast<float>(check) / static_cast<float>(checks);
      Axes axes{};
      const GroundPose pose = DriveFrom(from.pose, fromSin, fromCos, curvature, along, &axes);
      last = pose;
      lastAlong = along;
      if (!clear(pose, axes)) return false;
      if (!arrives && Near(pose, goal, goalAxes, s)) {
        arrives = true;
        arriveAt = along;
        return true;
      }
    }
    return true;
  };
  const auto tryMoveFrom = [&](const Node& from, float curvature, float distance, bool& arrives,
                               float& arriveAt) {
    GroundPose last;
    float lastAlong = 0.0f;
    return tryMove(from, std::sin(from.pose.yaw), std::cos(from.pose.yaw), curvature, distance,
                   arrives, arriveAt, last, lastAlong);
  };

  // A move that reaches the goal waits in the queue like any other, so a cheaper way found
  // meanwhile still wins over the first one that happened to get there.
  const auto cuspCost = [&](const Node& from, float distance) {
    const bool fromReverse = from.distance < 0.0f;
    return from.parent >= 0 && (distance < 0.0f) != fromReverse ? s.cuspCost : 0.0f;
  };
  const auto addArrival = [&](int from, float curvature, float distance, float cost) {
    const Node& node = nodes[static_cast<size_t>(from)];
    nodes.push_back({Drive(node.pose, curvature, distance), cost, from, curvature, distance, true});
    open.push({cost, static_cast<int>(nodes.size()) - 1});
  };

  const auto moveCost = [&](float distance) {
    return std::abs(distance) * (distance < 0.0f ? s.reverseCost : 1.0f);
  };
  // How far the goal lies to the right of a pose's line.
  const auto acrossOf = [&](GroundPose pose) {
    const Axes axes = AxesOf(pose.yaw);
    return axes.rx * (goal.x - pose.x) + axes.rz * (goal.z - pose.z);
  };
  const auto shoot = [&](int from) {
    const Node node = nodes[static_cast<size_t>(from)];
    if (std::abs(acrossOf(node.pose)) > s.arriveAcross * 0.75f) return;
    const Axes axes = AxesOf(node.pose.yaw);
    const float along = axes.fx * (goal.x - node.pose.x) + axes.fz * (goal.z - node.pose.z);
    if (std::abs(along) > kLongestShot) return;
    bool arrives = false;
    float arriveAt = along;
    if (!tryMoveFrom(node, 0.0f, along, arrives, arriveAt)) return;
    addArrival(from, 0.0f, arriveAt,
               node.cost + cuspCost(node, arriveAt) + moveCost(arriveAt) +
                   s.steerChangeCost * std::abs(node.curvature) / maxCurvature);
  };

  if (Near(start, goal, s)) {
    arrival = 0;
  }
  while (arrival < 0 && !open.empty()) {
    const auto [f, index] = open.top();
    open.pop();
    if (nodes[static_cast<size_t>(index)].arrives) {
      arrival = index;
      break;
    }
    size_t state = 0;
    stateOf(nodes[static_cast<size_t>(index)].pose, state);
    if (marks[state].closed && index != 0) continue;
    marks[state].closed = true;
    if (++plan.expansions > budget) {
      plan.why = "no way found within the search's limit";
      return plan;
    }
    const Node current = nodes[static_cast<size_t>(index)];

    // Ways to finish at once: the goal straight ahead or behind, or a turn at full lock onto
    // its heading that leaves it straight ahead or behind.
    if (heuristic(current.pose) <= kLongestShot) {
      const float turn = WrapAngle(goal.yaw - current.pose.yaw);
      if (std::abs(turn) <= s.arriveDegrees * 0.75f * engine::kDeg2Rad) {
        shoot(index);
      } else {
        for (float curvature : {maxCurvature, -maxCurvature}) {
          const float distance = turn / curvature;
          const GroundPose end = Drive(current.pose, curvature, distance);
          if (std::abs(acrossOf(end)) > s.arriveAcross * 0.75f) continue;
          bool arrives = false;
          float arriveAt = distance;
          if (!tryMoveFrom(current, curvature, distance, arrives, arriveAt)) continue;
          const float cost =
              current.cost + cuspCost(current, arriveAt) + moveCost(arriveAt) +
              s.steerChangeCost * std::abs(curvature - current.curvature) / maxCurvature;
          if (arrives) {
            addArrival(index, curvature, arriveAt, cost);
            continue;
          }
          nodes.push_back({end, cost, index, curvature, arriveAt, false});
          shoot(static_cast<int>(nodes.size()) - 1);
        }
      }
    }

    const float currentSin = std::sin(current.pose.yaw);
    const float currentCos = std::cos(current.pose.yaw);
    // Whether a move's end is worth a node: a new state, not yet closed, from which the goal can
    // be reached, more cheaply than any way there so far (or the goal itself).
    enum class Worth { Nothing, Arrival, Node };
    const auto worth = [&](GroundPose pose, float curvature, float arriveAt, bool arrives,
                           size_t& next, float& h, float& cost) {
      if (!stateOf(pose, next)) return Worth::Nothing;
      if (next == state && !arrives) return Worth::Nothing;
      if (marks[next].closed && !arrives) return Worth::Nothing;
      // The state lies in the place the heuristic would look up.
      h = toGoal[next / static_cast<size_t>(grid.headings)];
      if (!std::isfinite(h)) return Worth::Nothing;
      cost = current.cost + moveCost(arriveAt);
      cost += cuspCost(current, arriveAt);
      cost += s.steerChangeCost * std::abs(curvature - current.curvature) / maxCurvature;
      if (arrives) return Worth::Arrival;
      return cost >= marks[next].best ? Worth::Nothing : Worth::Node;
    };
    // Nothing a move of this length passes is near enough the goal to arrive.
    const float goalX = goal.x - current.pose.x;
    const float goalZ = goal.z - current.pose.z;
    const float nearest = s.step + s.arriveAlong + s.arriveAcross + kArrivalSlack;
    const bool farFromGoal = goalX * goalX + goalZ * goalZ > nearest * nearest;
    for (int direction : {1, -1}) {
      for (float curvature : curvatures) {
        const float distance = s.step * static_cast<float>(direction);
        size_t next = 0;
        float h = 0.0f;
        float cost = 0.0f;
        GroundPose pose;
        // Far from the goal a move runs its whole length, so whether its end is worth a node is
        // known before the checks along the way, the dearest part of a move.
        if (farFromGoal) {
          pose = DriveFrom(current.pose, currentSin, currentCos, curvature, distance);
          if (worth(pose, curvature, distance, false, next, h, cost) == Worth::Nothing) continue;
        }
        bool arrives = false;
        float arriveAt = distance;
        GroundPose last;
        float lastAlong = 0.0f;
        if (!tryMove(current, currentSin, currentCos, curvature, distance, arrives, arriveAt, last,
                     lastAlong)) {
          continue;
        }
        if (!farFromGoal) {
          // The move ends where its last check stood, unless it stops short of that.
          pose = lastAlong == arriveAt
                     ? last
                     : DriveFrom(current.pose, currentSin, currentCos, curvature, arriveAt);
          const Worth found = worth(pose, curvature, arriveAt, arrives, next, h, cost);
          if (found == Worth::Nothing) continue;
          if (found == Worth::Arrival) {
            addArrival(index, curvature, arriveAt, cost);
            continue;
          }
        }
        marks[next].best = cost;
        nodes.push_back({pose, cost, index, curvature, arriveAt, false});
        open.push({cost + h, static_cast<int>(nodes.size()) - 1});
      }
    }
  }
  if (arrival < 0) {
    plan.why = "no way leads to the goal";
    return plan;
  }

  // The moves from the start to the arrival, each filled in with poses a sample apart and
  // joined into one segment per direction of travel.
  std::vector<int> chain;
  for (int at = arrival; at > 0; at = nodes[static_cast<size_t>(at)].parent) chain.push_back(at);
  std::reverse(chain.begin(), chain.end());
  for (int at : chain) {
    const Node& node = nodes[static_cast<size_t>(at)];
    const Node& parent = nodes[static_cast<size_t>(node.parent)];
    if (std::abs(node.distance) < 1e-4f) continue;
    const bool reverse = node.distance < 0.0f;
    if (plan.segments.empty() || plan.segments.back().reverse != reverse) {
      plan.segments.push_back({reverse, {parent.pose}});
    }
    const int samples = std::max(1, static_cast<int>(std::ceil(std::abs(node.distance) / kSample)));
    for (int sample = 1; sample <= samples; ++sample) {
      const float along = node.distance * static_cast<float>(sample) / static_cast<float>(samples);
      plan.segments.back().poses.push_back(Drive(parent.pose, node.curvature, along));
    }
  }
  plan.found = true;
  return plan;
}

}  // namespace app
