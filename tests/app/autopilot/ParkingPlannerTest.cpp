#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "app/autopilot/ParkingPlanner.h"
#include "engine/math/MathUtil.h"

namespace app {
namespace {

using engine::kDeg2Rad;

// The hatchback: wheels 2.64 m apart, its outline centred between them.
CarFootprint Hatchback() {
  return {2.64f, 1.32f, 4.1f, 1.76f, 35.0f};
}

GroundPose Pose(float x, float z, float degrees) {
  return {x, z, degrees * kDeg2Rad};
}

GroundBox Box(float x, float z, float width, float length, float degrees = 0.0f) {
  return {x, z, width * 0.5f, length * 0.5f, degrees * kDeg2Rad};
}

// A parked car of the hatchback's size, its centre at (x, z).
GroundBox ParkedCar(float x, float z, float degrees = 0.0f) {
  return Box(x, z, 1.8f, 4.2f, degrees);
}

struct Case {
  std::string name;
  GroundPose start;  // rear axle
  GroundPose goal;
  std::vector<GroundBox> obstacles;
  bool reachable;
  bool needsReverse;
  // The least and most stretches driven in one direction.
  int minSegments;
  int maxSegments;
};

std::vector<Case> Cases() {
  std::vector<Case> cases;
  // The bay lies straight behind the car, between two parked cars and before a wall.
  cases.push_back({"straight reverse into a bay",
                   Pose(0, 8, 0),
                   Pose(0, 0, 0),
                   {ParkedCar(-2.6f, 1.3f), ParkedCar(2.6f, 1.3f), Box(0, -2.2f, 9.0f, 0.4f)},
                   true,
                   true,
                   1,
                   1});
  // Two cars along a kerb with a slot of one and a half car lengths between them; the car
  // starts level with the front one in the lane beside them.
  {
    const float gap = 1.55f * 4.1f;
    const float front = gap * 0.5f + 2.1f;
    cases.push_back({"parallel slot between two cars",
                     Pose(2.3f, front - 1.32f, 0),
                     Pose(0, -1.32f, 0),
                     {ParkedCar(0, front), ParkedCar(0, -front), Box(-1.6f, 0, 0.3f, 30.0f)},
                     true,
                     true,
                     2,
                     6});
  }
  // Bays at 45 degrees off an aisle running along z, entered nose first with a left turn: the
  // free one between two taken ones, a wall across their far end.
  {
    const float along = 3.7f;  // bays 2.6 m wide at 45 degrees
    std::vector<GroundBox> bays;
    for (float z : {-along, along}) bays.push_back(ParkedCar(-3.0f, z + 3.0f, -45.0f));
    bays.push_back(Box(-6.4f, 3.0f, 0.4f, 20.0f));
    const float yaw = -45.0f * kDeg2Rad;
    // The free bay's rear axle: 1.32 m behind its outline's centre.
    const GroundPose goal{-3.0f - std::sin(yaw) * 1.32f, 3.0f - std::cos(yaw) * 1.32f, yaw};
    cases.push_back({"angled bay", Pose(3.0f, -8.0f, 0), goal, bays, true, false, 1, 1});
  }
  // A wall right across the car's way, with the goal behind it: the car has to go round.
  cases.push_back({"round a wall",
                   Pose(0, -10, 0),
                   Pose(0, 14, 0),
                   {Box(-1.0f, 0, 10.0f, 0.5f)},
                   true,
                   false,
                   1,
                   3});
  // Two rows of cones across the way, each with one gap, the second's on the other side: a
  // field of small obstacles the car weaves through, never clipping one it passes close by.
  {
    std::vector<GroundBox> cones;
    for (float x = -12.0f; x <= 12.0f; x += 0.8f) {
      if (x < -5.4f || x > -1.6f) cones.push_back(Box(x, 0.0f, 0.4f, 0.4f));
      if (x < 1.6f || x > 5.4f) cones.push_back(Box(x, 9.0f, 0.4f, 0.4f, 30.0f));
    }
    cases.push_back(
        {"through two rows of cones", Pose(0, -10, 0), Pose(0, 17, 0), cones, true, false, 1, 3});
  }
  // A box garage shut on every side.
  cases.push_back({"a shut garage",
                   Pose(0, -8, 0),
                   Pose(0, 4, 0),
                   {Box(-2.0f, 4, 0.3f, 7.0f), Box(2.0f, 4, 0.3f, 7.0f), Box(0, 7.6f, 4.4f, 0.3f),
                    Box(0, 0.4f, 4.4f, 0.3f)},
                   false,
                   false,
                   0,
                   0});
  // The goal itself is where another car stands.
  cases.push_back(
      {"a taken spot", Pose(0, -8, 0), Pose(0, 4, 0), {ParkedCar(0, 5.3f)}, false, false, 0, 0});
  return cases;
}

float Curvature(const GroundPose& a, const GroundPose& b) {
  const float distance = std::hypot(b.x - a.x, b.z - a.z);
  return std::abs(ParkingPlanner::WrapAngle(b.yaw - a.yaw)) / distance;
}

TEST(ParkingPlanner, PlansEachManoeuvreOrSaysItCannot) {
  const ParkingPlanner planner(Hatchback());
  const float maxCurvature = std::tan(35.0f * kDeg2Rad) / 2.64f;
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    const ParkingPlanner::Plan plan = planner.Find(c.start, c.goal, c.obstacles);
    ASSERT_EQ(plan.found, c.reachable) << plan.why;
    if (!c.reachable) {
      EXPECT_FALSE(plan.why.empty());
      EXPECT_TRUE(plan.segments.empty());
      continue;
    }
    const int segments = static_cast<int>(plan.segments.size());
    EXPECT_GE(segments, c.minSegments);
    EXPECT_LE(segments, c.maxSegments);
    bool reversed = false;
    GroundPose last = c.start;
    for (size_t index = 0; index < plan.segments.size(); ++index) {
      const PathSegment& segment = plan.segments[index];
      reversed = reversed || segment.reverse;
      if (index > 0) {
        EXPECT_NE(segment.reverse, plan.segments[index - 1].reverse);
      }
      ASSERT_GE(segment.poses.size(), 2u);
      for (const GroundPose& pose : segment.poses) {
        // One continuous way: no jumps, no turn tighter than the car's lock.
        const float step = std::hypot(pose.x - last.x, pose.z - last.z);
        EXPECT_LT(step, 0.15f);
        if (step > 0.02f) {
          EXPECT_LE(Curvature(last, pose), maxCurvature * 1.01f);
        }
        // Clear of everything by the margin the plan was made with, which is never nothing.
        EXPECT_FALSE(planner.Hits(pose, plan.margin - 0.01f, c.obstacles))
            << "at " << pose.x << ", " << pose.z;
        last = pose;
      }
    }
    EXPECT_GT(plan.margin, 0.05f);
    EXPECT_EQ(reversed, c.needsReverse);
    EXPECT_NEAR(last.x, c.goal.x, 0.35f);
    EXPECT_NEAR(last.z, c.goal.z, 0.35f);
    EXPECT_NEAR(ParkingPlanner::WrapAngle(last.yaw - c.goal.yaw), 0.0f, 4.5f * kDeg2Rad);
  }
}

TEST(ParkingPlanner, GoesRoundTheWallRatherThanThroughIt) {
  const ParkingPlanner planner(Hatchback());
  const std::vector<GroundBox> wall{Box(-1.0f, 0, 10.0f, 0.5f)};
  const ParkingPlanner::Plan plan = planner.Find(Pose(0, -10, 0), Pose(0, 14, 0), wall);
  ASSERT_TRUE(plan.found) << plan.why;
  float east = 0.0f;
  for (const PathSegment& segment : plan.segments) {
    for (const GroundPose& pose : segment.poses) east = std::max(east, pose.x);
  }
  // The wall reaches x = 4; the way passes its open end with the whole car.
  EXPECT_GT(east, 4.0f + 0.88f);
}

// A spot takes the car over as soon as it touches the spot's zone and draws it into place in
// a straight sweep, turning as it goes, across whatever stands between: the plan touches the
// zone only where that sweep passes clear.
TEST(ParkingPlanner, TouchesTheSpotsZoneOnlyWhereBeingDrawnInHitsNothing) {
  const CarFootprint car = Hatchback();
  const ParkingPlanner planner(car);
  // A slot 1.85 car lengths long between two cars along a kerb, a zone at its middle.
  const std::vector<GroundBox> cars{ParkedCar(0, 5.9f), ParkedCar(0, -5.9f),
                                    Box(-1.6f, 0, 0.3f, 30.0f)};
  const GroundBox zone = Box(0, 0, 0.6f, 0.6f);
  // The car comes up from behind the slot in the lane beside it.
  const GroundPose start = Pose(2.3f, -16.0f, 0);
  const GroundPose goal = Pose(0, -1.32f, 0);
  // Where the plan first touches the zone, and whether the sweep from there hits a car.
  const auto sweepHits = [&](const ParkingPlanner::Plan& plan) {
    for (const PathSegment& segment : plan.segments) {
      for (const GroundPose& pose : segment.poses) {
        if (!ParkingPlanner::Overlap(car.Outline(pose, 0.0f), zone)) continue;
        for (float t = 0.05f; t <= 1.0f; t += 0.05f) {
          const float yaw = pose.yaw + ParkingPlanner::WrapAngle(goal.yaw - pose.yaw) * t;
          const float x =
              pose.x + std::sin(pose.yaw) * 1.32f +
              (goal.x + std::sin(goal.yaw) * 1.32f - pose.x - std::sin(pose.yaw) * 1.32f) * t;
          const float z =
              pose.z + std::cos(pose.yaw) * 1.32f +
              (goal.z + std::cos(goal.yaw) * 1.32f - pose.z - std::cos(pose.yaw) * 1.32f) * t;
          const GroundPose drawn{x - std::sin(yaw) * 1.32f, z - std::cos(yaw) * 1.32f, yaw};
          if (planner.Hits(drawn, 0.0f, cars)) return true;
        }
        return false;
      }
    }
    return false;
  };
  // Nosing in at a slant, as a driver would, the sweep swings the tail into the car behind.
  ASSERT_TRUE(sweepHits({true, "", 0.3f, 0, {{false, {Pose(1.83f, -3.24f, -28.0f)}}}}));
  const ParkingPlanner::Plan careful = planner.Find(start, goal, cars, &zone);
  ASSERT_TRUE(careful.found) << careful.why;
  EXPECT_FALSE(sweepHits(careful));
}

struct OverlapCase {
  std::string name;
  GroundBox a;
  GroundBox b;
  bool overlap;
};

// A two-metre square turned 30 degrees, `distance` to the right of one at the origin turned
// the same way.
GroundBox BesideTurned(float distance) {
  const float yaw = 30.0f * kDeg2Rad;
  return Box(distance * std::cos(yaw), -distance * std::sin(yaw), 2, 2, 30.0f);
}

TEST(ParkingPlanner, BoxesOverlapOnlyWhenNoAxisSeparatesThem) {
  const OverlapCase cases[] = {
      {"apart side by side", Box(0, 0, 2, 4), Box(2.1f, 0, 2, 4), false},
      {"sharing an edge's strip", Box(0, 0, 2, 4), Box(1.9f, 0, 2, 4), true},
      {"one inside the other", Box(0, 0, 6, 6), Box(0.5f, 0.5f, 1, 1), true},
      // A box turned 45 degrees whose corner points at the other: the round bounds overlap
      // and the axis-aligned extents do too, only the turned box's own axis parts them.
      {"turned corner just short", Box(0, 0, 2, 2), Box(2.0f, 2.0f, 2, 2, 45.0f), false},
      {"turned corner reaching in", Box(0, 0, 2, 2), Box(1.6f, 1.6f, 2, 2, 45.0f), true},
      {"long thin crossing", Box(0, 0, 0.2f, 10), Box(0, 0, 10, 0.2f), true},
      // Half a millimetre either side of touching: nearer than any shortcut may decide alone.
      {"a hair apart side by side", Box(0, 0, 2, 4), Box(2.0005f, 0, 2, 4), false},
      {"a hair into each other", Box(0, 0, 2, 4), Box(1.9995f, 0, 2, 4), true},
      {"corners a hair apart", Box(0, 0, 2, 2), Box(2.0005f, 2.0005f, 2, 2), false},
      {"corners a hair across", Box(0, 0, 2, 2), Box(1.9995f, 1.9995f, 2, 2), true},
      {"turned, a hair apart", Box(0, 0, 2, 2, 30.0f), BesideTurned(2.0005f), false},
      {"turned, a hair across", Box(0, 0, 2, 2, 30.0f), BesideTurned(1.9995f), true},
  };
  for (const OverlapCase& c : cases) {
    EXPECT_EQ(ParkingPlanner::Overlap(c.a, c.b), c.overlap) << c.name;
    EXPECT_EQ(ParkingPlanner::Overlap(c.b, c.a), c.overlap) << c.name << ", swapped";
  }
}

TEST(ParkingPlanner, DrivesArcsForwardsAndBackwards) {
  const float radius = 5.0f;
  const float quarter = 0.5f * engine::kPi * radius;
  struct ArcCase {
    const char* name;
    float curvature;
    float distance;
    GroundPose expected;
  };
  const ArcCase cases[] = {
      {"straight on", 0.0f, 3.0f, Pose(0, 3, 0)},
      {"straight back", 0.0f, -3.0f, Pose(0, -3, 0)},
      {"quarter turn right", 1.0f / radius, quarter, Pose(5, 5, 90)},
      {"quarter turn left", -1.0f / radius, quarter, Pose(-5, 5, -90)},
      // Backing with the wheels turned right swings the nose left, the tail to the right.
      {"backing, wheels right", 1.0f / radius, -quarter, Pose(5, -5, -90)},
  };
  for (const ArcCase& c : cases) {
    const GroundPose pose = ParkingPlanner::Drive(Pose(0, 0, 0), c.curvature, c.distance);
    EXPECT_NEAR(pose.x, c.expected.x, 1e-3f) << c.name;
    EXPECT_NEAR(pose.z, c.expected.z, 1e-3f) << c.name;
    EXPECT_NEAR(ParkingPlanner::WrapAngle(pose.yaw - c.expected.yaw), 0.0f, 1e-4f) << c.name;
  }
}

TEST(ParkingPlanner, WrapsAnglesIntoOneTurnTheSameToTheLastBitNearAndFar) {
  // The remainder taken the long way, as plans were always made with.
  const auto byRemainder = [](float radians) {
    const float turn = 2.0f * engine::kPi;
    float wrapped = std::fmod(radians + engine::kPi, turn);
    if (wrapped <= 0.0f) wrapped += turn;
    return wrapped - engine::kPi;
  };
  std::vector<float> angles{0.0f,
                            -0.0f,
                            engine::kPi,
                            -engine::kPi,
                            2.0f * engine::kPi,
                            -2.0f * engine::kPi,
                            3.0f * engine::kPi,
                            -3.0f * engine::kPi,
                            1e-7f,
                            -1e-7f,
                            100.0f,
                            -100.0f};
  for (float radians = -20.0f; radians <= 20.0f; radians += 0.0137f) angles.push_back(radians);
  for (float radians : angles) {
    const float wrapped = ParkingPlanner::WrapAngle(radians);
    EXPECT_EQ(std::bit_cast<uint32_t>(wrapped), std::bit_cast<uint32_t>(byRemainder(radians)))
        << radians;
    EXPECT_GT(wrapped, -engine::kPi - 1e-6f) << radians;
    EXPECT_LE(wrapped, engine::kPi + 1e-6f) << radians;
  }
}

}  // namespace
}  // namespace app
