/*
 * Puts a car on a flat road in a running engine, so a test can drive it for a stretch of simulated
 * time and read its state. SetUp loads the scene, builds the car and lets it settle; a test then
 * alternates Drive or Seconds with checks on car_. The settings and the log are static, so
 * TearDown puts them back for the next test.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "packages/vehicle/CarBuilder.h"
#include "packages/vehicle/CarController.h"
#include "packages/vehicle/ControlSettings.h"

namespace vehicle::testing {

// A flat road and the player's car standing on it, in a running engine with physics.
class CarFixture : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::Log::ClearCapture();
    ControlSettings::Reset();
    engine_.AddSystem(std::make_unique<engine::PhysicsSystem>());
    engine_.Scenes().RegisterBuilder("Road", [](engine::Scene& scene) {
      engine::GameObject& ground = scene.CreateObject("Ground");
      // Half the slab's thickness below zero, which puts its top face at y = 0.
      ground.transform().SetPosition({0.0f, -0.5f, 0.0f});
      ground.AddComponent<engine::BoxCollider>().SetSize({2000.0f, 1.0f, 2000.0f});
    });
    ASSERT_TRUE(engine_.Scenes().LoadNow("Road"));
    CarBuilder::Options options;
    options.position = {0.0f, 0.5f, 0.0f};
    car_ = &CarBuilder::Build(scene(), options);
    Seconds(1.5);  // settle on the springs
  }
  void TearDown() override {
    ControlSettings::Reset();
    engine::Log::SetEcho(true);
  }

  engine::Scene& scene() { return *engine_.ActiveScene(); }
  void Seconds(double seconds) { engine_.RunFor(seconds, kFrame); }
  // The input stays set after the call returns, so a following Seconds goes on driving with it.
  void Drive(float throttle, float brake, float steer, double seconds) {
    DriverInput input;
    input.throttle = throttle;
    input.brake = brake;
    input.steer = steer;
    car_->SetExternalInput(input);
    Seconds(seconds);
  }

  engine::Engine engine_;
  CarController* car_ = nullptr;
};

}  // namespace vehicle::testing
