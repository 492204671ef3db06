/*
 * Loads the demo town and runs it for 37 simulated seconds at 60 frames a second. The first seven
 * drive the player's car with scripted throttle and brake; the remaining 30 give the traffic time
 * to fill up and get going. The checks therefore depend on the order of the runs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsSystem.h"
#include "packages/traffic/TownDemo.h"
#include "packages/traffic/TrafficCar.h"
#include "packages/traffic/TrafficManager.h"
#include "packages/vehicle/CarController.h"
#include "packages/vehicle/DriverInput.h"

namespace traffic {
namespace {

TEST(TownDemoTest, TheDemoTownRunsWithItsTrafficAroundADrivableCar) {
  engine::Log::SetEcho(false);
  engine::Log::ClearCapture();
  engine::Engine engine;
  engine.AddSystem(std::make_unique<engine::PhysicsSystem>());
  TownDemo::Register(engine.Scenes());
  // A failed load must end the test here, because the next lines dereference the active scene.
  ASSERT_TRUE(engine.Scenes().LoadNow(TownDemo::kSceneName));
  engine::Scene& scene = *engine.ActiveScene();
  auto* manager = scene.FindComponent<TrafficManager>();
  auto* car = vehicle::CarController::ActivePlayer(scene);
  ASSERT_NE(manager, nullptr);
  ASSERT_NE(car, nullptr);

  // Up the street and stop again.
  vehicle::DriverInput input;
  input.throttle = 0.5f;
  car->SetExternalInput(input);
  engine.RunFor(4.0, 1.0 / 60.0);
  const engine::Vec3 reached = car->transform().position();
  EXPECT_GT(reached.z, -10.0f) << "it set off from z = -20 up the street";
  EXPECT_LT(std::fabs(reached.x), 7.0f) << "and stayed between the kerbs";
  input.throttle = 0.0f;
  input.brake = 1.0f;
  car->SetExternalInput(input);
  engine.RunFor(3.0, 1.0 / 60.0);
  EXPECT_LT(car->CurrentSpeed(), 1.0f);

  engine.RunFor(30.0, 1.0 / 60.0);
  EXPECT_EQ(manager->CarCount(), static_cast<size_t>(manager->amount));
  int moving = 0;
  // Some cars may be standing when the count is taken, so one moving car is enough.
  for (TrafficCar* traffic : manager->Cars()) moving += traffic->speed() > 1.0f ? 1 : 0;
  EXPECT_GT(moving, 0);
  // The capture was cleared at the start, so an error found here comes from this run.
  EXPECT_FALSE(engine::Log::Saw("failed", engine::LogLevel::Error));
  engine::Log::SetEcho(true);
}

}  // namespace
}  // namespace traffic
