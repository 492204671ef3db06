#include <gtest/gtest.h>

#include "app/autopilot/PathTracker.h"

namespace app {
namespace {

using engine::Vec3;

void ExpectNear(Vec3 actual, Vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

// North 20 m, then east 20 m: a right turn at a junction.
PathTracker RightTurn() {
  return PathTracker({{0, 0, 0}, {0, 0, 20}, {20, 0, 20}});
}

TEST(PathTracker, LooksAheadRoundTheCorner) {
  PathTracker path = RightTurn();
  path.Advance({0.3f, 0.6f, 15.0f});
  EXPECT_NEAR(path.Travelled(), 15.0f, 1e-3f);
  ExpectNear(path.PointAhead(3.0f), {0, 0, 18});
  ExpectNear(path.PointAhead(8.0f), {3, 0, 20});
  // Beyond its end the path points at its end.
  ExpectNear(path.PointAhead(100.0f), {20, 0, 20});
}

TEST(PathTracker, FindsTheTurnAheadAndHowFarItIs) {
  PathTracker path = RightTurn();
  path.Advance({0, 0, 5});
  const auto turn = path.SharpestTurnWithin(30.0f);
  EXPECT_NEAR(turn.degrees, 90.0f, 0.5f);
  EXPECT_NEAR(turn.distance, 15.0f, 1e-3f);
  // A turn beyond the look is not seen.
  EXPECT_FLOAT_EQ(path.SharpestTurnWithin(10.0f).degrees, 0.0f);
}

// A route round a block comes back past its own start: a car on the last leg must not be
// pulled back onto the first just because it passes near it.
TEST(PathTracker, NeverJumpsBackToAnEarlierPartThatPassesNear) {
  PathTracker path({{0, 0, 0}, {0, 0, 30}, {6, 0, 30}, {6, 0, 0}, {6, 0, -30}});
  for (float z = 0.0f; z <= 30.0f; z += 2.0f) path.Advance({0, 0, z});
  for (float x = 0.0f; x <= 6.0f; x += 1.0f) path.Advance({x, 0, 30});
  for (float z = 30.0f; z >= 2.0f; z -= 2.0f) path.Advance({5.0f, 0, z});
  // Halfway between the first leg and the last, the tracker keeps to the one it is on.
  path.Advance({3.0f, 0, 2.0f});
  EXPECT_GT(path.Travelled(), 60.0f);
  ExpectNear(path.PointAhead(2.0f), {6, 0, 0});
}

TEST(PathTracker, DropsRepeatedPointsAndHeights) {
  PathTracker path({{0, 3, 0}, {0, 3, 0}, {0, 1, 10}});
  ASSERT_EQ(path.points().size(), 2u);
  EXPECT_FLOAT_EQ(path.Length(), 10.0f);
  EXPECT_FLOAT_EQ(path.points()[0].y, 0.0f);
  EXPECT_TRUE(PathTracker({{1, 0, 1}}).empty());
}

}  // namespace
}  // namespace app
