#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "packages/vehicle/Drivetrain.h"
#include "packages/vehicle/Gearbox.h"
#include "packages/vehicle/TorqueCurve.h"

namespace vehicle {
namespace {

constexpr float kStep = 0.02f;

DriverInput Pedals(float throttle, float brake) {
  DriverInput input;
  input.throttle = throttle;
  input.brake = brake;
  return input;
}

TEST(TorqueCurveTest, InterpolatesBetweenPointsAndCutsAtTheLimiter) {
  TorqueCurve curve({{1000.0f, 100.0f}, {3000.0f, 200.0f}, {5000.0f, 0.0f}});
  struct Case {
    float rpm;
    float expected;
  };
  for (Case c :
       {Case{0.0f, 100.0f}, Case{1000.0f, 100.0f}, Case{2000.0f, 150.0f}, Case{3000.0f, 200.0f},
        Case{4500.0f, 50.0f}, Case{5000.0f, 0.0f}, Case{9000.0f, 0.0f}}) {
    EXPECT_FLOAT_EQ(curve.TorqueAt(c.rpm), c.expected) << "at " << c.rpm << " rpm";
  }
  EXPECT_FLOAT_EQ(curve.PeakTorque(), 200.0f);
}

TEST(TorqueCurveTest, RefusesEmptyAndUnorderedPoints) {
  EXPECT_THROW(TorqueCurve(std::vector<TorqueCurve::Point>{}), std::invalid_argument);
  EXPECT_THROW(TorqueCurve({{2000.0f, 1.0f}, {2000.0f, 2.0f}}), std::invalid_argument);
}

TEST(GearboxTest, ChangesUpThroughEveryGearAsTheCarSpeedsUpAndDownAgainWhenItSlows) {
  Gearbox box;
  int highest = 1;
  int changes = 0;
  int last = box.gear();
  // Wheel speed rising from 0 to 1500 rpm (about 190 km/h) over 30 s, then falling.
  for (int i = 0; i <= 1500; ++i) {
    box.Update(static_cast<float>(i), kStep);
    if (box.gear() != last) ++changes, last = box.gear();
    highest = std::max(highest, box.gear());
  }
  EXPECT_EQ(highest, box.ForwardGearCount());
  EXPECT_EQ(changes, box.ForwardGearCount() - 1) << "each gear engaged once, no hunting";
  for (int i = 1500; i >= 0; --i) box.Update(static_cast<float>(i), kStep);
  EXPECT_EQ(box.gear(), 1);
}

TEST(GearboxTest, RefusesSettingsItCannotDriveWith) {
  Gearbox::Settings noGears;
  noGears.forwardRatios.clear();
  Gearbox::Settings negative;
  negative.forwardRatios = {3.0f, -1.0f};
  Gearbox::Settings hunting;
  hunting.upshiftRpm = 3000.0f;
  hunting.downshiftRpm = 2900.0f;
  for (const auto& settings : {noGears, negative, hunting}) {
    EXPECT_THROW(Gearbox{settings}, std::invalid_argument);
  }
}

TEST(DrivetrainTest, ThrottleDrivesForwardAndBoostPullsHarder) {
  Drivetrain drivetrain;
  DriveOutput plain = drivetrain.Update(Pedals(1.0f, 0.0f), 5.0f, kStep);
  DriverInput boosted = Pedals(1.0f, 0.0f);
  boosted.boost = true;
  DriveOutput withBoost = drivetrain.Update(boosted, 5.0f, kStep);
  EXPECT_GT(plain.driveForce, 3000.0f);
  EXPECT_NEAR(withBoost.driveForce / plain.driveForce, drivetrain.settings().boostFactor, 1e-3f);
  EXPECT_EQ(plain.brakeForce, 0.0f);
  EXPECT_FALSE(plain.braking);
}

TEST(DrivetrainTest, BrakingToAStopAndHoldingTheBrakeStaysInDrive) {
  Drivetrain drivetrain;
  for (float speed = 10.0f; speed > 0.0f; speed -= 0.1f) {
    DriveOutput out = drivetrain.Update(Pedals(0.0f, 1.0f), speed, kStep);
    EXPECT_EQ(out.driveForce, 0.0f);
    EXPECT_TRUE(out.braking);
  }
  for (int i = 0; i < 100; ++i) {
    DriveOutput out = drivetrain.Update(Pedals(0.0f, 1.0f), 0.0f, kStep);
    EXPECT_FALSE(out.reversing);
    EXPECT_GT(out.brakeForce, 0.0f);
  }
}

TEST(DrivetrainTest, AFreshBrakePressAtAStandstillBacksUpAndTheThrottleBringsItForward) {
  Drivetrain drivetrain;
  drivetrain.Update(Pedals(0.0f, 0.0f), 0.0f, kStep);
  DriveOutput out;
  for (int i = 0; i < 20; ++i) out = drivetrain.Update(Pedals(0.0f, 1.0f), 0.0f, kStep);
  EXPECT_TRUE(out.reversing);
  EXPECT_LT(out.driveForce, 0.0f) << "the brake pedal drives backwards once reverse is in";
  EXPECT_FALSE(out.braking);

  // Throttle while rolling backwards brakes; forwards only after lifting off at a standstill.
  out = drivetrain.Update(Pedals(1.0f, 0.0f), -3.0f, kStep);
  EXPECT_TRUE(out.braking);
  EXPECT_EQ(out.driveForce, 0.0f);
  drivetrain.Update(Pedals(0.0f, 0.0f), 0.0f, kStep);
  for (int i = 0; i < 20; ++i) out = drivetrain.Update(Pedals(1.0f, 0.0f), 0.0f, kStep);
  EXPECT_FALSE(out.reversing);
  EXPECT_GT(out.driveForce, 0.0f);
}

// A learner creeping up to a stop line lifts off, and the car is held; pressing the brake again
// before it has quite stopped stops it rather than backing it away from the line.
TEST(DrivetrainTest, ABrakePressedWhileStillCreepingStopsTheCarInDrive) {
  struct Case {
    float speed;  // m/s, forwards, when the brake goes down
    bool backsUp;
  };
  for (const Case c : {Case{0.55f, false}, Case{0.3f, false}, Case{0.2f, false}, Case{0.05f, true},
                       Case{0.0f, true}}) {
    SCOPED_TRACE(c.speed);
    Drivetrain drivetrain;
    drivetrain.Update(Pedals(0.0f, 0.0f), c.speed, kStep);
    DriveOutput out = drivetrain.Update(Pedals(0.0f, 1.0f), c.speed, kStep);
    EXPECT_EQ(out.reversing, c.backsUp);
    EXPECT_EQ(out.braking, !c.backsUp);
    // Braked to a stop with the pedal still down, the car stays in drive.
    for (int i = 0; i < 20 && !c.backsUp; ++i) {
      out = drivetrain.Update(Pedals(0.0f, 1.0f), 0.0f, kStep);
      EXPECT_FALSE(out.reversing);
    }
  }
}

// Lifting off the throttle stops the car within a couple of seconds; a learner braking for the
// light just as it comes to rest stands there, while one who has stood a moment backs up.
TEST(DrivetrainTest, ABrakePressedJustAfterTheCarRolledToRestByItselfHoldsIt) {
  struct Case {
    float restSeconds;  // standing with no pedal down before the brake is pressed
    bool backsUp;
  };
  for (const Case c : {Case{0.0f, false}, Case{0.2f, false}, Case{0.6f, false}, Case{1.0f, true},
                       Case{3.0f, true}}) {
    SCOPED_TRACE(c.restSeconds);
    Drivetrain drivetrain;
    for (float speed = 5.0f; speed > 0.0f; speed -= 0.2f) {
      drivetrain.Update(Pedals(0.0f, 0.0f), speed, kStep);
    }
    for (float t = 0.0f; t < c.restSeconds; t += kStep) {
      drivetrain.Update(Pedals(0.0f, 0.0f), 0.0f, kStep);
    }
    DriveOutput out;
    for (int i = 0; i < 50; ++i) out = drivetrain.Update(Pedals(0.0f, 1.0f), 0.0f, kStep);
    EXPECT_EQ(out.reversing, c.backsUp);
    EXPECT_EQ(out.braking, !c.backsUp);
    if (c.backsUp) continue;
    // Lifted off and pressed again once the car has stood, the brake backs it up.
    for (int i = 0; i < 50; ++i) drivetrain.Update(Pedals(0.0f, 0.0f), 0.0f, kStep);
    out = drivetrain.Update(Pedals(0.0f, 1.0f), 0.0f, kStep);
    EXPECT_TRUE(out.reversing);
  }
}

TEST(DrivetrainTest, ReverseIsLimitedInSpeed) {
  Drivetrain drivetrain;
  drivetrain.Update(Pedals(0.0f, 0.0f), 0.0f, kStep);
  for (int i = 0; i < 20; ++i) drivetrain.Update(Pedals(0.0f, 1.0f), 0.0f, kStep);
  float limit = drivetrain.settings().maxReverseSpeed;
  EXPECT_LT(drivetrain.Update(Pedals(0.0f, 1.0f), -(limit - 1.0f), kStep).driveForce, 0.0f);
  EXPECT_EQ(drivetrain.Update(Pedals(0.0f, 1.0f), -(limit + 1.0f), kStep).driveForce, 0.0f);
}

TEST(DrivetrainTest, NoDriveWhileTheGearboxChanges) {
  Drivetrain drivetrain;
  // Fast enough in first that the box changes up on this very step.
  DriveOutput out = drivetrain.Update(Pedals(1.0f, 0.0f), 20.0f, kStep);
  EXPECT_EQ(out.gear, 2);
  EXPECT_EQ(out.driveForce, 0.0f);
}

TEST(DrivetrainTest, LeftAloneAtAStandstillTheCarIsHeld) {
  Drivetrain drivetrain;
  DriveOutput out = drivetrain.Update(Pedals(0.0f, 0.0f), 0.0f, kStep);
  EXPECT_GT(out.brakeForce, 0.0f);
  EXPECT_FALSE(out.braking) << "holding is not the driver braking: brake lamps stay dark";
  DriverInput handbrake;
  handbrake.handbrake = true;
  EXPECT_GT(drivetrain.Update(handbrake, 8.0f, kStep).handbrakeForce, 0.0f);
}

TEST(DrivetrainTest, NonsenseInputIsTreatedAsNoInput) {
  Drivetrain drivetrain;
  DriverInput input;
  input.throttle = std::numeric_limits<float>::quiet_NaN();
  input.brake = -4.0f;
  DriveOutput out = drivetrain.Update(input, 5.0f, kStep);
  EXPECT_EQ(out.driveForce, 0.0f);
  EXPECT_FALSE(out.braking);
}

}  // namespace
}  // namespace vehicle
