/*
 * Covers the arithmetic of the two vector types, mainly the three-component one, with small inputs
 * whose results can be worked out by hand. Zero vectors, out-of-range blend factors and nearly
 * parallel directions get checks of their own. Vector equality is itself approximate, so where an
 * exact value matters the components are compared one at a time.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "tests/math/MathTestUtil.h"

namespace engine {
namespace {

using mathtest::Near;

TEST(Vec3Cross, FollowsLeftHandedAxes) {
  EXPECT_EQ(Vec3::Cross(Vec3::Right(), Vec3::Up()), Vec3::Forward());
  EXPECT_EQ(Vec3::Cross(Vec3::Up(), Vec3::Forward()), Vec3::Right());
  EXPECT_EQ(Vec3::Cross(Vec3::Forward(), Vec3::Right()), Vec3::Up());
  EXPECT_EQ(Vec3::Cross(Vec3::Up(), Vec3::Right()), Vec3::Back());
  Vec3 a{1, -2, 3};
  Vec3 b{-4, 0.5f, 2};
  Vec3 c = Vec3::Cross(a, b);
  EXPECT_NEAR(Vec3::Dot(c, a), 0.0f, 1e-5f);
  EXPECT_NEAR(Vec3::Dot(c, b), 0.0f, 1e-5f);
  // Swapping the operands flips the sign, so the order of arguments decides which side of the
  // plane the result is on.
  EXPECT_EQ(Vec3::Cross(b, a), -c);
}

TEST(Vec3Normalized, GivesUnitLengthAndLeavesZeroAlone) {
  // Lengths run from about 0.002 to 1.4 million, so a cutoff for treating a vector as zero must
  // not catch the short one.
  for (Vec3 v : {Vec3{3, 4, 0}, Vec3{-1e-3f, 2e-3f, 0}, Vec3{1e6f, -1e6f, 3e5f}}) {
    EXPECT_NEAR(v.Normalized().Magnitude(), 1.0f, 1e-6f) << testing::PrintToString(v);
    EXPECT_NEAR(Vec3::Angle(v, v.Normalized()), 0.0f, 1e-2f);
  }
  EXPECT_TRUE(Near(Vec3{3, 4, 0}.Normalized(), {0.6f, 0.8f, 0}));
  Vec3 zero = Vec3::Zero().Normalized();
  // Compared by component, since the tolerant == would also accept a tiny leftover.
  EXPECT_EQ(zero.x, 0.0f);
  EXPECT_EQ(zero.y, 0.0f);
  EXPECT_EQ(zero.z, 0.0f);
  EXPECT_EQ(Vec2::Zero().Normalized(), Vec2::Zero());
  EXPECT_NEAR((Vec2{-5, 12}).Normalized().Magnitude(), 1.0f, 1e-6f);
}

// The last case is a rise of 1.745329e-4 over 1, which is 0.01 degrees. An acos of the float dot
// product would lose it, as the cosine rounds to 1. A zero vector has no direction and counts as
// angle 0.
TEST(Vec3Angle, IsUnsignedDegreesAndPreciseWhenNearlyParallel) {
  struct Case {
    Vec3 a;
    Vec3 b;
    float degrees;
  };
  const std::vector<Case> cases = {
      {Vec3::Right(), Vec3::Up(), 90},
      {Vec3::Up(), Vec3::Right(), 90},
      {Vec3::Forward(), Vec3::Back(), 180},
      {{1, 1, 0}, {5, 0, 0}, 45},
      {{2, 2, 2}, {1, 1, 1}, 0},
      {Vec3::Zero(), Vec3::Up(), 0},
      {Vec3::Forward(), {0, 1.745329e-4f, 1}, 0.01f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(Vec3::Angle(c.a, c.b), c.degrees, 1e-4f * std::fmax(1.0f, c.degrees))
        << testing::PrintToString(c.a) << " and " << testing::PrintToString(c.b);
  }
}

TEST(Vec3MoveTowards, StepsByMaxDeltaWithoutOvershooting) {
  Vec3 from{1, 1, 1};
  Vec3 to{1, 1, 11};
  EXPECT_TRUE(Near(Vec3::MoveTowards(from, to, 3), {1, 1, 4}));
  EXPECT_TRUE(Near(Vec3::MoveTowards(from, to, 10), to));
  EXPECT_TRUE(Near(Vec3::MoveTowards(from, to, 50), to));
  // Start and target coincide here, so the distance is 0 and must not be divided by.
  EXPECT_TRUE(Near(Vec3::MoveTowards(to, to, 1), to));
  // The offset (3, 4, 0) has length 5, so a step of 2.5 covers half of it.
  EXPECT_TRUE(Near(Vec3::MoveTowards(from, {4, 5, 1}, 2.5f), {2.5f, 3, 1}));
}

TEST(Vec3ProjectOnPlane, RemovesTheNormalComponent) {
  Vec3 v{3, -2, 5};
  for (Vec3 normal : {Vec3::Up(), Vec3{0, 7, 0}, Vec3{1, 1, 0}, Vec3{-2, 3, 0.5f}}) {
    Vec3 onPlane = Vec3::ProjectOnPlane(v, normal);
    EXPECT_NEAR(Vec3::Dot(onPlane, normal), 0.0f, 1e-4f) << testing::PrintToString(normal);
    // What was removed is along the normal.
    EXPECT_NEAR(Vec3::Cross(v - onPlane, normal).Magnitude(), 0.0f, 1e-4f);
  }
  // The normal need not have unit length: v · n is -14 and n · n is 49, so the part removed is
  // -14/49 * 7 = -2 along y.
  EXPECT_TRUE(Near(Vec3::ProjectOnPlane(v, {0, 7, 0}), {3, 0, 5}));
  // A zero normal defines no plane, and the vector comes back as it was.
  EXPECT_TRUE(Near(Vec3::ProjectOnPlane(v, Vec3::Zero()), v));
}

TEST(Vec3Lerp, ClampsUnlessUnclamped) {
  Vec3 a{0, 10, -2};
  Vec3 b{4, 20, 2};
  EXPECT_TRUE(Near(Vec3::Lerp(a, b, 0.25f), {1, 12.5f, -1}));
  EXPECT_TRUE(Near(Vec3::Lerp(a, b, 3), b));
  EXPECT_TRUE(Near(Vec3::Lerp(a, b, -3), a));
  // a + 2 * (b - a) is (0, 10, -2) + 2 * (4, 10, 4) = (8, 30, 6), beyond b.
  EXPECT_TRUE(Near(Vec3::LerpUnclamped(a, b, 2), {8, 30, 6}));
  EXPECT_TRUE(Near(Vec3::LerpUnclamped(a, b, -1), {-4, 0, -6}));
  EXPECT_EQ(Vec2::Lerp({0, 0}, {2, 4}, 0.5f), (Vec2{1, 2}));
  EXPECT_EQ(Vec2::Lerp({0, 0}, {2, 4}, 9), (Vec2{2, 4}));
}

TEST(Vec3Operators, DoComponentArithmetic) {
  Vec3 v{1, 2, 3};
  EXPECT_EQ(v + Vec3::One(), (Vec3{2, 3, 4}));
  EXPECT_EQ(v - Vec3::One(), (Vec3{0, 1, 2}));
  EXPECT_EQ(-v, (Vec3{-1, -2, -3}));
  EXPECT_EQ(v * 2, (Vec3{2, 4, 6}));
  EXPECT_EQ(2 * v, (Vec3{2, 4, 6}));
  EXPECT_EQ(v / 2, (Vec3{0.5f, 1, 1.5f}));
  EXPECT_EQ(Vec3::Scale(v, {2, -1, 0}), (Vec3{2, -2, 0}));
  // In steps: (2, 2, 3), then (2, 0, 3), then (6, 0, 9).
  Vec3 w = v;
  w += {1, 0, 0};
  w -= {0, 2, 0};
  w *= 3;
  EXPECT_EQ(w, (Vec3{6, 0, 9}));
  EXPECT_FLOAT_EQ(v.SqrMagnitude(), 14.0f);
  EXPECT_FLOAT_EQ(Vec3::Distance({1, 1, 1}, {4, 5, 1}), 5.0f);
  EXPECT_FLOAT_EQ(Vec2::Distance({1, 1}, {4, 5}), 5.0f);
  EXPECT_FLOAT_EQ(Vec2::Dot({1, 2}, {3, -4}), -5.0f);
}

// The tolerance has to lie between the 1e-7 that is accepted and the 1e-4 that is refused, and a
// difference in a single component is enough to make vectors unequal.
TEST(Vec3Equality, ToleratesRoundingButNotRealDifferences) {
  Vec3 v{0.1f, 0.2f, 0.3f};
  Vec3 roundabout = (v * 3.0f) / 3.0f + Vec3{1e-7f, 0, 0};
  EXPECT_EQ(v, roundabout);
  EXPECT_NE(v, (v + Vec3{1e-4f, 0, 0}));
  EXPECT_NE(v, (v + Vec3{0, 0, -1e-4f}));
  EXPECT_EQ((Vec2{1, 2}), (Vec2{1, 2.000001f}));
  EXPECT_NE((Vec2{1, 2}), (Vec2{1, 2.001f}));
}

}  // namespace
}  // namespace engine
