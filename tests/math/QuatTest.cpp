/*
 * Pins down the quaternion conventions and their edge cases: left-handed axes, angles in degrees,
 * Euler angles applied as roll, pitch, yaw, and q and -q counting as one rotation. Most checks
 * build a rotation in two independent ways, or turn a known vector, and compare the outcome
 * instead of raw components. Tables of cases drive the loops, and the failure message names the
 * input that went wrong. Rotations made by Euler serve as the reference for AngleAxis, Slerp,
 * RotateTowards and others, so a break in Euler itself makes many later tests fail too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/math/Quat.h"
#include "engine/math/Random.h"
#include "tests/math/MathTestUtil.h"

namespace engine {
namespace {

using mathtest::Near;
using mathtest::SameAngle;
using mathtest::SameRotation;

// One row of a table: turning input by euler must give expected. The x, y and z of euler are
// pitch, yaw and roll in degrees, and what is printed when the row fails.
struct AxisTurn {
  const char* what;
  Vec3 euler;
  Vec3 input;
  Vec3 expected;
};

// The handedness the whole game relies on: steering right, nosing down, rolling left.
TEST(QuatEuler, SingleAxisTurnsFollowLeftHandedAxes) {
  const std::vector<AxisTurn> turns = {
      {"yaw 90 turns forward to right", {0, 90, 0}, Vec3::Forward(), Vec3::Right()},
      {"yaw 90 turns right to back", {0, 90, 0}, Vec3::Right(), Vec3::Back()},
      {"yaw -90 turns forward to left", {0, -90, 0}, Vec3::Forward(), Vec3::Left()},
      {"pitch 90 turns forward to down", {90, 0, 0}, Vec3::Forward(), Vec3::Down()},
      {"pitch 90 turns up to forward", {90, 0, 0}, Vec3::Up(), Vec3::Forward()},
      {"roll 90 turns right to up", {0, 0, 90}, Vec3::Right(), Vec3::Up()},
      {"roll 90 turns up to left", {0, 0, 90}, Vec3::Up(), Vec3::Left()},
      {"yaw 180 turns forward to back", {0, 180, 0}, Vec3::Forward(), Vec3::Back()},
  };
  for (const AxisTurn& turn : turns) {
    EXPECT_TRUE(Near(Quat::Euler(turn.euler) * turn.input, turn.expected)) << turn.what;
  }
}

// Roll first, then pitch, then yaw. Each case gives a different answer in any other order.
TEST(QuatEuler, AppliesRollThenPitchThenYaw) {
  // Take the first row: pitch 90 carries up to forward, then yaw 90 carries forward to right. With
  // yaw first, up would stay where it is and the pitch would leave it at forward.
  const std::vector<AxisTurn> turns = {
      {"pitch then yaw", {90, 90, 0}, Vec3::Up(), Vec3::Right()},
      {"roll then yaw", {0, 90, 90}, Vec3::Right(), Vec3::Up()},
      {"roll then pitch", {90, 0, 90}, Vec3::Right(), Vec3::Forward()},
  };
  for (const AxisTurn& turn : turns) {
    EXPECT_TRUE(Near(Quat::Euler(turn.euler) * turn.input, turn.expected)) << turn.what;
  }
  // A product applies its right-hand factor first, so this reads from the end: roll 70 about
  // forward, pitch 25 about right, yaw -40 about up. Euler takes the same angles in the order
  // pitch, yaw, roll.
  Quat composed = Quat::AngleAxis(-40, Vec3::Up()) * Quat::AngleAxis(25, Vec3::Right()) *
                  Quat::AngleAxis(70, Vec3::Forward());
  EXPECT_TRUE(SameRotation(Quat::Euler(25, -40, 70), composed));
  EXPECT_TRUE(SameRotation(Quat::Euler(Vec3{25, -40, 70}), composed));
}

// Angles fed to Euler, and the angles EulerAngles must report for the resulting rotation. The two
// differ where one rotation has several descriptions.
struct EulerReadBack {
  Vec3 given;
  Vec3 expected;
};

// Many angle triples describe the same rotation, so reading back has to settle on one. A pitch of
// -100 with yaw 30, for instance, reads as pitch 280 (that is -80), yaw 30 + 180 = 210 and roll
// 180.
TEST(QuatEuler, ReadsBackEachAngleInZeroTo360) {
  const std::vector<EulerReadBack> cases = {
      {{0, 0, 0}, {0, 0, 0}},
      {{10, 20, 30}, {10, 20, 30}},
      {{-10, 0, 0}, {350, 0, 0}},
      {{0, -90, 0}, {0, 270, 0}},
      {{0, 0, -45}, {0, 0, 315}},
      {{0, 360, 0}, {0, 0, 0}},
      {{0, 720.5f, 0}, {0, 0.5f, 0}},
      {{-30, -170, -5}, {330, 190, 355}},
      {{80, 200, 300}, {80, 200, 300}},
      {{300, 10, 359}, {300, 10, 359}},
      {{45, 180, 0}, {45, 180, 0}},
      // Pitch past the vertical is the same as a smaller pitch facing the other way, upside down.
      {{100, 0, 0}, {80, 180, 180}},
      {{-100, 30, 0}, {280, 210, 180}},
  };
  for (const EulerReadBack& c : cases) {
    Vec3 read = Quat::Euler(c.given).EulerAngles();
    for (float angle : {read.x, read.y, read.z}) {
      EXPECT_GE(angle, 0.0f);
      // The upper end is excluded: a tiny negative angle plus 360 rounds to exactly 360 in float,
      // and that must not be returned.
      EXPECT_LT(angle, 360.0f);
    }
    EXPECT_TRUE(SameAngle(read.x, c.expected.x)) << "pitch of " << testing::PrintToString(c.given);
    EXPECT_TRUE(SameAngle(read.y, c.expected.y)) << "yaw of " << testing::PrintToString(c.given);
    EXPECT_TRUE(SameAngle(read.z, c.expected.z)) << "roll of " << testing::PrintToString(c.given);
  }
}

// With the pitch at 90 only the difference of yaw and roll matters, so 20 and 30 read as yaw -10,
// which is 350, and roll 0. At -90 it is the sum, so the same pair reads as yaw 50.
TEST(QuatEuler, GimbalLockReadsTheWholeTurnAsYaw) {
  // Nose straight down or up: yaw and roll turn about the same world axis.
  const std::vector<EulerReadBack> cases = {
      {{90, 20, 30}, {90, 350, 0}},
      {{-90, 20, 30}, {270, 50, 0}},
      {{270, 0, 45}, {270, 45, 0}},
      {{90, 0, 0}, {90, 0, 0}},
  };
  for (const EulerReadBack& c : cases) {
    Vec3 read = Quat::Euler(c.given).EulerAngles();
    EXPECT_TRUE(SameAngle(read.x, c.expected.x)) << testing::PrintToString(c.given);
    EXPECT_TRUE(SameAngle(read.y, c.expected.y)) << testing::PrintToString(c.given);
    EXPECT_TRUE(SameAngle(read.z, c.expected.z)) << testing::PrintToString(c.given);
    // Moving the roll into the yaw must not alter the rotation itself, so the angles are turned
    // back into a quaternion and compared as a whole.
    EXPECT_TRUE(SameRotation(Quat::Euler(read), Quat::Euler(c.given)));
  }
}

// Any rotation, including ones a hair off the vertical, survives a trip through Euler angles.
TEST(QuatEuler, EulerOfEulerAnglesIsTheSameRotation) {
  Random random(7);
  // Hand-picked angles just beside a pitch of ±90, where reading angles back is most sensitive to
  // rounding, and just beside the wrap at 0 and 360.
  std::vector<Vec3> angles = {{89.9f, 10, 20},       {89.99f, 200, 45},     {90.01f, 15, 300},
                              {-89.97f, 70, 80},     {269.999f, 0, 1},      {0.001f, 359.999f, 0},
                              {89.9999f, -557, 537}, {90.00001f, 123, -45}, {-89.99999f, 10, 170}};
  // Two full turns either way on each axis, so wrapping and folding over the vertical are
  // exercised in combination.
  for (int i = 0; i < 500; ++i) {
    angles.push_back({random.Range(-720.0f, 720.0f), random.Range(-720.0f, 720.0f),
                      random.Range(-720.0f, 720.0f)});
  }
  for (Vec3 given : angles) {
    Quat q = Quat::Euler(given);
    Vec3 read = q.EulerAngles();
    EXPECT_TRUE(SameRotation(Quat::Euler(read), q, 2e-5f)) << testing::PrintToString(given);
    // Pitch is reported within 90 degrees of level, written as 0 to 90 or 270 to 360. A given
    // pitch of 90.01 therefore comes back as about 89.99 with yaw and roll turned half way round.
    EXPECT_TRUE(read.x <= 90.0f || read.x >= 270.0f) << testing::PrintToString(given);
  }
}

TEST(QuatAngleAxis, TurnsAboutAnyAxisByTheLeftHandedRule) {
  EXPECT_TRUE(SameRotation(Quat::AngleAxis(90, Vec3::Up()), Quat::Euler(0, 90, 0)));
  // Axis length must not matter.
  EXPECT_TRUE(SameRotation(Quat::AngleAxis(30, {0, 5, 0}), Quat::Euler(0, 30, 0)));
  // A third of a turn about the main diagonal cycles the axes.
  Quat cycle = Quat::AngleAxis(120, {1, 1, 1});
  // The turn sends right to up, up to forward and forward back to right. In the opposite direction
  // right would go to forward, so these two checks also fix the handedness.
  EXPECT_TRUE(Near(cycle * Vec3::Right(), Vec3::Up()));
  EXPECT_TRUE(Near(cycle * Vec3::Up(), Vec3::Forward()));
  // A zero axis names no direction to turn about, and the result is no turn at all, not NaN.
  EXPECT_TRUE(SameRotation(Quat::AngleAxis(45, Vec3::Zero()), Quat::Identity()));

  float degrees = 0;
  Vec3 axis;
  // The angle is read back as positive, with the sign moved to the axis: -70 about +Z is reported
  // as 70 about -Z. The axis also comes back with unit length although one of length 2 went in.
  Quat::AngleAxis(-70, {0, 0, 2}).ToAngleAxis(degrees, axis);
  EXPECT_NEAR(degrees, 70.0f, 1e-3f);
  EXPECT_TRUE(Near(axis, Vec3::Back()));
}

TEST(QuatLookRotation, PointsForwardAlongTheGivenDirection) {
  const std::vector<Vec3> directions = {
      Vec3::Forward(), Vec3::Back(),    Vec3::Right(),  Vec3::Left(),    Vec3::Up(),
      Vec3::Down(),    {1, 1, 1},       {-3, 0.5f, 2},  {0, -1, 0.001f}, {0.2f, -5, -0.1f},
      {100, 0, 1},     {-1, 0, -1e-4f}, {0.001f, 1, 0}, {0, 0, 1e-3f}};
  for (Vec3 direction : directions) {
    Quat q = Quat::LookRotation(direction);
    // The dot product of a quaternion with itself is its squared length, so this requires a unit
    // result for short and long directions alike.
    EXPECT_NEAR(std::sqrt(Quat::Dot(q, q)), 1.0f, 1e-5f);
    EXPECT_TRUE(Near(q * Vec3::Forward(), direction.Normalized(), 1e-5f))
        << testing::PrintToString(direction);
    // The rotated up must not point below the horizon and must stay at right angles to the view
    // direction; the small negative allowance is for rounding when looking straight up or down.
    Vec3 up = q * Vec3::Up();
    EXPECT_GE(up.y, -1e-6f) << "upside down looking along " << testing::PrintToString(direction);
    EXPECT_NEAR(Vec3::Dot(up, direction.Normalized()), 0.0f, 1e-5f);
    // 0.999 is the sine of about 87.4 degrees, so directions within roughly 2.6 degrees of the
    // vertical skip the check on right.
    if (std::fabs(direction.Normalized().y) < 0.999f) {
      // Not looking straight up or down: no roll, so right stays level.
      EXPECT_NEAR((q * Vec3::Right()).y, 0.0f, 1e-5f) << testing::PrintToString(direction);
    }
  }
}

TEST(QuatLookRotation, HonoursUpAndDegenerateInput) {
  // Up along world right: the camera lies on its side.
  Quat sideways = Quat::LookRotation(Vec3::Forward(), Vec3::Right());
  EXPECT_TRUE(Near(sideways * Vec3::Up(), Vec3::Right()));
  // A positive roll of 90 takes up to left, so leaning towards right needs -90.
  EXPECT_TRUE(SameRotation(sideways, Quat::Euler(0, 0, -90)));

  // Looking straight up or down keeps right as world right.
  EXPECT_TRUE(SameRotation(Quat::LookRotation(Vec3::Up()), Quat::Euler(-90, 0, 0)));
  EXPECT_TRUE(SameRotation(Quat::LookRotation(Vec3::Down()), Quat::Euler(90, 0, 0)));

  // Without a forward direction, or without an up direction, no orientation can be built, and both
  // cases fall back to the identity.
  EXPECT_TRUE(SameRotation(Quat::LookRotation(Vec3::Zero()), Quat::Identity()));
  EXPECT_TRUE(SameRotation(Quat::LookRotation(Vec3::Forward(), Vec3::Zero()), Quat::Identity()));
}

// Lengths must not matter, as the pair (2, 0, 0) and (0, 0, 3) shows. Opposite directions are the
// hard case: their cross product is zero and gives no axis, yet some half turn has to be returned.
TEST(QuatFromToRotation, TurnsOneDirectionOntoAnother) {
  const std::vector<std::pair<Vec3, Vec3>> pairs = {
      {Vec3::Forward(), Vec3::Right()}, {Vec3::Up(), {1, 2, 3}},       {{2, 0, 0}, {0, 0, 3}},
      {Vec3::Forward(), Vec3::Back()},  {Vec3::Right(), Vec3::Left()}, {{1, 1, 0}, {-1, -1, 0}},
      {Vec3::Up(), Vec3::Up()}};
  for (auto [from, to] : pairs) {
    Quat q = Quat::FromToRotation(from, to);
    EXPECT_TRUE(Near(q * from.Normalized(), to.Normalized()))
        << testing::PrintToString(from) << " to " << testing::PrintToString(to);
  }
  // The shortest turn leaves the axis at right angles to both directions alone.
  EXPECT_TRUE(Near(Quat::FromToRotation(Vec3::Forward(), Vec3::Right()) * Vec3::Up(), Vec3::Up()));
}

TEST(QuatSlerp, MovesAtEvenSpeedTheShortWayRound) {
  Quat a = Quat::Euler(10, 20, 30);
  Quat b = Quat::Euler(-40, 120, 5);
  // The full angle is the yardstick for the loop: at t the result must lie t * total from a and
  // the remainder from b. Both together keep it on the shortest arc, not merely at the right
  // distance from one end.
  float total = Quat::Angle(a, b);
  for (float t : {0.0f, 0.1f, 0.25f, 0.5f, 0.8f, 1.0f}) {
    Quat between = Quat::Slerp(a, b, t);
    EXPECT_NEAR(Quat::Angle(a, between), t * total, 1e-2f) << "t = " << t;
    EXPECT_NEAR(Quat::Angle(between, b), (1 - t) * total, 1e-2f) << "t = " << t;
  }
  EXPECT_TRUE(SameRotation(Quat::Slerp(Quat::Identity(), Quat::Euler(0, 90, 0), 0.5f),
                           Quat::Euler(0, 45, 0)));
  // 10 and 350 are 20 degrees apart through 0, not 340 through 180.
  EXPECT_TRUE(SameRotation(Quat::Slerp(Quat::Euler(0, 10, 0), Quat::Euler(0, 350, 0), 0.5f),
                           Quat::Identity()));
  // q and -q are the same rotation; the midpoint must not swing round the long way.
  Quat negated{-b.x, -b.y, -b.z, -b.w};
  EXPECT_TRUE(SameRotation(Quat::Slerp(a, negated, 0.5f), Quat::Slerp(a, b, 0.5f)));
}

TEST(QuatSlerp, ClampsUnlessUnclamped) {
  Quat a = Quat::Identity();
  Quat b = Quat::Euler(0, 90, 0);
  EXPECT_TRUE(SameRotation(Quat::Slerp(a, b, 2.0f), b));
  EXPECT_TRUE(SameRotation(Quat::Slerp(a, b, -1.0f), a));
  // Twice the way from 0 to 90 is 180, and minus half the way is -45, so the unclamped form
  // carries on past both ends at the same speed.
  EXPECT_TRUE(SameRotation(Quat::SlerpUnclamped(a, b, 2.0f), Quat::Euler(0, 180, 0)));
  EXPECT_TRUE(SameRotation(Quat::SlerpUnclamped(a, b, -0.5f), Quat::Euler(0, -45, 0)));
  // Nearly equal rotations: no division by a vanishing sine.
  Quat close = Quat::Euler(0, 0.001f, 0);
  Quat mid = Quat::Slerp(a, close, 0.5f);
  EXPECT_FALSE(std::isnan(mid.w));
  EXPECT_TRUE(SameRotation(mid, Quat::Euler(0, 0.0005f, 0), 1e-6f));
}

// Yaw 10 and yaw 350 have half angles of 5 and 175 degrees, so the dot product of those
// quaternions is cos 170°, about -0.98. Averaging them as they stand would give a half turn; one
// must be negated first to arrive at the identity.
TEST(QuatLerp, StaysUnitAndTakesTheShortWay) {
  Quat a = Quat::Euler(0, 10, 0);
  Quat b = Quat::Euler(0, 350, 0);
  Quat mid = Quat::Lerp(a, b, 0.5f);
  // A straight blend of two different unit quaternions is shorter than 1, so the result has to be
  // normalized again.
  EXPECT_NEAR(Quat::Dot(mid, mid), 1.0f, 1e-5f);
  EXPECT_TRUE(SameRotation(mid, Quat::Identity()));
  EXPECT_TRUE(SameRotation(Quat::Lerp(a, b, 5.0f), b));
}

TEST(QuatAngle, MeasuresDegreesBetweenRotations) {
  struct Case {
    Quat a;
    Quat b;
    float degrees;
  };
  const Quat q = Quat::Euler(30, 40, 50);
  // The answer stays within 0 to 180: a yaw of 270 is only 90 away the other way round, and q and
  // -q are 0 apart.
  const std::vector<Case> cases = {
      {Quat::Identity(), Quat::Euler(0, 90, 0), 90},
      {Quat::Identity(), Quat::Euler(0, 270, 0), 90},
      {Quat::Identity(), Quat::Euler(0, 180, 0), 180},
      {Quat::Euler(0, 0, 10), Quat::Euler(0, 0, -20), 30},
      {q, q * Quat::AngleAxis(25, {1, 2, 3}), 25},
      {q, Quat{-q.x, -q.y, -q.z, -q.w}, 0},
      // acos of a dot product this close to 1 would read 0 in float.
      {Quat::Identity(), Quat::Euler(0, 0.01f, 0), 0.01f},
  };
  for (const Case& c : cases) {
    // The tolerance grows with the angle, to 0.036 at 180 degrees, but stays at 2e-4 for angles up
    // to 1, tight enough that reading 0 for the 0.01 case fails.
    EXPECT_NEAR(Quat::Angle(c.a, c.b), c.degrees, 2e-4f * std::fmax(1.0f, c.degrees))
        << testing::PrintToString(c.a) << " to " << testing::PrintToString(c.b);
  }
}

TEST(QuatRotateTowards, StepsByAtMostMaxDegreesAndLandsExactly) {
  Quat from = Quat::Euler(0, 0, 0);
  Quat to = Quat::Euler(0, 100, 0);
  EXPECT_TRUE(SameRotation(Quat::RotateTowards(from, to, 30), Quat::Euler(0, 30, 0)));
  // With 150 degrees allowed and only 100 to go, the target itself must come back. The components
  // are compared exactly because SameRotation would also accept a near miss.
  Quat landed = Quat::RotateTowards(from, to, 150);
  EXPECT_EQ(landed.x, to.x);
  EXPECT_EQ(landed.y, to.y);
  EXPECT_EQ(landed.z, to.z);
  EXPECT_EQ(landed.w, to.w);
  EXPECT_TRUE(SameRotation(Quat::RotateTowards(from, to, 0), from));
  // Turning away stops at the opposite rotation rather than wrapping back round.
  EXPECT_TRUE(SameRotation(Quat::RotateTowards(from, to, -30), Quat::Euler(0, -30, 0)));
  // The rotation opposite yaw 100 is 100 - 180 = -80, and a larger negative step halts there.
  EXPECT_TRUE(SameRotation(Quat::RotateTowards(from, to, -500), Quat::Euler(0, -80, 0)));
}

TEST(QuatInverse, UndoesTheRotation) {
  Quat q = Quat::Euler(33, -71, 12);
  EXPECT_TRUE(SameRotation(q * q.Inverse(), Quat::Identity()));
  EXPECT_TRUE(Near(q.Inverse() * (q * Vec3{1, 2, 3}), Vec3{1, 2, 3}));
  // A quaternion that drifted off unit length still inverts to the reverse rotation.
  Quat drifted{q.x * 2, q.y * 2, q.z * 2, q.w * 2};
  // The inverse of a quaternion that is not of unit length need not have unit length either, hence
  // the normalization before comparing.
  EXPECT_TRUE(SameRotation(drifted.Inverse().Normalized(), q.Inverse()));
  // Zero length cannot be divided out, so normalizing gives the identity.
  EXPECT_TRUE(SameRotation(Quat{0, 0, 0, 0}.Normalized(), Quat::Identity()));
}

TEST(QuatEquality, IsApproximateAndIgnoresSign) {
  Quat q = Quat::Euler(10, 20, 30);
  // The extra parentheses are needed: the preprocessor would otherwise split the braces at their
  // commas into more macro arguments.
  EXPECT_EQ(q, (Quat{-q.x, -q.y, -q.z, -q.w}));
  EXPECT_EQ(q, Quat::Euler(10, 20, 30.01f));
  EXPECT_NE(q, Quat::Euler(10, 20, 31));
  // These two quaternions have a dot product of 0, as far from equal as two rotations can be.
  EXPECT_NE(Quat::Identity(), Quat::Euler(0, 180, 0));
}

}  // namespace
}  // namespace engine
