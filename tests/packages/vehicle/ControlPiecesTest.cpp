/*
 * Tests the small control classes by themselves, with no scene, car or running engine. Time steps
 * and inputs are passed straight to the steering limiter, the turn signal and the button axis, so
 * the expected values can be worked out by hand. ControlSettings is the exception in that it holds
 * static state, which its test resets before and after use.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/Log.h"
#include "packages/vehicle/ButtonAxis.h"
#include "packages/vehicle/ControlSettings.h"
#include "packages/vehicle/DriverInput.h"
#include "packages/vehicle/SteeringLimiter.h"
#include "packages/vehicle/TurnSignal.h"

namespace vehicle {
namespace {

// The lock falls in a straight line from maxAngle at rest to minAngle at limitSpeed: at 50 of 100
// km/h it is 30 - 20 * 0.5 = 20. Reversing at -50 gives the same, and beyond the limit it stays at
// 10.
TEST(SteeringLimiterTest, LockNarrowsWithSpeedInBothDirections) {
  SteeringLimiter::Settings settings;
  settings.maxAngle = 30.0f;
  settings.minAngle = 10.0f;
  settings.limitSpeed = 100.0f;
  SteeringLimiter limiter(settings);
  struct Case {
    float kmh;
    float expected;
  };
  for (Case c : {Case{0.0f, 30.0f}, Case{50.0f, 20.0f}, Case{-50.0f, 20.0f}, Case{100.0f, 10.0f},
                 Case{250.0f, 10.0f}}) {
    EXPECT_FLOAT_EQ(limiter.MaxAngleAt(c.kmh), c.expected) << "at " << c.kmh << " km/h";
  }
}

TEST(SteeringLimiterTest, WheelsTurnAtABoundedRateAndNeverPastTheLock) {
  SteeringLimiter::Settings settings;
  settings.degreesPerSecond = 100.0f;
  SteeringLimiter limiter(settings);
  // Full steer for 0.1 s at 100 degrees per second moves the wheels 10 degrees.
  EXPECT_FLOAT_EQ(limiter.Update(1.0f, 0.0f, 0.1f), 10.0f);
  // A steer of 5 is far outside the range of -1 to 1, yet the angle must stop at the lock.
  for (int i = 0; i < 100; ++i) limiter.Update(5.0f, 0.0f, 0.1f);
  EXPECT_FLOAT_EQ(limiter.angle(), settings.maxAngle);
  // Speeding up with the wheel held narrows the angle too.
  for (int i = 0; i < 100; ++i) limiter.Update(1.0f, settings.limitSpeed, 0.1f);
  EXPECT_FLOAT_EQ(limiter.angle(), settings.minAngle);
  // NaN counts as no steering, so the wheels return to the middle instead of the angle itself
  // turning into NaN.
  for (int i = 0; i < 100; ++i) limiter.Update(std::nanf(""), 0.0f, 0.1f);
  EXPECT_FLOAT_EQ(limiter.angle(), 0.0f);
}

TEST(TurnSignalTest, BlinksAtOneAndAHalfHertzWhileOnAndIsDarkWhenOff) {
  TurnSignal signal;
  EXPECT_FALSE(signal.LampLit());
  signal.Toggle();
  EXPECT_TRUE(signal.IsOn());
  EXPECT_TRUE(signal.LampLit()) << "lit at once when switched on";
  int flashes = 0;
  // Starts as lit, so the light that comes with switching on is not counted as a flash. Ten
  // seconds at 1.5 Hz then give 15, with one to spare for rounding in the summed steps.
  bool wasLit = true;
  for (int i = 0; i < 500; ++i) {  // 10 s of 20 ms steps
    signal.Advance(0.02f);
    if (signal.LampLit() && !wasLit) ++flashes;
    wasLit = signal.LampLit();
  }
  EXPECT_NEAR(flashes, 15, 1);
  signal.Toggle();
  EXPECT_FALSE(signal.LampLit());
  signal.Advance(0.1f);
  EXPECT_FALSE(signal.LampLit());
}

TEST(TurnSignalTest, SwitchingOnAgainRestartsTheBlinkLit) {
  TurnSignal signal;
  signal.SetOn(true);
  // One blink takes 0.667 s and its first half is lit, so 0.5 s falls in the dark half.
  signal.Advance(0.5f);
  EXPECT_FALSE(signal.LampLit());
  signal.SetOn(true);  // already on: the blink goes on undisturbed
  EXPECT_FALSE(signal.LampLit());
  signal.SetOn(false);
  signal.SetOn(true);
  EXPECT_TRUE(signal.LampLit());
}

// One stretch of a drive relative to the signalled side: positive is towards that side and
// negative away from it, whichever side it is.
struct TurnStep {
  float turned;  // degrees the heading moved to the signal's side over the stretch
  float wheel;   // the front wheels' angle to that side meanwhile
};

// A drive made of stretches in order, and whether the signal should still be on at its end.
struct SelfCancelCase {
  const char* name;
  std::vector<TurnStep> drive;
  bool stillOn;
};

// Each stretch is driven in ten steps, as the physics would report it.
TEST(TurnSignalTest, CancelsItselfOnlyAfterATurnToItsSideWithTheWheelBackStraight) {
  // The turn needed lies above 44 degrees and at most 55. The swing-out drive nets just 35, less
  // than the gentle bend of 40 that leaves the signal on, yet it cancels: the turn is measured
  // from the far end of the swing, not from where the drive began. The wheel must also be near
  // straight; 30 degrees holds the cancel back, while 1 or -6 lets it happen.
  const std::vector<SelfCancelCase> cases = {
      {"corner to its side, wheel back", {{90.0f, 30.0f}, {0.0f, 0.0f}}, false},
      {"corner to its side, wheel still turned", {{90.0f, 30.0f}}, true},
      {"counter-steer after the corner", {{60.0f, 30.0f}, {0.0f, -6.0f}}, false},
      {"lane change out and back", {{15.0f, 8.0f}, {-15.0f, -8.0f}, {0.0f, 0.0f}}, true},
      {"gentle bend to its side", {{40.0f, 10.0f}, {0.0f, 0.0f}}, true},
      {"corner to the other side", {{-90.0f, -30.0f}, {0.0f, 0.0f}}, true},
      {"swing out first, then the corner", {{-20.0f, -10.0f}, {55.0f, 30.0f}, {0.0f, 1.0f}}, false},
      {"wheel straight but nearly through", {{44.0f, 0.0f}}, true},
  };
  for (const SelfCancelCase& c : cases) {
    TurnSignal signal;
    signal.SetOn(true);
    int cancels = 0;
    for (const TurnStep& stretch : c.drive) {
      for (int step = 0; step < 10; ++step) {
        // FollowTurn returns true on the call that cancels. Adding up the results catches a signal
        // that reports its cancel twice, which the final on or off state would not show.
        cancels += signal.FollowTurn(stretch.turned / 10.0f, stretch.wheel) ? 1 : 0;
      }
    }
    EXPECT_EQ(signal.IsOn(), c.stillOn) << c.name;
    EXPECT_EQ(cancels, c.stillOn ? 0 : 1) << c.name;
  }
}

TEST(TurnSignalTest, AnOffSignalIgnoresTurnsAndSwitchingOnStartsTheCountAfresh) {
  TurnSignal signal;
  EXPECT_FALSE(signal.FollowTurn(90.0f, 0.0f));
  signal.SetOn(true);
  EXPECT_FALSE(signal.FollowTurn(40.0f, 30.0f));
  signal.SetOn(false);
  signal.SetOn(true);
  EXPECT_FALSE(signal.FollowTurn(10.0f, 0.0f)) << "the 40 degrees before did not carry over";
  // A NaN added to the running turn would make later comparisons false for good. The cancel at the
  // end of this test shows that the count survives it.
  EXPECT_FALSE(signal.FollowTurn(std::nanf(""), 0.0f));
  EXPECT_TRUE(signal.IsOn());
  // Held, the turn still counts: let go with the wheel straight, it cancels at once.
  EXPECT_FALSE(signal.FollowTurn(80.0f, 0.0f, false));
  EXPECT_TRUE(signal.IsOn());
  // No further turn is needed: the 10 and 80 degrees already counted are enough once the hold is
  // gone.
  EXPECT_TRUE(signal.FollowTurn(0.0f, 0.0f));
  EXPECT_FALSE(signal.IsOn());
}

TEST(ButtonAxisTest, TravelsAtTheSensitivityRate) {
  ButtonAxis axis;
  // 10 per second for 0.02 s is 0.2. Ten more steps would reach 2.2, so the value must stop at 1,
  // and releasing for 0.05 s takes 0.5 off again.
  EXPECT_FLOAT_EQ(axis.Update(true, 10.0f, 0.02f), 0.2f);
  for (int i = 0; i < 10; ++i) axis.Update(true, 10.0f, 0.02f);
  EXPECT_FLOAT_EQ(axis.value(), 1.0f);
  EXPECT_FLOAT_EQ(axis.Update(false, 10.0f, 0.05f), 0.5f);
  EXPECT_FLOAT_EQ(axis.Update(true, 0.0f, 1.0f), 0.5f) << "sensitivity 0 never moves";
  // A negative rate must not run the axis backwards, so the value stays at 0.5.
  EXPECT_FLOAT_EQ(axis.Update(true, -3.0f, 1.0f), 0.5f);
}

TEST(ControlSettingsTest, StoredIndicesMapToModesWithAnythingElseAsTilt) {
  struct Case {
    int index;
    ControlMode mode;
  };
  // Covers both sides of the valid range, since a stored index can hold a number that no mode has.
  for (Case c :
       {Case{0, ControlMode::SteeringWheel}, Case{1, ControlMode::Arrows},
        Case{2, ControlMode::Tilt}, Case{7, ControlMode::Tilt}, Case{-1, ControlMode::Tilt}}) {
    EXPECT_EQ(ControlSettings::ModeFromIndex(c.index), c.mode) << "index " << c.index;
  }
}

TEST(ControlSettingsTest, RefusesNegativeSensitivitiesAndKeepsTheOldValue) {
  engine::Log::SetEcho(false);
  ControlSettings::Reset();
  ControlSettings::SetButtonSensitivity(3.0f);
  ControlSettings::SetButtonSensitivity(-1.0f);
  // NaN is refused like a negative, so the tilt value is still the default that Reset put there.
  ControlSettings::SetTiltSensitivity(std::nanf(""));
  EXPECT_FLOAT_EQ(ControlSettings::ButtonSensitivity(), 3.0f);
  EXPECT_FLOAT_EQ(ControlSettings::TiltSensitivity(), ControlSettings::kDefaultTiltSensitivity);
  ControlSettings::Reset();
  engine::Log::SetEcho(true);
}

TEST(DriverInputTest, StrongestTakesEachControlFromWhicheverSourcePressesItHarder) {
  DriverInput keys;
  keys.throttle = 1.0f;
  keys.steer = -0.3f;
  DriverInput screen;
  screen.brake = 0.5f;
  // Steering is compared by size and keeps its sign: 0.8 to the right beats 0.3 to the left, and
  // the two are not added to make 0.5.
  screen.steer = 0.8f;
  screen.handbrake = true;
  DriverInput both = DriverInput::Strongest(keys, screen);
  EXPECT_FLOAT_EQ(both.throttle, 1.0f);
  EXPECT_FLOAT_EQ(both.brake, 0.5f);
  EXPECT_FLOAT_EQ(both.steer, 0.8f);
  EXPECT_TRUE(both.handbrake);
  EXPECT_FALSE(both.boost);
}

}  // namespace
}  // namespace vehicle
