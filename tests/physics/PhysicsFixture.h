#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine::testing {

// One physics callback as a listener saw it.
struct Heard {
  std::string callback;  // "Enter", "Stay", "Exit" or "Collision"
  std::string other;     // the other collider's object
  uint64_t step;         // the world's step count when it arrived
};

// Notes every physics callback its object gets; optional hooks let a test react inside one.
class Listener : public Behaviour {
 public:
  std::vector<Heard> heard;
  std::function<void(Listener&, Collider&)> onEnter;
  std::function<void(Listener&, const Collision&)> onCollision;

  void OnTriggerEnter(Collider& other) override {
    Note("Enter", other);
    if (onEnter) onEnter(*this, other);
  }
  void OnTriggerStay(Collider& other) override { Note("Stay", other); }
  void OnTriggerExit(Collider& other) override { Note("Exit", other); }
  void OnCollisionEnter(const Collision& collision) override {
    Note("Collision", collision.collider);
    if (onCollision) onCollision(*this, collision);
  }

  int Count(const std::string& callback) const {
    int count = 0;
    for (const Heard& entry : heard) count += entry.callback == callback ? 1 : 0;
    return count;
  }

 private:
  void Note(const char* callback, Collider& other) {
    heard.push_back(
        {callback, other.gameObject().Name(), scene().Service<PhysicsWorld>().StepCount()});
  }
};

// The layers these tests sort bodies by, named as a game names its own.
inline void DefineTestLayers() {
  Layers::Define(6, "Traffic");
  Layers::Define(7, "Obstacle");
  Layers::Define(10, "Player");
}

// An engine with physics and an empty scene, on a virtual clock of 1/50 s frames so that each
// frame is exactly one fixed step.
class PhysicsFixture : public ::testing::Test {
 protected:
  static constexpr double kStep = 0.02;

  void SetUp() override {
    Log::SetEcho(false);
    Log::ClearCapture();
    RegisterPhysicsComponents();
    DefineTestLayers();
    engine_.AddSystem(std::make_unique<PhysicsSystem>());
    engine_.Scenes().RegisterBuilder("Test", [](Scene&) {});
    engine_.Scenes().RegisterBuilder("Other", [](Scene&) {});
    engine_.Scenes().SetBuildList({"Test", "Other"});
    ASSERT_TRUE(engine_.Scenes().LoadNow("Test"));
  }
  void TearDown() override { Log::SetEcho(true); }

  Scene& scene() { return *engine_.ActiveScene(); }
  PhysicsWorld& world() { return scene().Service<PhysicsWorld>(); }
  void Steps(int count) { engine_.RunFrames(count, kStep); }

  GameObject& Box(const std::string& name, Vec3 position, Vec3 size, bool trigger = false) {
    GameObject& object = scene().CreateObject(name);
    object.transform().SetPosition(position);
    auto& box = object.AddComponent<BoxCollider>();
    box.SetSize(size);
    box.SetIsTrigger(trigger);
    return object;
  }
  // A ball with a body, floating (no gravity) unless told otherwise.
  GameObject& Ball(const std::string& name, Vec3 position, Vec3 velocity = {},
                   bool gravity = false) {
    GameObject& object = scene().CreateObject(name);
    object.transform().SetPosition(position);
    object.AddComponent<SphereCollider>().SetRadius(0.5f);
    auto& body = object.AddComponent<Rigidbody>();
    body.SetUseGravity(gravity);
    body.SetVelocity(velocity);
    return object;
  }

  Engine engine_;
};

}  // namespace engine::testing
