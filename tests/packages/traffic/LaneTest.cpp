/*
 * Checks the arithmetic of driving a closed lane: distances that wrap at the loop's length, stop
 * lines looked up ahead of a car, and speeds chosen from the gap in front. The lane tests share
 * one square with corners at 0, 10, 20 and 30 m, so their expected values can be worked out by
 * hand. Signals are switched by the test or asked about a given time, so nothing waits on a clock.
 * The car-following tests feed the speed of one step into the next and judge the state after a
 * simulated minute.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

#include "packages/traffic/CarFollowing.h"
#include "packages/traffic/Lane.h"
#include "packages/traffic/RoadGraph.h"
#include "packages/traffic/TimedSignal.h"

namespace traffic {
namespace {

using engine::Vec3;

// A 40 m square, driven counter-clockwise seen from above.
Lane Square() {
  // The limit goes in as km/h and is read back in m/s: 36 / 3.6 = 10.
  return Lane({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, 36.0f);
}

// A light the test switches after handing it to a lane, which works because the lane asks for the
// state at query time. The test must hold the shared pointer, as the lane does not keep the signal
// alive.
class ManualSignal : public TrafficSignal {
 public:
  bool red = false;
  bool IsRed() const override { return red; }
};

TEST(LaneTest, MeasuresAndWrapsAroundTheLoop) {
  Lane lane = Square();
  EXPECT_FLOAT_EQ(lane.Length(), 40.0f);
  EXPECT_FLOAT_EQ(lane.SpeedLimit(), 10.0f);
  struct Case {
    float distance;
    Vec3 position;
    Vec3 direction;
  };
  // Distances outside 0 to 40 wrap both ways: 45 is the same place as 5, and -5 the same as 35.
  for (Case c : {Case{0.0f, {0, 0, 0}, {1, 0, 0}}, Case{5.0f, {5, 0, 0}, {1, 0, 0}},
                 Case{15.0f, {10, 0, 5}, {0, 0, 1}}, Case{35.0f, {0, 0, 5}, {0, 0, -1}},
                 Case{45.0f, {5, 0, 0}, {1, 0, 0}}, Case{-5.0f, {0, 0, 5}, {0, 0, -1}}}) {
    EXPECT_EQ(lane.PositionAt(c.distance), c.position) << "at " << c.distance;
    EXPECT_EQ(lane.DirectionAt(c.distance), c.direction) << "at " << c.distance;
  }
  // The target lies past the loop's start, so a length is added: 2 - 38 + 40 = 4.
  EXPECT_FLOAT_EQ(lane.Ahead(38.0f, 2.0f), 4.0f);
  EXPECT_FLOAT_EQ(lane.Ahead(2.0f, 38.0f), 36.0f);
  // The point is 0.7 m outside the second side and 3 m along it, so it projects to 10 + 3 = 13.
  EXPECT_NEAR(lane.Project({10.7f, 0.0f, 3.0f}), 13.0f, 1e-4f);
}

TEST(LaneTest, LocatesAPointBesideTheStretchAhead) {
  Lane lane = Square();
  struct Case {
    const char* what;
    Vec3 point;
    float from;
    float range;
    float ahead;
    float across;
    Vec3 direction;
  };
  // A point off either end of the stretch is measured to that end. From 8, the point at x = 5 lies
  // 3 m back and 1 m aside, giving sqrt(10) across and 0 ahead. The distance across has no sign:
  // inside and outside the loop both give 1.
  for (Case c : {
           Case{"beside the first side", {5, 0, 1}, 0, 20, 5, 1, {1, 0, 0}},
           Case{"round the corner", {11, 0, 5}, 2, 20, 13, 1, {0, 0, 1}},
           Case{"height does not count", {5, 3, 0}, 0, 20, 5, 0, {1, 0, 0}},
           Case{"behind the stretch", {5, 0, 1}, 8, 10, 0, std::sqrt(10.0f), {1, 0, 0}},
           Case{"past the stretch's end", {10, 0, 9}, 0, 12, 12, 7, {0, 0, 1}},
           Case{"over the loop's start", {1, 0, -0.5f}, 35, 10, 6, 0.5f, {1, 0, 0}},
       }) {
    const Lane::Beside beside = lane.Locate(c.point, c.from, c.range);
    EXPECT_NEAR(beside.ahead, c.ahead, 1e-4f) << c.what;
    EXPECT_NEAR(beside.across, c.across, 1e-4f) << c.what;
    EXPECT_EQ(beside.direction, c.direction) << c.what;
  }
}

TEST(LaneTest, RefusesLoopsThatCannotBeDriven) {
  EXPECT_THROW(Lane({{0, 0, 0}, {1, 0, 0}}, 30.0f), std::invalid_argument);
  // A repeated point makes a side of no length, which has no direction to drive in.
  EXPECT_THROW(Lane({{0, 0, 0}, {0, 0, 0}, {1, 0, 1}}, 30.0f), std::invalid_argument);
  EXPECT_THROW(Lane({{0, 0, 0}, {5, 0, 0}, {5, 0, 5}}, 0.0f), std::invalid_argument);
  RoadGraph graph;
  EXPECT_THROW(graph.lane(0), std::out_of_range);
  EXPECT_THROW(graph.AddStop(3, {}, {}), std::out_of_range);
}

TEST(LaneTest, FindsTheNearestRedStopAheadOnly) {
  Lane lane = Square();
  auto near = std::make_shared<ManualSignal>();
  auto far = std::make_shared<ManualSignal>();
  lane.AddStop(10.0f, near);
  lane.AddStop(30.0f, far);
  EXPECT_EQ(lane.DistanceToRedStop(5.0f, 100.0f), Lane::kNone) << "all green";
  far->red = true;
  // The nearer stop at 10 is green and is passed over: 30 - 5 = 25.
  EXPECT_FLOAT_EQ(lane.DistanceToRedStop(5.0f, 100.0f), 25.0f);
  EXPECT_EQ(lane.DistanceToRedStop(5.0f, 20.0f), Lane::kNone) << "beyond the look";
  near->red = true;
  EXPECT_FLOAT_EQ(lane.DistanceToRedStop(5.0f, 100.0f), 5.0f);
  EXPECT_FLOAT_EQ(lane.DistanceToRedStop(35.0f, 100.0f), 15.0f) << "round the loop";
  near.reset();  // the light went away with its scene: the line is clear
  EXPECT_FLOAT_EQ(lane.DistanceToRedStop(5.0f, 100.0f), 25.0f);
}

TEST(LaneTest, AStopSignHoldsEveryCarButTheOneThatHasStoodAtIt) {
  Lane lane = Square();
  auto light = std::make_shared<ManualSignal>();
  lane.AddStop(30.0f, light);
  lane.AddStopSign(10.0f);
  struct Case {
    float from;
    float stoodAt;
    float expected;
  };
  // The third argument is the lane position of the sign the car has already stood at. Standing at
  // 10 releases the sign there, while 20 matches no sign and leaves it holding. The light at 30 is
  // still green here, so it never shows in these results.
  for (const Case& c :
       {Case{5.0f, Lane::kNone, 5.0f}, Case{9.5f, Lane::kNone, 0.5f},
        Case{9.5f, 10.0f, Lane::kNone}, Case{5.0f, 20.0f, 5.0f}, Case{35.0f, Lane::kNone, 15.0f}}) {
    EXPECT_FLOAT_EQ(lane.DistanceToRedStop(c.from, 100.0f, c.stoodAt), c.expected)
        << "from " << c.from << ", stood at " << c.stoodAt;
  }
  light->red = true;
  EXPECT_FLOAT_EQ(lane.DistanceToRedStop(9.5f, 100.0f, 10.0f), 20.5f) << "on to the red light";
  // The answer is the sign's position on the lane, 10, not the 2 m left to it.
  EXPECT_FLOAT_EQ(lane.NextStopSign(8.0f, 3.0f), 10.0f);
  EXPECT_EQ(lane.NextStopSign(5.0f, 3.0f), Lane::kNone) << "too far yet";
  // Round the loop the sign is 39 m ahead, far outside the 3 m look.
  EXPECT_EQ(lane.NextStopSign(11.0f, 3.0f), Lane::kNone) << "behind the car";
}

TEST(RoadGraphTest, BlockLoopsGoRoundTheBlockInTheAskedDirection) {
  RoadGraph graph;
  // The sizes are half extents, so this loop's +X side runs at x = 100 + 30 = 130.
  const int ccw = graph.AddBlockLoop({100, 0, 0}, 30, 20, 6, false, 40);
  const int cw = graph.AddBlockLoop({100, 0, 0}, 34, 24, 6, true, 40);
  const Lane& inner = graph.lane(ccw);
  // Counter-clockwise from above (+X right, +Z up the page): along the +X side it heads +Z.
  EXPECT_NEAR(inner.DirectionAt(inner.Project({130, 0, 0})).z, 1.0f, 1e-4f);
  const Lane& outer = graph.lane(cw);
  EXPECT_NEAR(outer.DirectionAt(outer.Project({134, 0, 0})).z, -1.0f, 1e-4f);
  // A rounded rectangle: the straights plus a circle of the corner radius.
  const float expected = 2.0f * (2 * (30 - 6) + 2 * (20 - 6)) + 2.0f * 3.14159265f * 6.0f;
  // The straights give 2 * (48 + 28) = 152 m and the corners about 37.7 m, together about 189.7 m.
  EXPECT_NEAR(inner.Length(), expected, 0.5f);
  EXPECT_NEAR(graph.TotalLength(), inner.Length() + outer.Length(), 1e-3f);
}

TEST(TimedSignalTest, RunsGreenThenRedAndHalfACycleApartTheTwoWaysNeverShowGreenTogether) {
  TimedSignal signal(10.0f, 10.0f);
  // The third argument shifts the 20 s cycle by half, so this signal is red while the other is
  // green.
  TimedSignal crossing(10.0f, 10.0f, 10.0f);
  struct Case {
    double at;
    bool red;
  };
  // The change belongs to the new phase: exactly 10.0 is already red. A time before zero wraps
  // too, so -1 falls at 19 s in the cycle.
  for (Case c : {Case{0.0, false}, Case{9.9, false}, Case{10.0, true}, Case{19.9, true},
                 Case{20.0, false}, Case{-1.0, true}}) {
    EXPECT_EQ(signal.IsRedAt(c.at), c.red) << "at " << c.at;
    EXPECT_NE(crossing.IsRedAt(c.at), c.red) << "at " << c.at;
  }
  EXPECT_THROW(TimedSignal(0.0f, 5.0f), std::invalid_argument);
  EXPECT_THROW(TimedSignal(5.0f, -1.0f), std::invalid_argument);
}

TEST(CarFollowingTest, ReachesTheDesiredSpeedOnAFreeRoadAndNoMore) {
  CarFollowing following;
  float speed = 0.0f;
  float top = 0.0f;
  for (int i = 0; i < 3000; ++i) {
    speed =
        following.Step(speed, following.Acceleration(speed, 12.0f, Lane::kNone, 0.0f), 0.02f).speed;
    // Keeping the highest speed of the run catches a brief overshoot that the final speed would
    // hide.
    top = std::max(top, speed);
  }
  EXPECT_NEAR(speed, 12.0f, 0.3f);
  EXPECT_LE(top, 12.0f);
}

TEST(CarFollowingTest, StopsBehindAStandingCarWithoutTouchingIt) {
  CarFollowing following;
  // Leader stands 80 m ahead; the follower comes in at 14 m/s (50 km/h).
  float speed = 14.0f;
  float gap = 80.0f;
  float closest = gap;
  for (int i = 0; i < 3000; ++i) {
    // The leader stands still, so the closing speed passed last is the follower's own speed.
    const auto motion =
        following.Step(speed, following.Acceleration(speed, 14.0f, gap, speed), 0.02f);
    speed = motion.speed;
    gap -= motion.travelled;
    // The smallest gap is tracked because the final one alone would not show a touch on the way.
    closest = std::min(closest, gap);
  }
  EXPECT_LT(speed, 0.05f);
  EXPECT_GT(closest, 1.0f);
  EXPECT_NEAR(gap, following.settings().standingGap, 1.0f);
  // Stopping from 10 m/s in 10 m takes 100 / 20 = 5 m/s² of braking; from 20 m/s it takes four
  // times that, 20 m/s².
  EXPECT_TRUE(following.CanStopWithin(10.0f, 10.0f));
  EXPECT_FALSE(following.CanStopWithin(20.0f, 10.0f)) << "too late: drive through";
}

}  // namespace
}  // namespace traffic
