/*
 * Pins down the scalar helpers at their edges: half turns, wrap-around, reversed or empty ranges,
 * and steps longer than the distance left.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/math/MathUtil.h"

namespace engine {
namespace {

TEST(DeltaAngle, IsTheShortestSignedTurn) {
  struct Case {
    float from;
    float to;
    float delta;
  };
  // Results lie above -180 and up to 180, so a half turn is +180 in either direction. From 90 to
  // 271 is 181 degrees, which is shorter as -179.
  const std::vector<Case> cases = {
      {0, 10, 10},    {10, 0, -10},   {350, 10, 20}, {10, 350, -20},     {0, 180, 180},
      {180, 0, 180},  {0, -180, 180}, {0, 540, 180}, {90, 271, -179},    {0, 190, -170},
      {-720, 30, 30}, {1000, 0, 80},  {45, 45, 0},   {0, 359.5f, -0.5f},
  };
  for (const Case& c : cases) {
    float delta = DeltaAngle(c.from, c.to);
    EXPECT_NEAR(delta, c.delta, 1e-4f) << c.from << " to " << c.to;
    EXPECT_GT(delta, -180.0f);
    EXPECT_LE(delta, 180.0f);
  }
}

TEST(Repeat, WrapsIntoZeroToLength) {
  struct Case {
    float t;
    float length;
    float wrapped;
  };
  // Adding 360 to -1e-9 rounds to exactly 360 in float, yet the result must stay below the length.
  // A zero or negative length gives 0.
  const std::vector<Case> cases = {
      {5, 3, 2},     {-1, 3, 2},       {3, 3, 0},       {0, 3, 0}, {-3, 3, 0},
      {725, 360, 5}, {-1e-9f, 360, 0}, {2.5f, 1, 0.5f}, {7, 0, 0}, {7, -2, 0},
  };
  for (const Case& c : cases) {
    float wrapped = Repeat(c.t, c.length);
    EXPECT_NEAR(wrapped, c.wrapped, 1e-5f) << c.t << " in " << c.length;
    EXPECT_GE(wrapped, 0.0f);
    if (c.length > 0) {
      EXPECT_LT(wrapped, c.length);
    }
  }
  // PingPong runs up to the length and back: 1.5 has turned round to 0.5, and 2.25 is on its way
  // up again.
  EXPECT_FLOAT_EQ(PingPong(1.5f, 1), 0.5f);
  EXPECT_FLOAT_EQ(PingPong(2.25f, 1), 0.25f);
}

TEST(ScalarLerp, ClampsUnlessUnclamped) {
  EXPECT_FLOAT_EQ(Lerp(10, 20, 0.3f), 13);
  EXPECT_FLOAT_EQ(Lerp(10, 20, 1.5f), 20);
  EXPECT_FLOAT_EQ(Lerp(10, 20, -1), 10);
  EXPECT_FLOAT_EQ(LerpUnclamped(10, 20, 1.5f), 25);
  EXPECT_FLOAT_EQ(InverseLerp(10, 20, 13), 0.3f);
  // A reversed range works too: (13 - 20) / (10 - 20) is 0.7.
  EXPECT_FLOAT_EQ(InverseLerp(20, 10, 13), 0.7f);
  EXPECT_FLOAT_EQ(InverseLerp(10, 20, 99), 1);
  // Equal ends would divide by zero, so the result is defined as 0.
  EXPECT_FLOAT_EQ(InverseLerp(5, 5, 5), 0);
  EXPECT_FLOAT_EQ(Clamp(5.0f, 0.0f, 1.0f), 1);
  EXPECT_EQ(Clamp(-5, 0, 3), 0);
  EXPECT_FLOAT_EQ(Clamp01(0.25f), 0.25f);
  EXPECT_FLOAT_EQ(SmoothStep(0, 10, 0.5f), 5);
  EXPECT_FLOAT_EQ(SmoothStep(0, 10, 2), 10);
}

TEST(ScalarMoveTowards, NeverOvershoots) {
  EXPECT_FLOAT_EQ(MoveTowards(0, 10, 3), 3);
  EXPECT_FLOAT_EQ(MoveTowards(0, -10, 3), -3);
  EXPECT_FLOAT_EQ(MoveTowards(9, 10, 3), 10);
  EXPECT_FLOAT_EQ(MoveTowards(10, 10, 3), 10);
  // The short way from 350 to 10 is +20, so a step of 5 leads to 355 and not down to 345.
  EXPECT_FLOAT_EQ(MoveTowardsAngle(350, 10, 5), 355);
  EXPECT_FLOAT_EQ(MoveTowardsAngle(350, 10, 50), 10);
  EXPECT_NEAR(DeltaAngle(0, LerpAngle(350, 10, 0.5f)), 0, 1e-4f);
  EXPECT_NEAR(LerpAngle(10, 350, 0.25f), 5, 1e-4f);
}

TEST(Approximately, ScalesWithTheValues) {
  EXPECT_TRUE(Approximately(0.1f + 0.2f, 0.3f));
  // A gap of 1 is accepted at a million, though 0.001 is too much at 1. Near zero a small fixed
  // tolerance takes over.
  EXPECT_TRUE(Approximately(1e6f, 1e6f + 1));
  EXPECT_FALSE(Approximately(1, 1.001f));
  EXPECT_TRUE(Approximately(0, 1e-6f));
  EXPECT_FALSE(Approximately(0, 1e-4f));
}

}  // namespace
}  // namespace engine
