#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "packages/town/TownLayout.h"

namespace town {
namespace {

using engine::Vec3;

// The town of the Driving School: 5 × 5 blocks of 50 m, 10 m streets, pitch 60 m, so the
// junctions stand at x, z = -150, -90, ..., 150 and the lanes 2.5 m either side of the centre.
TownLayout School() {
  return TownLayout(5, 5, 50.0f, 10.0f, 3.0f);
}

std::string Describe(Vec3 v) {
  return "(" + std::to_string(v.x) + ", " + std::to_string(v.z) + ")";
}

TEST(TownLayoutTest, JunctionsAndBlocksStandOnTheGridAroundTheCentre) {
  const TownLayout town = School();
  EXPECT_EQ(town.JunctionCount(), 36);
  EXPECT_EQ(town.BlockCount(), 25);
  EXPECT_FLOAT_EQ(town.HalfExtentX(), 155.0f);
  struct Case {
    JunctionId junction;
    Vec3 centre;
    int index;
  };
  for (const Case& c : {Case{{0, 0}, {-150, 0, -150}, 0}, Case{{5, 0}, {150, 0, -150}, 5},
                        Case{{2, 3}, {-30, 0, 30}, 20}, Case{{5, 5}, {150, 0, 150}, 35}}) {
    EXPECT_EQ(town.JunctionCentre(c.junction), c.centre) << c.index;
    EXPECT_EQ(town.JunctionIndex(c.junction), c.index);
    EXPECT_EQ(town.JunctionAtIndex(c.index), c.junction);
  }
  EXPECT_EQ(town.BlockCentre(0, 0), (Vec3{-120, 0, -120}));
  EXPECT_EQ(town.BlockCentre(2, 2), (Vec3{0, 0, 0}));
  EXPECT_EQ(town.BlockAtIndex(16), (JunctionId{1, 3}));

  try {
    town.JunctionCentre({6, 0});
    FAIL() << "a junction outside the grid was accepted";
  } catch (const std::out_of_range& error) {
    EXPECT_STREQ(error.what(), "No junction (6, 0) in a town of 6 by 6 junctions");
  }
  EXPECT_THROW(town.BlockCentre(5, 0), std::out_of_range);
  EXPECT_THROW(town.JunctionAtIndex(36), std::out_of_range);
}

TEST(TownLayoutTest, APlanThatMakesNoTownIsRefusedWithItsReason) {
  struct Case {
    int blocksX, blocksZ;
    float block, road, pavement;
    const char* reason;
  };
  const Case cases[] = {
      {0, 5, 50, 10, 3, "at least one block each way, got 0 by 5"},
      {5, 5, 0, 10, 3, "blockSize must be positive"},
      {5, 5, 50, -1, 3, "roadWidth must be positive"},
      {5, 5, 50, 10, 25, "pavementWidth must be at least 0 and leave room"},
      {5, 5, 50, 10, NAN, "pavementWidth"},
  };
  for (const Case& c : cases) {
    try {
      TownLayout(c.blocksX, c.blocksZ, c.block, c.road, c.pavement);
      ADD_FAILURE() << "accepted: " << c.reason;
    } catch (const std::invalid_argument& error) {
      EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
    }
  }
}

TEST(TownLayoutTest, APointOnAStreetIsOnTheLaneOfItsSideOfTheRoad) {
  const TownLayout town = School();
  struct Case {
    Vec3 point;
    std::optional<Heading> heading;  // nothing: not on a street's roadway
    JunctionId from;
    float offset;
  };
  const Case cases[] = {
      // The street x = 30 between z = -90 and -30: its east half runs north.
      {{32.5f, 0, -60}, Heading::North, {3, 1}, 0.0f},
      {{33.5f, 0, -60}, Heading::North, {3, 1}, 1.0f},
      {{26.0f, 0, -60}, Heading::South, {3, 2}, 1.5f},
      // The street z = -30: its south half runs east, its north half west.
      {{-120, 0, -32.5f}, Heading::East, {0, 2}, 0.0f},
      {{-120, 0, -28.0f}, Heading::West, {1, 2}, -0.5f},
      // The streets round the town keep right too.
      {{152.0f, 0, 0}, Heading::North, {5, 2}, -0.5f},
      // Not on a lane: a junction's square, a pavement, a block, outside the town.
      {{30, 0, -30}, std::nullopt, {}, 0},
      {{36.5f, 0, -60}, std::nullopt, {}, 0},
      {{0, 0, 0}, std::nullopt, {}, 0},
      {{170, 0, 0}, std::nullopt, {}, 0},
  };
  for (const Case& c : cases) {
    const std::optional<LanePosition> lane = town.LaneAt(c.point);
    ASSERT_EQ(lane.has_value(), c.heading.has_value()) << Describe(c.point);
    if (!lane) continue;
    EXPECT_EQ(lane->heading, *c.heading) << Describe(c.point);
    EXPECT_EQ(lane->from, c.from) << Describe(c.point);
    EXPECT_EQ(lane->to, TownLayout::Neighbour(c.from, *c.heading)) << Describe(c.point);
    EXPECT_NEAR(lane->offset, c.offset, 1e-4f) << Describe(c.point);
    EXPECT_NEAR(Vec3::Distance(lane->point + RightOf(lane->heading) * lane->offset, c.point), 0.0f,
                1e-4f)
        << "the lane's point and offset lead back to " << Describe(c.point);
  }
  EXPECT_TRUE(town.JunctionAt({31, 0, -28}).has_value());
  EXPECT_EQ(*town.JunctionAt({31, 0, -28}), (JunctionId{3, 2}));
}

// A route is good when every stretch between its waypoints stays on tarmac and, wherever it
// runs along a street, keeps to the lane of its own direction.
void ExpectDrivable(const TownLayout& town, const std::vector<Vec3>& route,
                    const std::string& what) {
  ASSERT_GE(route.size(), 2u) << what;
  for (size_t k = 0; k + 1 < route.size(); ++k) {
    const Vec3 a = route[k];
    const Vec3 b = route[k + 1];
    const float length = Vec3::Distance(a, b);
    const Vec3 direction = length > 0.0f ? (b - a) / length : Vec3::Forward();
    for (float s = 0.0f; s <= length; s += 0.5f) {
      const Vec3 at = a + direction * s;
      ASSERT_TRUE(town.OnRoad(at))
          << what << ": leg " << k << " leaves the road at " << Describe(at);
      if (auto lane = town.LaneAt(at)) {
        EXPECT_GT(Vec3::Dot(HeadingVector(lane->heading), direction), 0.7f)
            << what << ": leg " << k << " drives against the traffic at " << Describe(at);
      }
    }
  }
}

float LengthOf(const std::vector<Vec3>& route) {
  float length = 0.0f;
  for (size_t k = 0; k + 1 < route.size(); ++k) length += Vec3::Distance(route[k], route[k + 1]);
  return length;
}

TEST(TownLayoutTest, RoutesKeepToTheRightHandLaneAndTakeTheShortWay) {
  const TownLayout town = School();
  struct Case {
    const char* what;
    Vec3 from;
    Vec3 to;
    float shortest;  // metres, about
  };
  const Case cases[] = {
      {"on up the same lane", {32.5f, 0, -80}, {32.5f, 0, -40}, 40},
      {"straight over two junctions", {32.5f, 0, -80}, {32.5f, 0, 40}, 120},
      {"right at the next junction", {32.5f, 0, -60}, {60, 0, -32.5f}, 58},
      {"left at the next junction", {32.5f, 0, -60}, {0, 0, -27.5f}, 66},
      {"across town, from the wrong side of the road", {27.0f, 0, -120}, {-120, 0, 92.5f}, 420},
      {"from a pavement to beside a block", {37.5f, 0, -60}, {0, 0, -24}, 60},
  };
  for (const Case& c : cases) {
    const std::vector<Vec3> route = town.Route(c.from, c.to);
    ExpectDrivable(town, route, c.what);
    EXPECT_EQ(route.front(), town.NearestLane(c.from).point) << c.what;
    EXPECT_EQ(route.back(), town.NearestLane(c.to).point) << c.what;
    EXPECT_NEAR(LengthOf(route), c.shortest, c.shortest * 0.25f + 10.0f) << c.what;
  }
}

TEST(TownLayoutTest, AGoalBehindIsReachedRoundABlockWithoutTurningBack) {
  const TownLayout town = School();
  // Heading north at z = -50 on the street x = 30, to a spot 20 m behind on the same lane.
  const std::vector<Vec3> route = town.Route({32.5f, 0, -50}, {32.5f, 0, -70});
  ExpectDrivable(town, route, "round the block");
  // Four junctions crossed (each an entry and an exit), round a block of pitch 60 m.
  EXPECT_EQ(route.size(), 2u + 4u * 2u);
  EXPECT_GT(LengthOf(route), 180.0f);
  EXPECT_LT(LengthOf(route), 260.0f);
}

}  // namespace
}  // namespace town
