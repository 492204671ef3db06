// Fixed steps per second for a stand-in town: the player's car driving a ring road through 40
// trigger zones, 20 traffic cars moved by code on an inner ring, 200 static buildings and the
// ground. The same world runs twice: through our physics layer (pose syncs, drag, contact
// tracking and callbacks) and stepped by bare Bullet with nothing around it. The ratio of the
// two medians is what our layer costs.
//
//   physics_bench --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
//
// TownStep/Overhead runs both towns side by side and reports the median per-step times and
// their ratio directly; it is the number to quote on a busy machine.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {

using engine::Vec3;

constexpr double kStep = 0.02;
constexpr int kBuildings = 200;
constexpr int kTriggers = 40;
constexpr int kTraffic = 20;
constexpr float kCarRing = 60.0f;
constexpr float kTrafficRing = 40.0f;
constexpr float kCarSpeed = 12.0f;
constexpr float kTrafficSpeed = 8.0f;
constexpr float kPi = 3.14159265f;

const Vec3 kCarSize{1.8f, 1.4f, 4.2f};
const Vec3 kZoneSize{6.0f, 3.0f, 6.0f};
const Vec3 kGroundSize{400.0f, 1.0f, 400.0f};

// Where everything is; both variants build from this.
struct Town {
  static Vec3 Building(int i) {
    // A 20 x 10 grid of blocks outside the rings.
    const int column = i % 20;
    const int row = i / 20;
    const float x = -190.0f + column * 20.0f;
    const float z = (row < 5 ? -190.0f : 110.0f) + (row % 5) * 20.0f;
    return {x, 4.0f, z};
  }
  static Vec3 BuildingSize(int i) { return {10.0f, 8.0f + (i % 5) * 2.0f, 10.0f}; }
  static Vec3 OnRing(float radius, float angle, float height) {
    return {radius * std::cos(angle), height, radius * std::sin(angle)};
  }
  static Vec3 Zone(int i) { return OnRing(kCarRing, 2.0f * kPi * i / kTriggers, 1.5f); }
  static Vec3 Traffic(int i, int step) {
    const float angle =
        2.0f * kPi * i / kTraffic + static_cast<float>(step * kStep) * kTrafficSpeed / kTrafficRing;
    return OnRing(kTrafficRing, angle, 0.7f);
  }
  static Vec3 CarStart() { return OnRing(kCarRing, 0.1f, 0.75f); }
  // The car steers round the ring: a tangential speed plus a pull back onto the ring.
  static Vec3 CarVelocity(Vec3 position, float verticalSpeed) {
    const float radius = std::sqrt(position.x * position.x + position.z * position.z);
    const Vec3 outward{position.x / radius, 0.0f, position.z / radius};
    const Vec3 along{-outward.z, 0.0f, outward.x};
    const Vec3 velocity = along * kCarSpeed + outward * (kCarRing - radius);
    return {velocity.x, verticalSpeed, velocity.z};
  }
};

// Stands in for a rule zone's script: listens to everything a zone can hear.
class ZoneScript : public engine::Behaviour {
 public:
  int events = 0;
  void OnTriggerEnter(engine::Collider&) override { ++events; }
  void OnTriggerStay(engine::Collider&) override { ++events; }
  void OnTriggerExit(engine::Collider&) override { ++events; }
};

// The town through our layer: components on scene objects, stepped by the scene's world.
class OurTown {
 public:
  OurTown() {
    engine::Log::SetEcho(false);
    engine_.Scenes().RegisterBuilder("Town", [](engine::Scene&) {});
    engine_.Scenes().LoadNow("Town");
    engine::Scene& scene = *engine_.ActiveScene();
    Box(scene, "Ground", {0, -0.5f, 0}, kGroundSize, false);
    for (int i = 0; i < kBuildings; ++i) {
      Box(scene, "Building", Town::Building(i), Town::BuildingSize(i), false);
    }
    for (int i = 0; i < kTriggers; ++i) {
      zones_.push_back(
          &Box(scene, "Zone", Town::Zone(i), kZoneSize, true).AddComponent<ZoneScript>());
    }
    for (int i = 0; i < kTraffic; ++i) {
      engine::GameObject& taxi = Box(scene, "Taxi", Town::Traffic(i, 0), kCarSize, false);
      taxi.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
      traffic_.push_back(&taxi.transform());
    }
    engine::GameObject& car = scene.CreateObject("Car");
    car.transform().SetPosition(Town::CarStart());
    engine::GameObject& shell = scene.CreateObject("Shell", &car);
    shell.AddComponent<engine::BoxCollider>().SetSize(kCarSize);
    car_ = &car.AddComponent<engine::Rigidbody>();
    car_->SetMass(1200.0f);
    car_->SetFreezeRotation(true);
    world_ = &scene.Service<engine::PhysicsWorld>();
  }

  void Step(int step) {
    for (int i = 0; i < kTraffic; ++i) traffic_[i]->SetPosition(Town::Traffic(i, step));
    car_->SetVelocity(Town::CarVelocity(car_->transform().position(), car_->velocity().y));
    world_->Step(kStep);
  }

  int ZoneEvents() const {
    int events = 0;
    for (const ZoneScript* zone : zones_) events += zone->events;
    return events;
  }

 private:
  static engine::GameObject& Box(engine::Scene& scene, const char* name, Vec3 position, Vec3 size,
                                 bool trigger) {
    engine::GameObject& object = scene.CreateObject(name);
    object.transform().SetPosition(position);
    auto& collider = object.AddComponent<engine::BoxCollider>();
    collider.SetSize(size);
    collider.SetIsTrigger(trigger);
    return object;
  }

  engine::Engine engine_;
  std::vector<ZoneScript*> zones_;
  std::vector<engine::Transform*> traffic_;
  engine::Rigidbody* car_ = nullptr;
  engine::PhysicsWorld* world_ = nullptr;
};

void OurLayer(benchmark::State& state) {
  OurTown town;
  int step = 0;
  for (auto _ : state) town.Step(++step);
  state.SetItemsProcessed(state.iterations());
  state.counters["zoneEventsPerStep"] =
      static_cast<double>(town.ZoneEvents()) / static_cast<double>(state.iterations());
}

// The same town built straight on Bullet, with the same filter groups and settings our layer
// uses, so only the layer itself differs.
class BareTown {
 public:
  BareTown()
      : dispatcher_(&configuration_),
        world_(&dispatcher_, &broadphase_, &solver_, &configuration_) {
    world_.setGravity(btVector3(0, -9.81f, 0));
    world_.setForceUpdateAllAabbs(false);
    using W = engine::PhysicsWorld;
    constexpr int kStaticMask = W::kQueryGroup | W::kDynamicGroup | W::kBodyTriggerGroup;
    constexpr int kDynamicMask = W::kQueryGroup | W::kStaticGroup | W::kDynamicGroup |
                                 W::kKinematicGroup | W::kStaticTriggerGroup | W::kBodyTriggerGroup;
    constexpr int kKinematicMask =
        W::kQueryGroup | W::kDynamicGroup | W::kStaticTriggerGroup | W::kBodyTriggerGroup;
    constexpr int kTriggerMask =
        W::kQueryGroup | W::kDynamicGroup | W::kKinematicGroup | W::kBodyTriggerGroup;

    Fixed(Vec3{0, -0.5f, 0}, kGroundSize, false, W::kStaticGroup, kStaticMask);
    for (int i = 0; i < kBuildings; ++i) {
      Fixed(Town::Building(i), Town::BuildingSize(i), false, W::kStaticGroup, kStaticMask);
    }
    for (int i = 0; i < kTriggers; ++i) {
      Fixed(Town::Zone(i), kZoneSize, true, W::kStaticTriggerGroup, kTriggerMask);
    }
    for (int i = 0; i < kTraffic; ++i) {
      btRigidBody& taxi = Body(Town::Traffic(i, 0), 0.0f);
      taxi.setCollisionFlags(taxi.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      taxi.setActivationState(DISABLE_DEACTIVATION);
      world_.addRigidBody(&taxi, W::kKinematicGroup, kKinematicMask);
      traffic_.push_back(&taxi);
    }
    car_ = &Body(Town::CarStart(), 1200.0f);
    car_->setAngularFactor(0.0f);
    world_.addRigidBody(car_, W::kDynamicGroup, kDynamicMask);
  }

  ~BareTown() {
    for (auto& body : bodies_) world_.removeRigidBody(body.get());
    for (auto& object : fixed_) world_.removeCollisionObject(object.get());
  }

  void Step(int step) {
    for (int i = 0; i < kTraffic; ++i) {
      const Vec3 at = Town::Traffic(i, step);
      traffic_[i]->setWorldTransform(btTransform(btQuaternion::getIdentity(), {at.x, at.y, at.z}));
    }
    const btVector3& origin = car_->getWorldTransform().getOrigin();
    const Vec3 velocity =
        Town::CarVelocity({origin.x(), origin.y(), origin.z()}, car_->getLinearVelocity().y());
    car_->setLinearVelocity({velocity.x, velocity.y, velocity.z});
    car_->activate(true);
    world_.stepSimulation(static_cast<btScalar>(kStep), 0);
  }

 private:
  btBoxShape& Shape(Vec3 size) {
    shapes_.push_back(std::make_unique<btBoxShape>(btVector3(size.x, size.y, size.z) * 0.5f));
    return static_cast<btBoxShape&>(*shapes_.back());
  }
  void Fixed(Vec3 position, Vec3 size, bool trigger, int group, int mask) {
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(&Shape(size));
    object->setWorldTransform(
        btTransform(btQuaternion::getIdentity(), {position.x, position.y, position.z}));
    object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                              (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    if (!trigger) object->setActivationState(ISLAND_SLEEPING);
    world_.addCollisionObject(object.get(), group, mask);
    fixed_.push_back(std::move(object));
  }
  // Cars are compounds of one box, as our layer builds every body.
  btRigidBody& Body(Vec3 position, float mass) {
    auto compound = std::make_unique<btCompoundShape>();
    compound->addChildShape(btTransform::getIdentity(), &Shape(kCarSize));
    btVector3 inertia(0, 0, 0);
    if (mass > 0.0f) compound->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, compound.get(), inertia);
    shapes_.push_back(std::move(compound));
    bodies_.push_back(std::make_unique<btRigidBody>(info));
    btRigidBody& body = *bodies_.back();
    body.setWorldTransform(
        btTransform(btQuaternion::getIdentity(), {position.x, position.y, position.z}));
    return body;
  }

  btDefaultCollisionConfiguration configuration_;
  btCollisionDispatcher dispatcher_;
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_;
  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
  std::vector<std::unique_ptr<btCollisionObject>> fixed_;
  std::vector<std::unique_ptr<btRigidBody>> bodies_;
  std::vector<btRigidBody*> traffic_;
  btRigidBody* car_ = nullptr;
};

void BareBullet(benchmark::State& state) {
  BareTown town;
  int step = 0;
  for (auto _ : state) town.Step(++step);
  state.SetItemsProcessed(state.iterations());
}

// Both towns in one loop, alternating short runs of steps, so a busy machine slows both alike;
// the median of the runs' time ratios is our layer's cost over bare Bullet.
void Overhead(benchmark::State& state) {
  constexpr int kStepsPerRun = 25;
  OurTown ours;
  BareTown bare;
  std::vector<double> ratios;
  std::vector<double> ourTimes;
  std::vector<double> bareTimes;
  int step = 0;
  auto time = [&step](auto& town) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kStepsPerRun; ++i) town.Step(step + i);
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
               .count() /
           kStepsPerRun;
  };
  for (auto _ : state) {
    const double ourTime = time(ours);
    const double bareTime = time(bare);
    step += kStepsPerRun;
    ourTimes.push_back(ourTime);
    bareTimes.push_back(bareTime);
    ratios.push_back(ourTime / bareTime);
  }
  auto median = [](std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
  };
  state.counters["ourStepUs"] = median(ourTimes);
  state.counters["bareStepUs"] = median(bareTimes);
  state.counters["ratio"] = median(ratios);
}

}  // namespace

BENCHMARK(Overhead)->Name("TownStep/Overhead")->Unit(benchmark::kMillisecond);
BENCHMARK(OurLayer)->Name("TownStep/OurLayer")->Unit(benchmark::kMicrosecond);
BENCHMARK(BareBullet)->Name("TownStep/BareBullet")->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
