/*
 * Runs move and rotate tweens on a car object in an otherwise empty scene and checks where it
 * stands after a known number of frames. Starting a tween returns a handle, which the tests use to
 * ask whether it still runs or to kill it. Progress comes only from running engine frames, so at
 * normal time scale eight frames complete a one-second tween. Other tests cover how a tween ends
 * early: by a newer move, a lost object, a scene change or a kill.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/math/MathUtil.h"
#include "packages/tween/Ease.h"
#include "packages/tween/Tween.h"

namespace {

using engine::Vec3;
using tween::Tween;

// Frames of 1/8 s add up exactly, so "half time" is exactly four frames of a one-second tween.
constexpr double kFrame = 0.125;

// Gives each test a fresh engine with one car at hand. The log capture is cleared first because
// some tests demand that it is still empty at the end.
class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::Log::ClearCapture();
    engine_.Scenes().RegisterBuilder("Town", [](engine::Scene&) {});
    ASSERT_TRUE(engine_.Scenes().LoadNow("Town"));
    car_ = &engine_.ActiveScene()->CreateObject("Car");
  }
  void TearDown() override { engine::Log::SetEcho(true); }

  void Frames(int count) { engine_.RunFrames(count, kFrame); }
  engine::Transform& car() { return car_->transform(); }

  static void ExpectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
  }
  // Euler angles compared round the circle: 359.99 and -0.01 are the same heading.
  static void ExpectSameAngles(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(engine::DeltaAngle(actual.x, expected.x), 0.0f, 1e-2f) << "x " << actual.x;
    EXPECT_NEAR(engine::DeltaAngle(actual.y, expected.y), 0.0f, 1e-2f) << "y " << actual.y;
    EXPECT_NEAR(engine::DeltaAngle(actual.z, expected.z), 0.0f, 1e-2f) << "z " << actual.z;
  }

  engine::Engine engine_;
  engine::GameObject* car_ = nullptr;
};

// The expected values follow (1 - cos(pi * t)) / 2: a quarter of the time gives (1 - 0.7071068) /
// 2 = 0.1464466. The inputs -1 and 2 show that times outside 0 to 1 are held at the ends.
TEST(EaseTest, SineInOutFollowsTheCurveAndClamps) {
  struct Case {
    float t;
    float expected;
  };
  const Case cases[] = {
      {-1.0f, 0.0f},       {0.0f, 0.0f}, {0.25f, 0.1464466f}, {0.5f, 0.5f},
      {0.75f, 0.8535534f}, {1.0f, 1.0f}, {2.0f, 1.0f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(tween::Ease::InOutSine(c.t), c.expected, 1e-6f) << "t = " << c.t;
  }
}

TEST_F(TweenTest, MoveIsHalfWayAtHalfTimeAndLandsExactlyOnTheTarget) {
  car().SetPosition({2.0f, 1.0f, -4.0f});
  const Vec3 target{12.0f, 1.0f, 6.0f};
  auto handle = Tween::Move(car(), target, 1.0f);

  // After one frame a linear move would be at x = 3.25; the limit below is 2.625, half of that
  // progress.
  Frames(1);
  // Eased, not linear: an eighth of the time is well under an eighth of the way.
  EXPECT_LT(car().position().x, 2.0f + 10.0f * 0.125f * 0.5f);
  Frames(3);
  // Four frames in all make half a second: x is 2 + 10 / 2 = 7 and z is -4 + 10 / 2 = 1.
  ExpectNear(car().position(), {7.0f, 1.0f, 1.0f});
  EXPECT_TRUE(Tween::IsRunning(handle));

  Frames(4);
  // Compared exactly, unlike the half-way point: the final position must be the target itself,
  // with no rounding left over.
  EXPECT_EQ(car().position().x, target.x);
  EXPECT_EQ(car().position().z, target.z);
  Frames(1);
  EXPECT_FALSE(Tween::IsRunning(handle));
}

TEST_F(TweenTest, MoveTargetsTheWorldPositionUnderAParent) {
  auto& parent = engine_.ActiveScene()->CreateObject("Lot");
  parent.transform().SetPosition({100.0f, 0.0f, 0.0f});
  car_->SetParent(&parent, false);
  Tween::Move(car(), {104.0f, 0.0f, 0.0f}, 0.5f);
  Frames(4);
  ExpectNear(car().position(), {104.0f, 0.0f, 0.0f});
  ExpectNear(car().localPosition(), {4.0f, 0.0f, 0.0f});
}

// Each case checks the half-way angle, since the end alone would not show which way round it
// turned. From 0 to 270 the short way is -90, so half way is -45, which is 315.
TEST_F(TweenTest, RotateLocalTurnsEachAxisTheShortWay) {
  struct Case {
    Vec3 from;
    Vec3 to;
    Vec3 halfWay;
  };
  const Case cases[] = {
      {{0, 350, 0}, {0, 10, 0}, {0, 0, 0}},    // across north, not round by the south
      {{0, 10, 0}, {0, 350, 0}, {0, 0, 0}},    // and back
      {{0, 0, 0}, {0, 270, 0}, {0, 315, 0}},   // 270 is a quarter turn left
      {{0, 90, 0}, {0, 180, 0}, {0, 135, 0}},  // a plain quarter turn
      {{10, 0, 0}, {30, 60, 0}, {20, 30, 0}},  // axes move together
  };
  for (const Case& c : cases) {
    car().SetLocalEulerAngles(c.from);
    auto handle = Tween::RotateLocal(car(), c.to, 1.0f);
    Frames(4);
    ExpectSameAngles(car().localEulerAngles(), c.halfWay);
    Frames(4);
    ExpectSameAngles(car().localEulerAngles(), c.to);
    Frames(1);
    EXPECT_FALSE(Tween::IsRunning(handle));
  }
}

TEST_F(TweenTest, FollowsScaledTime) {
  const Vec3 target{8.0f, 0.0f, 0.0f};
  Tween::Move(car(), target, 1.0f);

  // Eight frames would finish the tween at normal speed, but at scale zero no tween time passes.
  engine::Time::SetTimeScale(0.0f);
  Frames(8);
  ExpectNear(car().position(), Vec3::Zero());

  // At half speed, one second of frames is half of the tween's time.
  engine::Time::SetTimeScale(0.5f);
  Frames(8);
  ExpectNear(car().position(), {4.0f, 0.0f, 0.0f});
  // Half the tween's second is left, which four frames at full speed use up.
  engine::Time::SetTimeScale(1.0f);
  Frames(4);
  ExpectNear(car().position(), target);
}

// No frame is run before the checks, so the target must be reached inside the call itself. A
// negative duration counts as zero.
TEST_F(TweenTest, ZeroDurationArrivesAtOnce) {
  auto move = Tween::Move(car(), {1.0f, 2.0f, 3.0f}, 0.0f);
  auto turn = Tween::RotateLocal(car(), {0.0f, 90.0f, 0.0f}, -1.0f);
  ExpectNear(car().position(), {1.0f, 2.0f, 3.0f});
  ExpectSameAngles(car().localEulerAngles(), {0.0f, 90.0f, 0.0f});
  EXPECT_FALSE(Tween::IsRunning(move));
  EXPECT_FALSE(Tween::IsRunning(turn));
}

TEST_F(TweenTest, ANewMoveTakesOverFromTheRunningOne) {
  auto first = Tween::Move(car(), {10.0f, 0.0f, 0.0f}, 1.0f);
  Frames(4);
  // The first move has reached x = 5 by now. The second ends at x = 5 too, so a first move still
  // running would show by pulling the car on towards 10.
  auto second = Tween::Move(car(), {5.0f, 0.0f, 5.0f}, 1.0f);
  EXPECT_FALSE(Tween::IsRunning(first));
  EXPECT_TRUE(Tween::IsRunning(second));
  Frames(8);
  ExpectNear(car().position(), {5.0f, 0.0f, 5.0f});
}

// A new move replaces a running move, but a move and a turn do not displace each other.
TEST_F(TweenTest, MoveAndRotateRunTogetherOnOneTransform) {
  Tween::Move(car(), {0.0f, 0.0f, 10.0f}, 1.0f);
  Tween::RotateLocal(car(), {0.0f, 90.0f, 0.0f}, 1.0f);
  Frames(8);
  ExpectNear(car().position(), {0.0f, 0.0f, 10.0f});
  ExpectSameAngles(car().localEulerAngles(), {0.0f, 90.0f, 0.0f});
}

TEST_F(TweenTest, EndsQuietlyWhenTheTransformGoes) {
  struct Case {
    const char* name;
    void (*end)(engine::GameObject&);
    bool objectStays;
  };
  const Case cases[] = {
      {"destroyed", [](engine::GameObject& car) { engine::Destroy(car); }, false},
      {"deactivated", [](engine::GameObject& car) { car.SetActive(false); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& car = engine_.ActiveScene()->CreateObject("Car");
    auto move = Tween::Move(car.transform(), {10.0f, 0.0f, 0.0f}, 1.0f);
    auto turn = Tween::RotateLocal(car.transform(), {0.0f, 90.0f, 0.0f}, 1.0f);
    Frames(2);
    // Copied before the end, as a destroyed object's transform must not be read afterwards;
    // objectStays guards the later check for the same reason.
    const Vec3 stoppedAt = car.transform().position();
    c.end(car);
    // Only six frames of each tween remain, so ten would carry the car to its target if either
    // kept running.
    Frames(10);
    EXPECT_FALSE(Tween::IsRunning(move));
    EXPECT_FALSE(Tween::IsRunning(turn));
    if (c.objectStays) ExpectNear(car.transform().position(), stoppedAt);
    Tween::Kill(move);  // harmless on a finished tween
  }
  // The message after the check is evaluated only when it fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(engine::Log::Captured().empty()) << engine::Log::Captured().front().text;
}

TEST_F(TweenTest, ATweenDoesNotOutliveItsScene) {
  engine_.Scenes().RegisterBuilder("Menu", [](engine::Scene&) {});
  auto move = Tween::Move(car(), {10.0f, 0.0f, 0.0f}, 1.0f);
  ASSERT_TRUE(engine_.Scenes().LoadScene("Menu"));
  Frames(10);
  EXPECT_FALSE(Tween::IsRunning(move));
  EXPECT_TRUE(engine::Log::Captured().empty());
}

// The four frames after the kill would have taken the car to x = 10; it has to stay at the
// half-way 5.
TEST_F(TweenTest, KillStopsWhereItIs) {
  auto move = Tween::Move(car(), {10.0f, 0.0f, 0.0f}, 1.0f);
  Frames(4);
  Tween::Kill(move);
  Frames(4);
  ExpectNear(car().position(), {5.0f, 0.0f, 0.0f});
}

}  // namespace
