#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "game/school/Player.h"
#include "packages/vehicle/CarController.h"
#include "tests/game/rules/RoadFixture.h"

namespace game::testing {

// The road of RoadFixture with a car that drives itself: a floating body (no gravity, no ground
// under its wheels) whose velocity a test sets, so its speed in km/h is exactly what the checks
// read from the car controller. The level controller's controls and fail panel are there for
// the checks that reach for them.
class CheckFixture : public RoadFixture {
 protected:
  void TearDown() override {
    engine_.Scenes().UnloadAll();
    RoadFixture::TearDown();
  }

  // Turns the fixture's box into a drivable car; call from Build.
  void MakeDrivable(engine::Scene& scene) {
    auto& body = *car_->GetComponent<engine::Rigidbody>();
    body.SetIsKinematic(false);
    body.SetUseGravity(false);
    auto& controller = car_->AddComponent<vehicle::CarController>();
    engine::Ref<engine::GameObject>* wheels[] = {
        &controller.frontLeftWheel, &controller.frontRightWheel, &controller.rearLeftWheel,
        &controller.rearRightWheel};
    const float x[] = {-0.8f, 0.8f, -0.8f, 0.8f};
    const float z[] = {1.3f, 1.3f, -1.3f, -1.3f};
    for (int wheel = 0; wheel < 4; ++wheel) {
      engine::GameObject& object = scene.CreateObject("Wheel" + std::to_string(wheel), car_);
      object.transform().SetLocalPosition({x[wheel], -0.4f, z[wheel]});
      *wheels[wheel] = object;
    }
    car_->AddComponent<Player>();
    controls_ = &scene.CreateObject("Controls");
    failPanel_ = &scene.CreateObject("FailPanel");
    failPanel_->SetActive(false);
    manager_->Controls = *controls_;
    manager_->FailPanel = *failPanel_;
  }

  // Puts the car at `position` moving along +z at `speed` m/s.
  void Drive(engine::Vec3 position, float speed) {
    MoveCar(position);
    Speed(speed);
  }
  void Speed(float metresPerSecond) {
    car_->GetComponent<engine::Rigidbody>()->SetVelocity({0.0f, 0.0f, metresPerSecond});
  }
  // Holds the car's speed through `seconds` of real time, frame by frame.
  void Hold(float metresPerSecond, double seconds) {
    const int frames = static_cast<int>(seconds / kFrame + 0.5);
    for (int frame = 0; frame < frames; ++frame) {
      Speed(metresPerSecond);
      Frames(1);
    }
  }
  float Scale() const { return engine::Time::TimeScale(); }

  engine::GameObject* controls_ = nullptr;
  engine::GameObject* failPanel_ = nullptr;
};

}  // namespace game::testing
