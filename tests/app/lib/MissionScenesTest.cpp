/*
 * Loads the two mission scenes in the installed game and checks that their lists, flags, layers,
 * controls and camera fit what the game's rules read. Every test runs once per scene, and the
 * parameter also says whether the one-touch expectations apply. Opening a mission sets the static
 * selections first, then loads the scene and runs two frames; after that Gameplay::Instance leads
 * to everything else. Each opening loads the scene again, so object references are fetched afresh
 * after it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "app/lib/CommandLine.h"
#include "app/lib/GameSetup.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiDriver.h"
#include "game/core/Selections.h"
#include "game/parking/Gameplay.h"
#include "game/parking/ParkingPlayer.h"
#include "game/parking/ParkingPoint.h"
#include "game/parking/TextureChange.h"
#include "game/rules/Barrier.h"
#include "game/rules/CraneTrigger.h"
#include "game/school/GameManager.h"
#include "game/school/HealthBar.h"
#include "game/school/ResultPanels.h"
#include "packages/vehicle/CarController.h"
#include "packages/vehicle/DriveCamera.h"
#include "packages/vehicle/MobileControls.h"
#include "tests/app/lib/ShippedGame.h"

namespace app {
namespace {

// The shipped mission scenes, each mission as the menu opens it with each garage car: what the
// controller, the car and the spot need of the scene, and a start that stands clear of every
// obstacle.
struct MissionScene {
  // Serves both as the name to load and as the suffix of the test's name, so it must be unique and
  // made of letters and digits.
  const char* scene;
  bool oneTouch;
};

// GoogleTest finds this operator through the parameter's namespace and prints the scene's name
// with a failure instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const MissionScene& c) {
  return out << c.scene;
}

class MissionScenes : public ShippedGame<::testing::TestWithParam<MissionScene>> {
 protected:
  void SetUp() override {
    // Cleared before the game is set up, so that errors logged during set-up also reach
    // ExpectNoErrors.
    engine::Log::ClearCapture();
    ShippedGame::SetUp();
  }
  // Both numbers count from zero and must be set before the load, as the scene is opened for the
  // selection it finds.
  void Open(int mission, int car) {
    game::MainMenuSelections::MissionNo = mission;
    game::GarageSelections::PlayerNo = car;
    ASSERT_TRUE(engine_.Scenes().LoadNow(GetParam().scene));
    engine_.RunFrames(2, 0.02);
  }
  std::vector<std::string> SchoolCars() {
    game::MainMenuSelections::LevelNo = 1;
    // An ASSERT cannot be used in a function that returns a value, hence EXPECT.
    EXPECT_TRUE(engine_.Scenes().LoadNow("GamePlay"));
    engine_.RunFrames(1, 0.02);
    std::vector<std::string> names;
    // Names are copied as strings because the caller opens another scene next and compares against
    // them there.
    for (const auto& car : game::GameManager::Instance->Players) names.push_back(car->Name());
    return names;
  }
  void ExpectNoErrors() {
    for (const engine::LogLine& line : engine::Log::Captured()) {
      EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
    }
  }
};

TEST_P(MissionScenes, SixMissionsWithTheirListsAndTheGarageCarsInGarageOrder) {
  const std::vector<std::string> garage = SchoolCars();
  Open(0, 0);
  game::Gameplay& run = *game::Gameplay::Instance;
  EXPECT_EQ(run.Missions.Count(), 6);
  EXPECT_EQ(run.StartPositions.Count(), 6);
  EXPECT_EQ(run.LevelReward.Count(), 6);
  EXPECT_GE(run.Emojis.Count(), 4);
  // Must hold before the loop below, which indexes the players by the garage's size.
  ASSERT_EQ(static_cast<size_t>(run.Players.Count()), garage.size());
  for (size_t i = 0; i < garage.size(); ++i) {
    EXPECT_EQ(run.Players[static_cast<int>(i)]->Name(), garage[i]);
    EXPECT_NE(run.Players[static_cast<int>(i)]->GetComponent<game::ParkingPlayer>(), nullptr);
  }
  engine::Scene& scene = *engine_.ActiveScene();
  const auto* ground = scene.FindComponent<game::TextureChange>();
  ASSERT_NE(ground, nullptr);
  std::set<const engine::Texture*> textures;
  // The set drops repeats, so with six entries two missions sharing a texture would leave only
  // five.
  for (const auto& texture : ground->Ground) textures.insert(texture.TryGet());
  EXPECT_EQ(textures.size(), 6u) << "each mission has its own ground";
  const auto* complete = run.CompletePanel->GetComponent<game::CompletePanel>();
  const auto* failed = run.FailPanel->GetComponent<game::FailPanel>();
  // The school uses the same panels and health bar, so these flags are what tells a mission
  // scene's copies apart.
  EXPECT_TRUE(complete->Parking);
  EXPECT_TRUE(failed->Parking);
  EXPECT_EQ(complete->Qoute.Count(), 6);
  EXPECT_EQ(failed->Qoute.Count(), 6);
  EXPECT_FALSE(game::HealthBar::instance->School);
  EXPECT_EQ(run.Controls->GetComponent<vehicle::MobileControls>()->OneTouch, GetParam().oneTouch);
  EXPECT_TRUE(run.warning.IsAlive());
  EXPECT_TRUE(run.alarm.IsAlive());
  ExpectNoErrors();
}

TEST_P(MissionScenes, EachMissionHasOneSpotOfItsListObstaclesOnTheirLayersAndAClearStart) {
  int level5 = 0;
  int cranes = 0;
  int barriers = 0;
  for (int mission = 0; mission < 6; ++mission) {
    SCOPED_TRACE("mission " + std::to_string(mission + 1));
    // Cars go 0, 1, 2, 3, 4 and then 0 again for the sixth mission, so each of these indices is
    // driven at least once.
    Open(mission, mission % 5);
    engine::GameObject& root = *game::Gameplay::Instance->Missions[mission];
    const std::vector<game::ParkingPoint*> spots =
        root.GetComponentsInChildren<game::ParkingPoint>();
    // Exactly one spot, and a stop if not, since the first one is read below.
    ASSERT_EQ(spots.size(), 1u);
    EXPECT_EQ(spots[0]->Onetouch, GetParam().oneTouch);
    EXPECT_GE(spots[0]->gameObject().ChildCount(), 3u) << "the marker and the effect";
    level5 += spots[0]->Level5 ? 1 : 0;
    cranes += static_cast<int>(root.GetComponentsInChildren<game::CraneTrigger>().size());
    barriers += static_cast<int>(root.GetComponentsInChildren<game::Barrier>().size());
    int hazards = 0;
    for (const engine::Collider* collider : root.GetComponentsInChildren<engine::Collider>()) {
      const int layer = collider->gameObject().layer();
      // Triggers may lie on any layer but Obstacle, and they are left out of the hazards, which
      // count solid colliders only.
      if (collider->isTrigger()) {
        EXPECT_NE(layer, engine::Layers::NameToLayer("Obstacle")) << collider->gameObject().Name();
        continue;
      }
      if (layer == engine::Layers::NameToLayer("Car") ||
          layer == engine::Layers::NameToLayer("Obstacle")) {
        ++hazards;
      }
    }
    EXPECT_GT(hazards, 0);
    // A second of standing at the start costs nothing.
    engine_.RunFor(1.0, 0.02);
    // After fifty steps of 0.02 s health is still 5, no fine has been charged and the controls are
    // still up, so the run has not ended.
    EXPECT_EQ(game::HealthBar::health, 5);
    EXPECT_EQ(game::Gameplay::Instance->fine, 0);
    EXPECT_TRUE(game::Gameplay::Instance->Controls->activeSelf());
  }
  // The counts are totals over all six missions: one final spot in OneTouch and none in Parking.
  EXPECT_EQ(level5, GetParam().oneTouch ? 1 : 0) << "the story ends at one spot of the game";
  EXPECT_GE(cranes, 1);
  // Only Parking has to contain a barrier; for OneTouch the bound is 0, which any count meets.
  EXPECT_GE(barriers, GetParam().oneTouch ? 0 : 1);
  ExpectNoErrors();
}

TEST_P(MissionScenes, TheViewButtonLooksDownOnTheCarOnItsWayRound) {
  Open(1, 0);
  engine::Scene& scene = *engine_.ActiveScene();
  const auto& camera = *game::Gameplay::Instance->DriveCamera->GetComponent<vehicle::DriveCamera>();
  EXPECT_EQ(camera.mode, vehicle::CameraMode::ThirdPerson);
  engine::UiDriver driver(engine_, 0.02);
  std::vector<vehicle::CameraMode> seen;
  // Three presses make one full round, ending in the third-person view it started from.
  for (int press = 0; press < 3; ++press) {
    driver.ClickObject(*scene.Find("Canvas/Controls/View"));
    seen.push_back(camera.mode);
    if (camera.mode != vehicle::CameraMode::TopDown) continue;
    // Looking down, the screen's short side must still take in the spot and the cars round
    // it: a manoeuvre spans about 25 m, and the controls cover the screen's edges.
    engine_.RunFrames(1, 0.02);
    const engine::GameObject& eye = camera.gameObject();
    const engine::Vec3 carAt = vehicle::CarController::ActivePlayer(scene)->DrawnPosition();
    const float above = eye.transform().position().y - carAt.y;
    // Half the field of view, turned from degrees into radians for the tangent.
    const float halfAngle = eye.GetComponent<engine::Camera>()->fieldOfView() * 0.5f *
                            static_cast<float>(M_PI) / 180.0f;
    // The view spans twice the height times the tangent of the half angle. At 60 degrees, for
    // example, the camera has to be about 26 m above the car to take in 30 m.
    EXPECT_GE(2.0f * above * std::tan(halfAngle), 30.0f);
  }
  // Comparing whole vectors checks the order of the views as well as which ones appear.
  EXPECT_EQ(seen, (std::vector<vehicle::CameraMode>{vehicle::CameraMode::Cockpit,
                                                    vehicle::CameraMode::TopDown,
                                                    vehicle::CameraMode::ThirdPerson}));
}

INSTANTIATE_TEST_SUITE_P(Scenes, MissionScenes,
                         ::testing::Values(MissionScene{"Parking", false},
                                           MissionScene{"OneTouch", true}),
                         [](const auto& info) { return std::string(info.param.scene); });

}  // namespace
}  // namespace app
