#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/math/Vec3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "game/school/GameManager.h"
#include "game/school/reward.h"

namespace game::testing {

// A stretch of road on the virtual clock, one physics step per 1/50 s frame: a car tagged
// "Player" that a test puts into zones and takes out again, and a level controller whose reward
// and fine counters the verdict objects book into. A test fills the scene through `Build`,
// which runs before the scene wakes.
class RoadFixture : public ::testing::Test {
 protected:
  static constexpr double kFrame = 0.02;
  // Far enough from every zone a test lays out.
  static constexpr engine::Vec3 kAway{0.0f, 0.0f, -500.0f};

  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::Log::ClearCapture();
    engine_.AddSystem(std::make_unique<engine::PhysicsSystem>());
  }
  void TearDown() override {
    engine::Time::SetTimeScale(1.0f);
    engine::Log::SetEcho(true);
  }

  virtual void Build(engine::Scene& scene) = 0;

  void Load() {
    engine_.Scenes().RegisterBuilder("Road", [this](engine::Scene& scene) {
      // The counters only: the controller's object stays inactive, so no level starts.
      engine::GameObject& controller = scene.CreateObject("GameManager");
      controller.SetActive(false);
      manager_ = &controller.AddComponent<GameManager>();
      car_ = &MakeCar(scene, "Car", "Player");
      Build(scene);
    });
    ASSERT_TRUE(engine_.Scenes().LoadNow("Road"));
    GameManager::Instance = engine::Ref<GameManager>(manager_);
  }

  // A kinematic box that goes wherever it is put; traffic is the same box without the tag.
  engine::GameObject& MakeCar(engine::Scene& scene, const std::string& name,
                              const std::string& tag) {
    engine::GameObject& car = scene.CreateObject(name);
    car.SetTag(tag);
    car.transform().SetPosition(kAway);
    car.AddComponent<engine::BoxCollider>().SetSize({2.0f, 1.5f, 4.0f});
    auto& body = car.AddComponent<engine::Rigidbody>();
    body.SetIsKinematic(true);
    body.SetUseGravity(false);
    return car;
  }
  // A trigger zone of the given size around `position`.
  engine::GameObject& MakeZone(engine::Scene& scene, const std::string& name, engine::Vec3 position,
                               engine::Vec3 size = {6.0f, 4.0f, 10.0f}) {
    engine::GameObject& zone = scene.CreateObject(name);
    zone.transform().SetPosition(position);
    auto& box = zone.AddComponent<engine::BoxCollider>();
    box.SetSize(size);
    box.SetIsTrigger(true);
    return zone;
  }
  // An inactive verdict object that books `coins` as a reward (positive) or a fine (negative)
  // each time it is shown.
  engine::GameObject& MakeVerdict(engine::Scene& scene, const std::string& name, int coins) {
    engine::GameObject& verdict = scene.CreateObject(name);
    verdict.SetActive(false);
    if (coins >= 0) {
      verdict.AddComponent<reward>().coins = coins;
    } else {
      verdict.AddComponent<fine>().coins = coins;
    }
    return verdict;
  }

  void MoveCar(engine::Vec3 position) { car_->transform().SetPosition(position); }
  void Run(double seconds) { engine_.RunFor(seconds, kFrame); }
  void Frames(int count) { engine_.RunFrames(count, kFrame); }
  engine::Scene& scene() { return *engine_.ActiveScene(); }

  engine::Engine engine_;
  GameManager* manager_ = nullptr;
  engine::GameObject* car_ = nullptr;
};

}  // namespace game::testing
