#include <gtest/gtest.h>

#include <vector>

#include "packages/vehicle/CarController.h"
#include "tests/packages/vehicle/CarFixture.h"

namespace vehicle::testing {
namespace {

using CarHandlingTest = CarFixture;

TEST_F(CarHandlingTest, AMorePowerfulEngineGathersSpeedFaster) {
  // Each power on a fresh car from rest.
  std::vector<float> speeds;
  for (float power : {90.0f, CarController::kStockPower, 210.0f}) {
    SCOPED_TRACE(power);
    TearDown();
    SetUp();
    car_->power = power;
    Drive(1.0f, 0.0f, 0.0f, 3.0);
    speeds.push_back(car_->CurrentSpeed());
  }
  EXPECT_LT(speeds[0] + 5.0f, speeds[1]);
  EXPECT_LT(speeds[1] + 5.0f, speeds[2]);
}

TEST_F(CarHandlingTest, GrippierTyresStopTheCarSooner) {
  std::vector<float> decelerations;
  for (float grip : {0.5f, CarController::kStockGrip, 3.2f}) {
    SCOPED_TRACE(grip);
    TearDown();
    SetUp();
    car_->grip = grip;
    Drive(1.0f, 0.0f, 0.0f, 3.0);
    const float from = car_->CurrentSpeed();
    Drive(0.0f, 1.0f, 0.0f, 0.5);
    decelerations.push_back((from - car_->CurrentSpeed()) / 0.5f);
  }
  // km/h per second under full brakes: the tyres hold what the brakes ask only as far as they grip.
  EXPECT_LT(decelerations[0] + 10.0f, decelerations[1]);
  EXPECT_LT(decelerations[1] + 10.0f, decelerations[2]);
}

}  // namespace
}  // namespace vehicle::testing
