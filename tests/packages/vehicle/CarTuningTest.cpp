/*
 * Changes the car's springs, camber, signals and lights, lets simulated time pass, and reads the
 * effect from the car itself: body height and pitch, the tilt of the wheel objects, and which lamp
 * objects are active. The waits matter, since the springs need time to settle and the lamps are
 * updated as the car runs. Wheels 0 and 1 are the front left and right, 2 and 3 the rear pair in
 * the same order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "CarFixture.h"
#include "engine/core/Transform.h"

namespace vehicle::testing {
namespace {

using CarTuningTest = CarFixture;

// The wheel's up axis seen in the car's frame: x > 0 leans its top to the car's right.
engine::Vec3 WheelUp(CarController& car, int wheel) {
  // Turning the direction back into the car's frame takes out the body's own pitch and roll, which
  // leaves the tilt of the wheel against the car.
  engine::GameObject* object = car.WheelObject(wheel);
  return car.transform().InverseTransformDirection(object->transform().Up());
}

TEST_F(CarTuningTest, LongerSpringsLiftTheirEndOfTheCarAndShorterOnesLowerIt) {
  // Height on the stock springs of 0.2. Going to 0.35 adds 0.15 of length, of which the test asks
  // for at least 0.05 as lift, leaving room for how far the springs compress.
  const float level = car_->transform().position().y;
  car_->SetFrontSuspensionDistance(0.35f);
  car_->SetRearSuspensionDistance(0.35f);
  Seconds(2.0);
  EXPECT_FLOAT_EQ(car_->WheelRestLength(0), 0.35f);
  EXPECT_FLOAT_EQ(car_->WheelRestLength(3), 0.35f);
  const float raised = car_->transform().position().y;
  EXPECT_GT(raised, level + 0.05f);

  // Only the front dropped: the nose goes down (positive pitch) while the wheels stay planted.
  car_->SetFrontSuspensionDistance(0.1f);
  Seconds(2.0);
  EXPECT_FLOAT_EQ(car_->WheelRestLength(1), 0.1f);
  EXPECT_FLOAT_EQ(car_->WheelRestLength(2), 0.35f);
  // DeltaAngle gives a signed turn from zero, so a nose-up angle reported as 358 reads as -2 and
  // fails the check instead of passing as a large positive pitch.
  const float pitch = engine::DeltaAngle(0.0f, car_->transform().eulerAngles().x);
  EXPECT_GT(pitch, 1.0f);
  for (int wheel = 0; wheel < CarController::kWheelCount; ++wheel) {
    EXPECT_TRUE(car_->WheelTouchesGround(wheel)) << "wheel " << wheel;
  }
  // The wheel objects sit where the springs hold them: the front ones higher up in the body.
  const float frontWheelY = car_->WheelObject(0)->transform().localPosition().y;
  const float rearWheelY = car_->WheelObject(2)->transform().localPosition().y;
  EXPECT_GT(frontWheelY, rearWheelY + 0.1f);
}

TEST_F(CarTuningTest, CamberTiltsTheDrawnWheelsOfItsAxleTopsInwardWhenNegative) {
  // sin(8 degrees) is about 0.139. Negative camber leans both tops towards the middle of the car,
  // so x is +0.139 on the left wheel and -0.139 on the right.
  car_->SetFrontCamber(-8.0f);
  Seconds(0.1);
  EXPECT_NEAR(WheelUp(*car_, 0).x, std::sin(8.0f * engine::kDeg2Rad), 1e-3f) << "left leans right";
  EXPECT_NEAR(WheelUp(*car_, 1).x, -std::sin(8.0f * engine::kDeg2Rad), 1e-3f) << "right leans left";
  EXPECT_NEAR(WheelUp(*car_, 2).x, 0.0f, 1e-3f) << "rear untouched";
  car_->SetRearCamber(5.0f);
  Seconds(0.1);
  EXPECT_NEAR(WheelUp(*car_, 2).x, -std::sin(5.0f * engine::kDeg2Rad), 1e-3f)
      << "positive camber leans the top out";
  EXPECT_FLOAT_EQ(car_->Camber(Axle::Front), -8.0f);
  EXPECT_FLOAT_EQ(car_->Camber(Axle::Rear), 5.0f);
}

TEST_F(CarTuningTest, OutOfRangeTuningIsRefusedAndChangesNothing) {
  // NaN needs cases of its own because it compares false with both ends of a range, so a plain
  // "too low or too high" test would let it through.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_THROW(car_->SetFrontSuspensionDistance(nan), std::invalid_argument);
  EXPECT_THROW(car_->SetRearSuspensionDistance(5.0f), std::invalid_argument);
  EXPECT_THROW(car_->SetRearSuspensionDistance(0.0f), std::invalid_argument);
  EXPECT_THROW(car_->SetFrontCamber(45.0f), std::invalid_argument);
  EXPECT_THROW(car_->SetRearCamber(nan), std::invalid_argument);
  // These are the stock values, so a setter that stored its argument before throwing would show up
  // here.
  EXPECT_FLOAT_EQ(car_->SuspensionDistance(Axle::Front), 0.2f);
  EXPECT_FLOAT_EQ(car_->WheelRestLength(2), 0.2f);
  EXPECT_FLOAT_EQ(car_->Camber(Axle::Rear), 0.0f);
}

// The driver who signals right, thinks better of it and signals left has the left signal only,
// as a stalk gives: both lamps blinking together would read as the hazard lights.
TEST_F(CarTuningTest, SignallingOneSideSwitchesTheOtherOff) {
  struct Press {
    Side side;
    bool leftOn, rightOn;
  };
  // The rows form one sequence, each starting from the state the last one left. Pressing the lit
  // side again, as in rows four and six, switches it off and leaves both dark.
  const Press presses[] = {{Side::Right, false, true}, {Side::Left, true, false},
                           {Side::Right, false, true}, {Side::Right, false, false},
                           {Side::Left, true, false},  {Side::Left, false, false}};
  int step = 0;
  for (const Press& press : presses) {
    SCOPED_TRACE(step++);
    car_->ToggleSignal(press.side);
    Seconds(0.1);
    EXPECT_EQ(car_->SignalOn(Side::Left), press.leftOn);
    EXPECT_EQ(car_->SignalOn(Side::Right), press.rightOn);
  }
}

TEST_F(CarTuningTest, SignalLampsBlinkWhileTheSignalIsOnAndOtherLampsFollowTheDriving) {
  engine::GameObject& left = *car_->leftSignalLights;
  engine::GameObject& right = *car_->rightSignalLights;
  car_->ToggleSignal(Side::Left);
  int changes = 0;
  bool lit = left.activeSelf();
  for (int i = 0; i < 120; ++i) {  // 2 s
    Seconds(1.0 / 60.0);
    if (left.activeSelf() != lit) ++changes, lit = left.activeSelf();
    EXPECT_FALSE(right.activeSelf());
  }
  // Two seconds at 1.5 blinks a second are three blinks, or six changes of the lamp; one more or
  // less depends on where the frames fall.
  EXPECT_GE(changes, 5);
  EXPECT_LE(changes, 7);
  car_->ToggleSignal(Side::Left);
  Seconds(0.1);
  EXPECT_FALSE(left.activeSelf());
  EXPECT_FALSE(car_->SignalOn(Side::Left));

  Drive(1.0f, 0.0f, 0.0f, 1.0);
  Drive(0.0f, 1.0f, 0.0f, 0.1);
  EXPECT_TRUE(car_->brakeLights->activeSelf());
  Drive(0.0f, 1.0f, 0.0f, 3.0);
  // Letting go at the stop is needed before the next press: a brake that stays held keeps the car
  // standing and would not light the reversing lamps.
  Drive(0.0f, 0.0f, 0.0f, 0.1);
  EXPECT_FALSE(car_->brakeLights->activeSelf());
  EXPECT_FALSE(car_->reverseLights->activeSelf());
  Drive(0.0f, 1.0f, 0.0f, 0.5);
  EXPECT_TRUE(car_->reverseLights->activeSelf()) << "a fresh press at a stop backs up";
  EXPECT_FALSE(car_->brakeLights->activeSelf());
  EXPECT_TRUE(car_->headlights->activeSelf());
  car_->SetLights(false);
  Seconds(0.1);
  EXPECT_FALSE(car_->headlights->activeSelf());
}

}  // namespace
}  // namespace vehicle::testing
