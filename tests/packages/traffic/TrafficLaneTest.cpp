/*
 * Lays lanes out as scene objects, the way a level does, and checks what the traffic manager makes
 * of them. Each lane object carries a TrafficLane, and its children's positions are the corners.
 * Activating the manager's object builds the road graph from the lanes already in the scene, so a
 * test places lanes and stops first and activates last.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "packages/traffic/TrafficCar.h"
#include "packages/traffic/TrafficLane.h"
#include "packages/traffic/TrafficManager.h"
#include "packages/traffic/TrafficStop.h"
#include "packages/vehicle/CarModel.h"

namespace traffic {
namespace {

using engine::GameObject;
using engine::Vec3;

// What a game's traffic light is to the traffic: a component that is also a signal.
class RedLight : public engine::Component, public TrafficSignal {
 public:
  bool red = true;
  bool IsRed() const override { return red; }
};

class TrafficLaneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::Log::ClearCapture();
    engine_.AddSystem(std::make_unique<engine::PhysicsSystem>());
    engine_.Scenes().RegisterBuilder("Town", [](engine::Scene& scene) {
      GameObject& ground = scene.CreateObject("Ground");
      ground.transform().SetPosition({0.0f, -0.5f, 0.0f});
      ground.AddComponent<engine::BoxCollider>().SetSize({400.0f, 1.0f, 400.0f});
    });
    ASSERT_TRUE(engine_.Scenes().LoadNow("Town"));
  }
  void TearDown() override { engine::Log::SetEcho(true); }

  engine::Scene& scene() { return *engine_.ActiveScene(); }
  // The children are named P0, P1 and so on in the order of the points, which lets a test fetch a
  // corner by name and hang a stop on it.
  GameObject& Lane(const std::string& name, std::initializer_list<Vec3> points) {
    GameObject& lane = scene().CreateObject(name);
    lane.AddComponent<TrafficLane>().speedLimit = 36.0f;
    int i = 0;
    for (Vec3 point : points) {
      GameObject& child = scene().CreateObject("P" + std::to_string(i++), &lane);
      child.transform().SetPosition(point);
    }
    return lane;
  }
  // The holder is made inactive before the manager is added, so nothing starts until the test has
  // laid its lanes and activates the object itself.
  TrafficManager& Traffic(int amount) {
    GameObject& holder = scene().CreateObject("Traffic");
    holder.SetActive(false);
    auto& manager = holder.AddComponent<TrafficManager>();
    manager.amount = amount;
    return manager;
  }

  engine::Engine engine_;
};

TEST_F(TrafficLaneTest, LanesLaidOutInTheSceneAreDrivenAndTheirStopLinesHeld) {
  GameObject& lane = Lane("Loop", {{0, 0, 0}, {120, 0, 0}, {120, 0, 40}, {0, 0, 40}});
  GameObject& lightObject = scene().CreateObject("Light");
  RedLight& light = lightObject.AddComponent<RedLight>();
  GameObject& stopPoint = *lane.Find("P1");  // the corner at (120, 0, 0)
  // The stop is given the light's object, not its component; the signal has to be found on that
  // object.
  stopPoint.AddComponent<TrafficStop>().light = &lightObject;
  TrafficManager& traffic = Traffic(1);
  traffic.gameObject().SetActive(true);
  ASSERT_TRUE(traffic.roadGraph());
  ASSERT_EQ(traffic.roadGraph()->LaneCount(), 1);
  // The lane closes on itself: 120 + 40 + 120 + 40 = 320, the last 40 being the side from the
  // fourth point back to the first.
  EXPECT_FLOAT_EQ(traffic.roadGraph()->lane(0).Length(), 320.0f);
  ASSERT_EQ(traffic.roadGraph()->lane(0).stops().size(), 1u);

  engine_.RunFor(60.0, 1.0 / 60.0);
  ASSERT_EQ(traffic.CarCount(), 1u);
  const TrafficCar& car = *traffic.Cars().front();
  EXPECT_LT(car.speed(), 0.1f);
  // The car's distance is measured at its middle, so half a length is added to get the front
  // bumper. The corner lies 120 along the lane from P0, which makes the two directly comparable.
  const float front = car.distance() + vehicle::CarModel::kLength * 0.5f;
  EXPECT_LT(front, 120.0f) << "waiting before the line at the corner";
  EXPECT_GT(front, 118.5f);
  light.red = false;
  engine_.RunFor(5.0, 1.0 / 60.0);
  EXPECT_GT(car.speed(), 2.0f);
}

TEST_F(TrafficLaneTest, ABadlyLaidLaneIsReportedAndTheRestStillDrive) {
  Lane("Good", {{0, 0, 0}, {60, 0, 0}, {60, 0, 40}, {0, 0, 40}});
  Lane("TooShort", {{0, 0, 80}, {50, 0, 80}});
  GameObject& noSignal = Lane("NoSignal", {{0, 0, -80}, {60, 0, -80}, {60, 0, -40}});
  // A plain object with no signal component: the stop is reported, but its lane stays, so Good and
  // NoSignal make two lanes and TooShort is dropped.
  noSignal.Find("P0")->AddComponent<TrafficStop>().light = &scene().CreateObject("Lamp post");
  TrafficManager& traffic = Traffic(2);
  traffic.gameObject().SetActive(true);
  EXPECT_TRUE(engine::Log::Saw("TooShort", engine::LogLevel::Error));
  EXPECT_TRUE(engine::Log::Saw("is a traffic signal", engine::LogLevel::Error));
  ASSERT_TRUE(traffic.roadGraph());
  EXPECT_EQ(traffic.roadGraph()->LaneCount(), 2) << "the lane without its light keeps driving";
  engine_.RunFor(5.0, 1.0 / 60.0);
  EXPECT_EQ(traffic.CarCount(), 2u);
}

}  // namespace
}  // namespace traffic
