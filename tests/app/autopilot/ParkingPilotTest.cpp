#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>

#include "app/autopilot/ParkingPilot.h"
#include "app/lib/CommandLine.h"
#include "app/lib/GameSetup.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/SceneFile.h"
#include "packages/vehicle/CarController.h"
#include "packages/vehicle/Gearbox.h"

namespace app {
namespace {

using engine::Vec3;

struct Manoeuvre {
  const char* scene;  // under tests/fixtures/parking/
  bool backsIn;       // the car ends facing the way it backed in
};

// Each fixture holds the hatchback, a spot (a trigger box with its pose as child "POS") and
// what stands round it: cars on layer "Car", kerbs, walls and cones on "Obstacle", flames on
// "Fire".
class ParkingDrive : public ::testing::TestWithParam<Manoeuvre> {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    InstallGame(engine_, Options{});
    const std::string file = std::string(DRIVETOWN_FIXTURES "/parking/") + GetParam().scene;
    engine_.Scenes().RegisterBuilder(
        "ParkingFixture", [file](engine::Scene& scene) { engine::SceneFile::Load(scene, file); });
    ASSERT_TRUE(engine_.Scenes().LoadNow("ParkingFixture"));
    engine_.RunFrames(2, 1.0 / 60.0);
    scene_ = engine_.ActiveScene();
  }
  void TearDown() override { engine_.Scenes().UnloadAll(); }

  vehicle::CarController& Car() { return *vehicle::CarController::ActivePlayer(*scene_); }

  engine::Engine engine_;
  engine::Scene* scene_ = nullptr;
};

TEST_P(ParkingDrive, ParksInsideTheSpotAtRestWithoutTouchingAnything) {
  engine::GameObject& spot = *scene_->Find("Spot");
  engine::GameObject& pose = *scene_->Find("Spot/POS");
  ParkingPilot pilot(*scene_, spot.transform(), pose.transform());
  vehicle::CarController& car = Car();
  const CarFootprint footprint = ParkingPilot::FootprintOf(car);
  const std::vector<GroundBox> obstacles = ParkingPilot::Obstacles(*scene_, car);
  ASSERT_FALSE(obstacles.empty());
  const ParkingPlanner judge(footprint);

  bool touched = false;
  bool reversed = false;
  bool changedGearRolling = false;
  int gear = car.CurrentGear();
  const double until = engine_.clock().time + 120.0;
  while (!pilot.Parked() && !pilot.GaveUp() && engine_.clock().time < until) {
    pilot.Step(1.0f / 60.0f);
    engine_.RunFrames(1, 1.0 / 60.0);
    // The body as the physics has it, against every box it must keep clear of.
    if (judge.Hits(ParkingPilot::RearAxleOf(car), -0.02f, obstacles)) touched = true;
    if (car.CurrentGear() != gear) {
      if (std::abs(car.ForwardSpeed()) > 0.6f) changedGearRolling = true;
      gear = car.CurrentGear();
    }
    reversed = reversed || car.ForwardSpeed() < -0.3f;
  }
  ASSERT_TRUE(pilot.Parked()) << pilot.doing() << " at " << car.transform().position().x << ", "
                              << car.transform().position().z;
  engine_.RunFrames(30, 1.0 / 60.0);
  EXPECT_FALSE(touched);
  EXPECT_FALSE(changedGearRolling);
  EXPECT_TRUE(reversed);
  EXPECT_LT(std::abs(car.ForwardSpeed()), 0.05f);
  // The car's outline lies within the spot's box, give or take a hand's breadth.
  const Vec3 local = spot.transform().InverseTransformPoint(car.transform().position());
  EXPECT_LT(std::abs(local.x), 0.3f);
  EXPECT_LT(std::abs(local.z), 0.4f);
  EXPECT_LT(Vec3::Angle(car.transform().Forward(), pose.transform().Forward()), 6.0f);
  EXPECT_GE(pilot.Plans(), 1);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ParkingDrive,
                         ::testing::Values(Manoeuvre{"parallel.json", false},
                                           Manoeuvre{"bay.json", true}),
                         [](const auto& info) {
                           std::string name = info.param.scene;
                           return name.substr(0, name.find('.'));
                         });

// While the driving controls are hidden (a crane holds the car) nobody can drive: the pilot
// lets go of the car and takes it up again where it stands once they are back.
TEST_P(ParkingDrive, KeepsItsHandsOffWhileTheControlsAreHidden) {
  engine::GameObject& controls = scene_->CreateObject("Controls");
  ParkingPilot pilot(*scene_, scene_->Find("Spot")->transform(),
                     scene_->Find("Spot/POS")->transform());
  pilot.SetControls(&controls);
  vehicle::CarController& car = Car();
  const auto drive = [&](int frames) {
    for (int frame = 0; frame < frames; ++frame) {
      pilot.Step(1.0f / 60.0f);
      engine_.RunFrames(1, 1.0 / 60.0);
    }
  };
  drive(90);
  ASSERT_TRUE(car.HasExternalInput());
  controls.SetActive(false);
  drive(120);
  EXPECT_FALSE(car.HasExternalInput()) << pilot.doing();
  EXPECT_NE(pilot.doing().find("waiting for the controls"), std::string::npos) << pilot.doing();
  controls.SetActive(true);
  const double until = engine_.clock().time + 120.0;
  while (!pilot.Parked() && !pilot.GaveUp() && engine_.clock().time < until) drive(1);
  EXPECT_TRUE(pilot.Parked()) << pilot.doing();
}

// A spot shut in on every side is not driven at: the pilot says why and keeps the car still.
TEST(ParkingPilot, GivesUpOnASpotItCannotReachAndSaysWhy) {
  engine::Log::SetEcho(false);
  engine::Engine engine;
  InstallGame(engine, Options{});
  engine.Scenes().RegisterBuilder("ParkingFixture", [](engine::Scene& scene) {
    engine::SceneFile::Load(scene, DRIVETOWN_FIXTURES "/parking/bay.json");
    for (const auto& [name, x, z, width, length] :
         {std::tuple{"ShutLeft", -1.6f, 0.0f, 0.3f, 7.0f},
          std::tuple{"ShutRight", 1.6f, 0.0f, 0.3f, 7.0f},
          std::tuple{"ShutFront", 0.0f, 3.0f, 3.5f, 0.3f}}) {
      engine::GameObject& wall = scene.CreateObject(name);
      wall.SetLayer(engine::Layers::NameToLayer("Obstacle"));
      wall.transform().SetPosition({x, 1.0f, z});
      wall.AddComponent<engine::BoxCollider>().SetSize({width, 2.0f, length});
    }
  });
  ASSERT_TRUE(engine.Scenes().LoadNow("ParkingFixture"));
  engine.RunFrames(2, 1.0 / 60.0);
  engine::Scene& scene = *engine.ActiveScene();
  ParkingPilot pilot(scene, scene.Find("Spot")->transform(), scene.Find("Spot/POS")->transform());
  vehicle::CarController& car = *vehicle::CarController::ActivePlayer(scene);
  const Vec3 start = car.transform().position();
  for (int frame = 0; frame < 120; ++frame) {
    pilot.Step(1.0f / 60.0f);
    engine.RunFrames(1, 1.0 / 60.0);
  }
  EXPECT_TRUE(pilot.GaveUp());
  EXPECT_FALSE(pilot.Parked());
  EXPECT_NE(pilot.doing().find("found no way"), std::string::npos) << pilot.doing();
  const Vec3 moved = car.transform().position() - start;
  EXPECT_LT(std::hypot(moved.x, moved.z), 0.1f);
  engine.Scenes().UnloadAll();
}

}  // namespace
}  // namespace app
