#include <gtest/gtest.h>

#include <cmath>

#include "app/autopilot/DriverMath.h"

namespace app {
namespace {

using engine::Vec3;

struct SteerCase {
  const char* name;
  Vec3 forward;
  Vec3 target;
  int sign;  // -1 left, 0 straight, +1 right
};

class PursuitSteerTest : public ::testing::TestWithParam<SteerCase> {};

// The car stands at the origin; which way must the wheel turn to reach the target?
TEST_P(PursuitSteerTest, TurnsTowardsTheTarget) {
  const SteerCase& c = GetParam();
  const float steer = DriverMath::PursuitSteer(Vec3::Zero(), c.forward, c.target, 2.5f, 35.0f);
  if (c.sign == 0) {
    EXPECT_NEAR(steer, 0.0f, 1e-5f);
  } else {
    EXPECT_GT(steer * static_cast<float>(c.sign), 0.05f) << "steer " << steer;
  }
  EXPECT_LE(std::abs(steer), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Headings, PursuitSteerTest,
    ::testing::Values(SteerCase{"NorthAhead", {0, 0, 1}, {0, 0, 8}, 0},
                      SteerCase{"NorthTargetEast", {0, 0, 1}, {3, 0, 8}, +1},
                      SteerCase{"NorthTargetWest", {0, 0, 1}, {-3, 0, 8}, -1},
                      // Facing east, south (-z) is on the driver's right.
                      SteerCase{"EastTargetSouth", {1, 0, 0}, {8, 0, -3}, +1},
                      SteerCase{"WestTargetSouth", {-1, 0, 0}, {-8, 0, -3}, -1},
                      // Height is ignored: a target above the road is still straight ahead.
                      SteerCase{"AheadButHigher", {0, 0, 1}, {0, 5, 8}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PursuitSteer, ATargetBesideOrBehindTakesFullLock) {
  EXPECT_FLOAT_EQ(DriverMath::PursuitSteer(Vec3::Zero(), {0, 0, 1}, {4, 0, 0}, 2.5f, 35.0f), 1.0f);
  EXPECT_FLOAT_EQ(DriverMath::PursuitSteer(Vec3::Zero(), {0, 0, 1}, {-4, 0, -1}, 2.5f, 35.0f),
                  -1.0f);
}

TEST(PursuitSteer, NarrowerLockAtSpeedAsksForMoreOfIt) {
  const Vec3 target{1, 0, 8};
  const float slow = DriverMath::PursuitSteer(Vec3::Zero(), {0, 0, 1}, target, 2.5f, 35.0f);
  const float fast = DriverMath::PursuitSteer(Vec3::Zero(), {0, 0, 1}, target, 2.5f, 12.0f);
  EXPECT_NEAR(fast / slow, 35.0f / 12.0f, 1e-3f);
}

TEST(CornerSpeed, StraightRoadAllowsCruise) {
  EXPECT_FLOAT_EQ(DriverMath::CornerSpeed(0.0f, 5.0f, 9.0f), 9.0f);
}

TEST(CornerSpeed, RightAngleTurnIsTakenAtTheTightSpeed) {
  EXPECT_FLOAT_EQ(DriverMath::CornerSpeed(90.0f, 0.0f, 9.0f), DriverMath::kTightTurnSpeed);
  EXPECT_FLOAT_EQ(DriverMath::CornerSpeed(160.0f, 0.0f, 9.0f), DriverMath::kTightTurnSpeed);
}

TEST(CornerSpeed, TheCarMaySlowForAFarTurnAtTheComfortRate) {
  // From the speed allowed now, braking at the comfort rate over the distance reaches the
  // turn speed exactly.
  const float distance = 6.0f;
  const float now = DriverMath::CornerSpeed(90.0f, distance, 20.0f);
  const float turn = DriverMath::kTightTurnSpeed;
  EXPECT_NEAR((now * now - turn * turn) / (2.0f * DriverMath::kComfortDeceleration), distance,
              1e-3f);
  // Gentler bends and farther turns never ask for less; nothing asks for more than cruise.
  EXPECT_GE(DriverMath::CornerSpeed(30.0f, 0.0f, 9.0f), DriverMath::CornerSpeed(90.0f, 0.0f, 9.0f));
  EXPECT_GE(DriverMath::CornerSpeed(90.0f, 20.0f, 9.0f), now);
  EXPECT_LE(DriverMath::CornerSpeed(90.0f, 500.0f, 9.0f), 9.0f);
}

TEST(StoppingSpeed, StopsExactlyAtThePointAndNotBeyond) {
  EXPECT_FLOAT_EQ(DriverMath::StoppingSpeed(0.0f), 0.0f);
  EXPECT_FLOAT_EQ(DriverMath::StoppingSpeed(-3.0f), 0.0f);
  const float v = DriverMath::StoppingSpeed(10.0f);
  EXPECT_NEAR(v * v / (2.0f * DriverMath::kComfortDeceleration), 10.0f, 1e-4f);
}

// The brake's two meanings: held at a standstill it keeps the car still, pressed afresh there
// it backs the car up. The driver must never press it afresh when it only wants to wait.
TEST(Pedals, WaitingAtAStandstillHoldsTheBrakeItAlreadyHas) {
  bool braking = true;
  const auto input = DriverMath::Pedals(0.0f, 0.0f, braking);
  EXPECT_FLOAT_EQ(input.brake, 1.0f);
  EXPECT_FLOAT_EQ(input.throttle, 0.0f);
  EXPECT_TRUE(braking);
}

TEST(Pedals, WaitingAtAStandstillNeverPressesTheBrakeAfresh) {
  bool braking = false;
  const auto input = DriverMath::Pedals(0.0f, 0.0f, braking);
  EXPECT_FLOAT_EQ(input.brake, 0.0f);
  EXPECT_FALSE(braking);
}

TEST(Pedals, StoppingWhileRollingPressesTheBrakeAndKeepsItDown) {
  bool braking = false;
  EXPECT_FLOAT_EQ(DriverMath::Pedals(5.0f, 0.0f, braking).brake, 1.0f);
  EXPECT_TRUE(braking);
  // The car has stopped: the same press goes on.
  EXPECT_FLOAT_EQ(DriverMath::Pedals(0.0f, 0.0f, braking).brake, 1.0f);
}

TEST(Pedals, BelowTheTargetItAcceleratesAboveItBrakes) {
  bool braking = false;
  auto input = DriverMath::Pedals(2.0f, 9.0f, braking);
  EXPECT_GT(input.throttle, 0.5f);
  EXPECT_FLOAT_EQ(input.brake, 0.0f);
  input = DriverMath::Pedals(12.0f, 4.0f, braking);
  EXPECT_GT(input.brake, 0.0f);
  EXPECT_FLOAT_EQ(input.throttle, 0.0f);
  // Near the target it coasts rather than brakes.
  input = DriverMath::Pedals(9.5f, 9.0f, braking);
  EXPECT_FLOAT_EQ(input.brake, 0.0f);
  EXPECT_FLOAT_EQ(input.throttle, 0.0f);
}

TEST(Pedals, DrivingOffAfterAStopReleasesTheBrake) {
  bool braking = true;
  const auto input = DriverMath::Pedals(0.0f, 9.0f, braking);
  EXPECT_FLOAT_EQ(input.brake, 0.0f);
  EXPECT_GT(input.throttle, 0.0f);
  EXPECT_FALSE(braking);
}

}  // namespace
}  // namespace app
