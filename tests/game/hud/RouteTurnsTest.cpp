#include <gtest/gtest.h>

#include <vector>

#include "game/hud/RouteTurns.h"

namespace game {
namespace {

using engine::Vec3;

struct TurnCase {
  const char* name;
  std::vector<Vec3> route;
  bool junction;
  TurnKind kind;
  float distance;
};

// Routes as the town plans them: start, then each junction's entry and exit, then the end.
// North is +z, east is +x; traffic keeps right.
const TurnCase kCases[] = {
    {"north then right into east",
     {{2.5f, 0, 0}, {2.5f, 0, 25}, {5, 0, 32.5f}, {40, 0, 32.5f}},
     true,
     TurnKind::Right,
     25.0f},
    {"north then left into west",
     {{2.5f, 0, 0}, {2.5f, 0, 25}, {-5, 0, 27.5f}, {-40, 0, 27.5f}},
     true,
     TurnKind::Left,
     25.0f},
    {"north straight over",
     {{2.5f, 0, 0}, {2.5f, 0, 25}, {2.5f, 0, 35}, {2.5f, 0, 80}},
     true,
     TurnKind::Straight,
     25.0f},
    {"west then right into north",
     {{0, 0, 2.5f}, {-20, 0, 2.5f}, {-27.5f, 0, 10}, {-27.5f, 0, 50}},
     true,
     TurnKind::Right,
     20.0f},
    {"south then left into east",
     {{0, 0, 0}, {0, 0, -15}, {5, 0, -22.5f}, {30, 0, -22.5f}},
     true,
     TurnKind::Left,
     15.0f},
    // Only the first junction counts: the second turn comes later.
    {"straight first, turn later",
     {{2.5f, 0, 0}, {2.5f, 0, 25}, {2.5f, 0, 35}, {2.5f, 0, 85}, {5, 0, 92.5f}, {40, 0, 92.5f}},
     true,
     TurnKind::Straight,
     25.0f},
    // Standing at the junction's edge: the way through the junction tells the turn.
    {"at the edge",
     {{2.5f, 0, 25}, {2.5f, 0, 25}, {5, 0, 32.5f}, {40, 0, 32.5f}},
     true,
     TurnKind::Right,
     0.0f},
    {"goal on the same street", {{2.5f, 0, 0}, {2.5f, 0, 20}}, false, TurnKind::Straight, 0.0f},
    {"no route", {}, false, TurnKind::Straight, 0.0f},
};

TEST(RouteTurns, TheFirstJunctionOfARouteIsNamedWithItsTurnAndDistance) {
  for (const TurnCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const auto next = NextJunction(c.route);
    ASSERT_EQ(next.has_value(), c.junction);
    if (!next) continue;
    EXPECT_EQ(next->kind, c.kind);
    EXPECT_NEAR(next->distance, c.distance, 1e-4f);
    EXPECT_FLOAT_EQ(next->entry.z, c.route[1].z);
  }
}

TEST(RouteTurns, AnnouncementsSayTheTurnInWords) {
  EXPECT_EQ(Announcement(TurnKind::Right), "Turn right at the next junction");
  EXPECT_EQ(Announcement(TurnKind::Left), "Turn left at the next junction");
  EXPECT_EQ(Announcement(TurnKind::Straight), "Go straight on at the next junction");
}

}  // namespace
}  // namespace game
