#include <gtest/gtest.h>

#include <cmath>

#include "CarFixture.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

namespace vehicle::testing {
namespace {

using CarControllerTest = CarFixture;

TEST_F(CarControllerTest, StandsOnItsFourWheelsAtRest) {
  for (int wheel = 0; wheel < CarController::kWheelCount; ++wheel) {
    EXPECT_TRUE(car_->WheelTouchesGround(wheel)) << "wheel " << wheel;
  }
  EXPECT_LT(car_->CurrentSpeed(), 0.5f);
  const float height = car_->transform().position().y;
  EXPECT_GT(height, 0.1f) << "the body hangs on its springs, not on its collider";
  EXPECT_LT(height, 0.34f);
}

TEST_F(CarControllerTest, FullThrottleReachesAPlausibleSpeedInFiveSecondsAndBrakesToAStand) {
  Drive(1.0f, 0.0f, 0.0f, 5.0);
  const float speed = car_->CurrentSpeed();
  EXPECT_GT(speed, 45.0f);
  EXPECT_LT(speed, 110.0f);
  EXPECT_GT(car_->CurrentGear(), 1) << "the automatic box changed up on the way";
  EXPECT_GT(car_->transform().position().z, 20.0f) << "it drove along its nose";
  EXPECT_LT(std::fabs(car_->transform().position().x), 1.0f) << "and straight";

  Drive(0.0f, 1.0f, 0.0f, 5.0);
  EXPECT_LE(car_->CurrentSpeed(), 1.0f);
  // Holding the brake at a stop keeps it there rather than backing up.
  Drive(0.0f, 1.0f, 0.0f, 2.0);
  EXPECT_LE(car_->CurrentSpeed(), 1.0f);
}

TEST_F(CarControllerTest, SteeringRightTurnsTheCarToTheRight) {
  Drive(0.6f, 0.0f, 1.0f, 3.0);
  EXPECT_GT(car_->transform().position().x, 2.0f);
  EXPECT_GT(car_->SteerAngle(), 0.0f);
}

TEST_F(CarControllerTest, ADisabledControllerTakesNoInputAndTheCarCoastsToAStop) {
  Drive(1.0f, 0.0f, 0.0f, 3.0);
  const float before = car_->CurrentSpeed();
  car_->SetEnabled(false);
  Seconds(0.5);
  EXPECT_EQ(car_->AppliedInput().throttle, 0.0f);
  EXPECT_LT(car_->CurrentSpeed(), before) << "rolling and air resistance slow it";
  Seconds(60.0);
  EXPECT_LT(car_->CurrentSpeed(), 1.0f);
}

TEST_F(CarControllerTest, BackingUpNeedsAFreshPressOfTheBrakeAtAStandstill) {
  Drive(0.0f, 0.0f, 0.0f, 0.2);
  Drive(0.0f, 1.0f, 0.0f, 3.0);
  EXPECT_LT(car_->ForwardSpeed(), -2.0f);
  EXPECT_LT(car_->transform().position().z, -2.0f);
}

}  // namespace
}  // namespace vehicle::testing
