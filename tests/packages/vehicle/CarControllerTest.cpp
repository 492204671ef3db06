#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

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

// Let off after a fast run, with or without a pull of the handbrake on the way: on flat ground
// the car only ever slows, rides level on its four wheels, and stands still once it has
// stopped. (A wheel that lost the road for a step at speed used to set the body hopping on its
// springs for good, the speed read out at a standstill flickering up to several km/h.)
struct LetOffCase {
  const char* name;
  double throttleSeconds;
  double handbrakeSeconds;
};

void PrintTo(const LetOffCase& c, std::ostream* out) {
  *out << c.name;
}

class CarLetOff : public CarFixture, public ::testing::WithParamInterface<LetOffCase> {};

TEST_P(CarLetOff, OnFlatGroundItSlowsToAStandAndStaysThere) {
  const LetOffCase& c = GetParam();
  const float rest = car_->transform().position().y;
  Drive(1.0f, 0.0f, 0.0f, c.throttleSeconds);
  DriverInput handbrake;
  handbrake.handbrake = true;
  car_->SetExternalInput(handbrake);
  Seconds(c.handbrakeSeconds);
  Drive(0.0f, 0.0f, 0.0f, 0.0);
  float last = car_->CurrentSpeed();
  ASSERT_GT(last, 60.0f);  // past where a wheel used to lose the road
  int still = 0;
  for (int frame = 0; frame < 60 * 60 && still < 5 * 60; ++frame) {
    Seconds(kFrame);
    const float speed = car_->CurrentSpeed();
    ASSERT_LE(speed, last + 0.05f) << "frame " << frame;
    ASSERT_NEAR(car_->transform().position().y, rest, 0.02f) << "frame " << frame;
    for (int wheel = 0; wheel < CarController::kWheelCount; ++wheel) {
      ASSERT_TRUE(car_->WheelTouchesGround(wheel)) << "wheel " << wheel << ", frame " << frame;
    }
    last = speed;
    still = speed < 0.1f ? still + 1 : 0;
  }
  EXPECT_EQ(still, 5 * 60) << "stood for 5 s within a minute";
}

INSTANTIATE_TEST_SUITE_P(Cases, CarLetOff,
                         ::testing::Values(LetOffCase{"from_100_kmh", 7.0, 0.0},
                                           LetOffCase{"after_the_handbrake", 8.0, 1.5}),
                         [](const auto& info) { return std::string(info.param.name); });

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
