#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <sstream>
#include <string>

#include "app/autopilot/LevelRun.h"
#include "app/lib/CommandLine.h"
#include "app/lib/GameSetup.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/hud/Minimap.h"
#include "game/hud/RouteGuide.h"
#include "game/school/ArrowFace.h"
#include "game/school/Player.h"
#include "packages/town/TownGrid.h"

namespace app {
namespace {

using engine::Vec3;
using game::TurnKind;
using town::Heading;
using town::JunctionId;

Heading Facing(const engine::Transform& car) {
  const Vec3 f = car.Forward();
  if (std::abs(f.x) > std::abs(f.z)) return f.x > 0.0f ? Heading::East : Heading::West;
  return f.z > 0.0f ? Heading::North : Heading::South;
}

TurnKind TurnBetween(Heading in, Heading out) {
  if (in == out) return TurnKind::Straight;
  const Vec3 a = town::HeadingVector(in);
  const Vec3 b = town::HeadingVector(out);
  return a.z * b.x - a.x * b.z > 0.0f ? TurnKind::Right : TurnKind::Left;
}

const char* Name(TurnKind kind) {
  switch (kind) {
    case TurnKind::Left:
      return "left";
    case TurnKind::Right:
      return "right";
    case TurnKind::Straight:
      break;
  }
  return "straight";
}

// Watches a level driven by the autopilot along the town's route, as a player who trusts the
// screen would: the minimap's goal must sit where the arrow points, and every turn announced
// before a junction must be the turn the car then makes there.
class Guidance : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    InstallGame(engine_, Options{});
  }

  void Watch() {
    engine::Scene& scene = *engine_.ActiveScene();
    auto* guide = scene.Find("Canvas/Hud")->GetComponent<game::RouteGuide>();
    auto* map = scene.Find("Canvas/Hud/Minimap")->GetComponent<game::Minimap>();
    const auto* town = scene.FindComponent<town::TownGrid>();
    const game::Player* player = game::Player::Instance.TryGet();
    if (guide == nullptr || map == nullptr || town == nullptr || player == nullptr) return;

    // The live goal on the map is the arrow's goal.
    const game::ArrowFace* arrow = game::ArrowFace::Instance.TryGet();
    const engine::Transform* goal =
        arrow != nullptr && arrow->gameObject().activeInHierarchy() ? arrow->cam.TryGet() : nullptr;
    if (goal != nullptr && map->GoalMarker() != nullptr) {
      ++goalChecks_;
      ASSERT_TRUE(map->GoalMarker()->gameObject().activeInHierarchy());
      const engine::Vec2 shown = map->GoalMarker()->anchoredPosition();
      const engine::Vec2 expected = map->MapPoint(goal->position());
      ASSERT_NEAR(shown.x, expected.x, 0.01f) << goal->gameObject().Path();
      ASSERT_NEAR(shown.y, expected.y, 0.01f) << goal->gameObject().Path();
      // The dots start a few metres ahead of the car: a goal right in front needs none.
      if (Vec3::Distance(goal->position(), player->transform().position()) > 12.0f) {
        ASSERT_GT(map->RouteDotsShown(), 0) << "no route drawn to " << goal->gameObject().Path();
      }
    }

    const engine::Transform& car = player->transform();
    const std::optional<JunctionId> inside = town->JunctionAt(car.position());
    if (!inside_ && !inside) {
      // Approaching: remember what is said about the junction ahead.
      if (!guide->announced().empty() && guide->next()) {
        const auto lane = town->LaneAt(car.position());
        if (lane) {
          said_ = guide->next()->kind;
          saidAbout_ = lane->to;
          EXPECT_EQ(guide->announced(), game::Announcement(*said_));
        }
      }
      heading_ = Facing(car);
    }
    if (!inside_ && inside) entered_ = heading_;
    // All the way through the junction it was said about, the note keeps saying the same turn:
    // planned from halfway round a corner, the way on can look like another turn.
    if (inside && said_ && saidAbout_ == *inside) {
      ++heldFrames_;
      EXPECT_EQ(guide->announced(), game::Announcement(*said_))
          << "inside junction " << inside->i << "," << inside->j;
    }
    if (inside_ && !inside) {
      left_ = inside_;
      leftSaid_ = said_;
      leftSaidAbout_ = saidAbout_;
      said_.reset();
    }
    // A turn is judged once the car is well into the street it took: it leaves the junction's
    // square before it has straightened up.
    if (left_ && Vec3::Distance(car.position(), town->JunctionCentre(left_->i, left_->j)) > 15.0f) {
      const TurnKind made = TurnBetween(entered_, Facing(car));
      if (leftSaid_ && leftSaidAbout_ == *left_) {
        ++announcedJunctions_;
        if (made != TurnKind::Straight) ++announcedTurns_;
        EXPECT_EQ(Name(*leftSaid_), std::string(Name(made)))
            << "at junction " << left_->i << "," << left_->j;
      } else if (made != TurnKind::Straight) {
        ADD_FAILURE() << "a " << Name(made) << " turn at junction " << left_->i << "," << left_->j
                      << " was not announced";
      }
      left_.reset();
    }
    inside_ = inside;
  }

  engine::Engine engine_;
  std::optional<JunctionId> inside_;
  Heading heading_ = Heading::North;
  Heading entered_ = Heading::North;
  std::optional<TurnKind> said_;
  JunctionId saidAbout_;
  // The junction just left, with what was said about it, until the turn made is clear.
  std::optional<JunctionId> left_;
  std::optional<TurnKind> leftSaid_;
  JunctionId leftSaidAbout_;
  int goalChecks_ = 0;
  int announcedJunctions_ = 0;
  int announcedTurns_ = 0;
  int heldFrames_ = 0;
};

TEST_P(Guidance, TheMapsGoalAndTheAnnouncedTurnsFollowTheRoute) {
  std::ostringstream out;
  LevelRun run(engine_, GetParam(), out);
  ASSERT_TRUE(run.Open(false)) << out.str();
  run.watch = [this] { Watch(); };
  ASSERT_TRUE(run.Play().completed) << out.str();
  EXPECT_GT(goalChecks_, 600);
  // Every level's route turns at least once, and each turn was said before it came.
  EXPECT_GE(announcedTurns_, 1);
  EXPECT_GE(announcedJunctions_, announcedTurns_);
  EXPECT_GT(heldFrames_, 0);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, Guidance, ::testing::Range(0, 6));

}  // namespace
}  // namespace app
