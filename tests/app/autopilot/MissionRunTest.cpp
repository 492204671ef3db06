#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/autopilot/AutoplayRun.h"
#include "app/lib/CommandLine.h"
#include "app/lib/GameSetup.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/scene/SceneFile.h"
#include "game/core/Keys.h"

namespace app {
namespace {

// Three missions in a small scene of the missions' shape, opened as "Parking": a parallel slot
// of 7.6 m between two cars along a kerb; a bay between two cars before a wall, with a cone in
// the aisle and flames beyond it; and a narrow lane up to a spot that ends the story, which
// takes the controls away and leaves the car as it is. Each spot's zone is a small box at its
// middle, which a car reversing or turning in touches long before it stands straight. Its cars
// are the shipped hatchback and saloon with the mission car's component in place of the
// school's.
class MissionAutoplay : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::Log::ClearCapture();
    InstallGame(engine_, Options{});
    engine_.Scenes().RegisterBuilder("Parking", [](engine::Scene& scene) {
      engine::SceneFile::Load(scene, DRIVETOWN_FIXTURES "/parking/missions.json");
    });
  }
  void TearDown() override {
    engine_.Scenes().UnloadAll();
    engine::Log::SetEcho(true);
  }

  engine::Engine engine_;
};

TEST_F(MissionAutoplay, ParksInEachMissionAndBooksItsRewardAndKey) {
  std::ostringstream out;
  const int cashBefore = engine::Prefs::GetInt(game::keys::kCash);
  const int status = RunAutoplay(engine_,
                                 {{AutoplayItem::Kind::Parking, 0},
                                  {AutoplayItem::Kind::Parking, 1},
                                  {AutoplayItem::Kind::Parking, 2}},
                                 out);
  ASSERT_EQ(status, 0) << out.str();
  const std::string report = out.str();
  for (const char* part :
       {"Parking 1:\n", "Parking 2:\n", "0 crash(es)", "Missions0 = 1", "Missions1 = 1",
        "Parking 3:\n", "Missions2 = 1", "3 mission(s) completed"}) {
    EXPECT_NE(report.find(part), std::string::npos) << part << " in\n" << report;
  }
  EXPECT_EQ(engine::Prefs::GetInt(game::keys::kCash) - cashBefore, 700 + 900 + 1100);
  for (const engine::LogLine& line : engine::Log::Captured()) {
    EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
  }
}

}  // namespace
}  // namespace app
