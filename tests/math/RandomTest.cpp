/*
 * Checks the random generator for repeatability, bounds and even spread. The generators use fixed
 * seeds, so the statistical checks give the same result on each run until the algorithm changes.
 * Integer ranges leave out the upper bound while float ranges may reach it.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

#include "engine/math/Random.h"

namespace engine {
namespace {

TEST(Random, SameSeedReplaysTheSameSequence) {
  Random a(42);
  Random b(42);
  Random c(43);
  int differences = 0;
  for (int i = 0; i < 100; ++i) {
    uint32_t value = a.NextUInt();
    EXPECT_EQ(value, b.NextUInt());
    if (value != c.NextUInt()) ++differences;
  }
  // Two unrelated 32-bit sequences hardly ever agree in the same place, so nearly all of the 100
  // draws must differ.
  EXPECT_GT(differences, 95);
}

TEST(Random, IntRangeExcludesMaxAndCoversEveryValueEvenly) {
  Random random(1);
  constexpr int kDraws = 60000;
  std::vector<int> counts(6, 0);
  for (int i = 0; i < kDraws; ++i) {
    int value = random.Range(-2, 4);
    // Fatal on purpose, because the value is used as an index below: -2 to 3 maps to counts 0 to
    // 5.
    ASSERT_GE(value, -2);
    ASSERT_LT(value, 4);
    ++counts[value + 2];
  }
  // Chi-square with 5 degrees of freedom: 20.5 is a one in a thousand fluke.
  double chiSquare = 0;
  double expected = kDraws / 6.0;
  for (int count : counts) chiSquare += (count - expected) * (count - expected) / expected;
  EXPECT_LT(chiSquare, 20.5);
}

TEST(Random, IntRangeEdgeCases) {
  Random random(5);
  EXPECT_EQ(random.Range(7, 7), 7);
  // An empty or reversed integer range returns the first bound.
  EXPECT_EQ(random.Range(7, 3), 7);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(random.Range(-5, -4), -5);
  bool sawNegative = false;
  bool sawPositive = false;
  // The width of this range is 2^32 - 1, which does not fit in a signed int, so both signs must
  // still turn up.
  for (int i = 0; i < 1000; ++i) {
    int value = random.Range(INT_MIN, INT_MAX);
    EXPECT_LT(value, INT_MAX);
    sawNegative |= value < 0;
    sawPositive |= value > 0;
  }
  EXPECT_TRUE(sawNegative && sawPositive);
}

TEST(Random, FloatRangeIncludesBothEnds) {
  Random random(9);
  float low = 1, high = 0;
  double sum = 0;
  constexpr int kDraws = 100000;
  for (int i = 0; i < kDraws; ++i) {
    float value = random.Value();
    ASSERT_GE(value, 0.0f);
    ASSERT_LE(value, 1.0f);
    low = std::fmin(low, value);
    high = std::fmax(high, value);
    sum += value;
  }
  EXPECT_LT(low, 1e-3f);
  EXPECT_GT(high, 1 - 1e-3f);
  EXPECT_NEAR(sum / kDraws, 0.5, 0.01);

  for (int i = 0; i < 1000; ++i) {
    float value = random.Range(-3.0f, 2.5f);
    ASSERT_GE(value, -3.0f);
    ASSERT_LE(value, 2.5f);
    // Reversed float bounds cover the same interval, unlike reversed integer bounds.
    float reversed = random.Range(10.0f, 5.0f);
    ASSERT_GE(reversed, 5.0f);
    ASSERT_LE(reversed, 10.0f);
  }
  EXPECT_EQ(random.Range(4.0f, 4.0f), 4.0f);
}

TEST(Random, PointsLieOnTheSphereAndInTheCircle) {
  Random random(3);
  Vec3 sum;
  for (int i = 0; i < 2000; ++i) {
    Vec3 direction = random.OnUnitSphere();
    EXPECT_NEAR(direction.Magnitude(), 1.0f, 1e-5f);
    // The mean of 2000 independent unit vectors has a typical length of 1 / sqrt(2000), about
    // 0.022, well under the limit of 0.1 checked after the loop.
    sum += direction;
    EXPECT_LE(random.InsideUnitCircle().Magnitude(), 1.0f + 1e-6f);
  }
  // Evenly spread directions cancel out.
  EXPECT_LT((sum / 2000.0f).Magnitude(), 0.1f);
}

}  // namespace
}  // namespace engine
