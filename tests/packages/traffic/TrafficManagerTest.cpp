#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "packages/traffic/TrafficCar.h"
#include "packages/traffic/TrafficManager.h"
#include "packages/vehicle/CarBuilder.h"
#include "packages/vehicle/CarController.h"
#include "packages/vehicle/CarModel.h"

namespace traffic {
namespace {

using engine::Vec3;

class ManualSignal : public TrafficSignal {
 public:
  bool red = false;
  bool IsRed() const override { return red; }
};

// A long oval of road with the traffic's object waiting inactive, as a level holds it.
class TrafficFixture : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  void SetUp() override {
    engine::Log::SetEcho(false);
    engine_.AddSystem(std::make_unique<engine::PhysicsSystem>());
    engine_.Scenes().RegisterBuilder("Town", [](engine::Scene& scene) {
      engine::GameObject& ground = scene.CreateObject("Ground");
      ground.transform().SetPosition({0.0f, -0.5f, 0.0f});
      ground.AddComponent<engine::BoxCollider>().SetSize({400.0f, 1.0f, 400.0f});
    });
    ASSERT_TRUE(engine_.Scenes().LoadNow("Town"));
    graph_ = std::make_shared<RoadGraph>();
    // 100 m straights along X at z = 0 (heading +X) and z = 20, joined by round ends.
    lane_ = graph_->AddBlockLoop({50.0f, 0.0f, 10.0f}, 60.0f, 10.0f, 9.5f, true, 40.0f);
    engine::GameObject& holder = scene().CreateObject("Traffic");
    holder.SetActive(false);
    manager_ = &holder.AddComponent<TrafficManager>();
    manager_->SetRoadGraph(graph_);
    // The layer a game would name for its town's cars.
    engine::Layers::Define(20, "Town cars");
    manager_->carLayer = "Town cars";
  }
  void TearDown() override { engine::Log::SetEcho(true); }

  engine::Scene& scene() { return *engine_.ActiveScene(); }
  void Seconds(double seconds) { engine_.RunFor(seconds, kFrame); }
  void Start(int amount) {
    manager_->amount = amount;
    manager_->gameObject().SetActive(true);
  }
  // Bumper-to-bumper room from a traffic car to something ahead of it on the lane.
  float GapAhead(const TrafficCar& car, Vec3 otherCentre) const {
    const Lane& lane = graph_->lane(car.lane());
    return lane.Ahead(car.distance(), lane.Project(otherCentre)) - vehicle::CarModel::kLength;
  }

  engine::Engine engine_;
  std::shared_ptr<RoadGraph> graph_;
  int lane_ = 0;
  TrafficManager* manager_ = nullptr;
};

TEST_F(TrafficFixture, ActivationStartsTheTrafficAndDisablingTakesItAway) {
  Seconds(1.0);
  EXPECT_EQ(manager_->CarCount(), 0u) << "nothing drives while the object is inactive";
  Start(5);
  EXPECT_EQ(manager_->CarCount(), 5u);
  const int trafficLayer = 20;
  for (TrafficCar* car : manager_->Cars()) {
    EXPECT_EQ(car->gameObject().layer(), trafficLayer);
    auto* body = car->gameObject().GetComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->isKinematic());
  }
  Seconds(20.0);
  for (TrafficCar* car : manager_->Cars()) {
    EXPECT_GT(car->speed(), 3.0f);
    EXPECT_LE(car->SpeedKmh(), 40.0f * 1.05f + 0.5f) << "never much above the limit";
  }
  manager_->SetEnabled(false);
  Seconds(0.1);
  EXPECT_EQ(manager_->CarCount(), 0u);
  EXPECT_EQ(scene().Find("TrafficCar0"), nullptr);
  manager_->SetEnabled(true);
  EXPECT_EQ(manager_->CarCount(), 5u) << "enabling again starts afresh";
}

TEST_F(TrafficFixture, CarsStopBehindAStoppedCarAndNeverRunIntoIt) {
  vehicle::CarBuilder::Options options;
  options.position = {70.0f, 0.5f, 0.0f};
  options.yaw = 90.0f;  // along the lane
  vehicle::CarController& player = vehicle::CarBuilder::Build(scene(), options);
  Seconds(1.0);
  const Vec3 parked = player.transform().position();
  Start(3);
  Seconds(90.0);  // long enough for every car to come round to it

  const Lane& lane = graph_->lane(lane_);
  float closestGap = 1e9f;
  for (TrafficCar* car : manager_->Cars()) {
    EXPECT_LT(car->speed(), 0.1f) << "a queue behind the stopped car";
    closestGap = std::min(closestGap, GapAhead(*car, parked));
  }
  EXPECT_GT(closestGap, 0.5f);
  EXPECT_LT(closestGap, 6.0f);
  EXPECT_LT(Vec3::Distance(player.transform().position(), parked), 0.2f) << "nobody pushed it";
  (void)lane;
}

// Someone standing on foot (a trigger on a kinematic body, as people are) or a crate with a
// body of its own: on the straight, in the middle of the bend, or on the verge beside the lane.
struct StandingCase {
  const char* name;
  Vec3 at;
  bool onFoot;
  bool inTheWay;
};

class StandingInTheRoad : public TrafficFixture,
                          public ::testing::WithParamInterface<StandingCase> {};

TEST_P(StandingInTheRoad, CarsStopShortOfWhatStandsInTheirPathAndPassWhatStandsBesideIt) {
  const StandingCase& c = GetParam();
  engine::GameObject& thing = scene().CreateObject("Thing");
  thing.transform().SetPosition(c.at);
  auto& body = thing.AddComponent<engine::Rigidbody>();
  auto& box = thing.AddComponent<engine::BoxCollider>();
  if (c.onFoot) {
    body.SetIsKinematic(true);
    box.SetIsTrigger(true);
    box.SetCenter({0.0f, 0.9f, 0.0f});
    box.SetSize({0.7f, 1.8f, 0.7f});
  } else {
    body.SetMass(30.0f);
    box.SetCenter({0.0f, 0.5f, 0.0f});
  }
  Start(3);
  const Lane& lane = graph_->lane(lane_);
  float closest = 1e9f;
  for (int frame = 0; frame < 90 * 60; ++frame) {
    Seconds(kFrame);
    for (TrafficCar* car : manager_->Cars()) {
      Vec3 off = car->transform().position() - thing.transform().position();
      off.y = 0.0f;
      closest = std::min(closest, off.Magnitude());
    }
  }
  const float halfCar = vehicle::CarModel::kLength * 0.5f;
  if (c.inTheWay) {
    float nearestGap = 1e9f;
    for (TrafficCar* car : manager_->Cars()) {
      EXPECT_LT(car->speed(), 0.1f) << "a queue behind it";
      nearestGap = std::min(nearestGap, lane.Ahead(car->distance(), lane.Project(c.at)) - halfCar);
    }
    EXPECT_GT(nearestGap, 0.6f) << "stopped short of it";
    EXPECT_LT(nearestGap, 6.0f);
    EXPECT_GT(closest, halfCar + 0.3f) << "nobody drove into it";
  } else {
    for (TrafficCar* car : manager_->Cars()) EXPECT_GT(car->speed(), 3.0f) << "drives past";
    EXPECT_LT(closest, 4.0f) << "the cars came by it";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StandingInTheRoad,
    ::testing::Values(StandingCase{"on_foot_on_the_straight", {70.0f, 0.0f, 0.0f}, true, true},
                      StandingCase{"on_foot_in_the_bend", {109.5f, 0.0f, 10.0f}, true, true},
                      StandingCase{"a_crate_in_the_bend", {108.0f, 0.0f, 3.7f}, false, true},
                      StandingCase{"on_foot_on_the_verge", {70.0f, 0.0f, -2.8f}, true, false},
                      StandingCase{"a_crate_on_the_verge", {40.0f, 0.0f, 2.9f}, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TrafficFixture, RedStopLinesHoldTheFirstCarAndTheOthersQueueBehindIt) {
  auto light = std::make_shared<ManualSignal>();
  light->red = true;
  const Vec3 line{80.0f, 0.0f, 0.0f};
  graph_->AddStop(lane_, line, light);
  Start(3);
  Seconds(90.0);
  const Lane& lane = graph_->lane(lane_);
  const float lineAt = lane.Project(line);
  auto cars = manager_->Cars();
  ASSERT_EQ(cars.size(), 3u);
  std::sort(cars.begin(), cars.end(), [&](TrafficCar* a, TrafficCar* b) {
    return lane.Ahead(a->distance(), lineAt) < lane.Ahead(b->distance(), lineAt);
  });
  const float firstFront =
      lane.Ahead(cars[0]->distance(), lineAt) - vehicle::CarModel::kLength * 0.5f;
  EXPECT_GT(firstFront, 0.0f) << "stopped before the line";
  EXPECT_LT(firstFront, 3.0f);
  for (size_t i = 0; i < cars.size(); ++i) {
    EXPECT_LT(cars[i]->speed(), 0.1f) << "car " << i;
    if (i > 0) {
      const float gap =
          lane.Ahead(cars[i]->distance(), cars[i - 1]->distance()) - vehicle::CarModel::kLength;
      EXPECT_GT(gap, 1.0f) << "car " << i;
      EXPECT_LT(gap, 5.0f) << "car " << i;
    }
  }
  light->red = false;
  Seconds(10.0);
  for (TrafficCar* car : manager_->Cars()) EXPECT_GT(car->speed(), 3.0f) << "green: off they go";
}

// A crossing's light that has just turned red, with 5 m past its line to keep clear: a car
// either stops (before the line, or just over it if it braked late) or is passing and drives
// through, and the traffic says which, so people on foot can wait for it.
TEST_F(TrafficFixture, ACarTooCloseToStopForARedCrossingIsPassingAndDrivesThrough) {
  auto light = std::make_shared<ManualSignal>();
  const Vec3 line{60.0f, 0.0f, 0.0f};
  graph_->AddStop(lane_, line, light, 5.0f);
  Start(1);
  const Lane& lane = graph_->lane(lane_);
  const float lineAt = lane.Project(line);
  const float halfCar = vehicle::CarModel::kLength * 0.5f;
  struct Case {
    const char* what;
    float frontPastLine;
    float speed;
    bool passing;
  };
  for (Case c : {Case{"far off and slow", -30.0f, 8.0f, false},
                 Case{"close but able to stop", -6.0f, 9.0f, false},
                 Case{"too close to stop", -2.0f, 11.0f, true},
                 Case{"just over the line, standing", 0.5f, 0.0f, false},
                 Case{"just over the line, rolling on", 1.0f, 3.0f, true},
                 Case{"on the stripes", 4.0f, 0.0f, true},
                 Case{"through and away", 5.0f + 2.0f * halfCar + 0.5f, 5.0f, false}}) {
    light->red = false;
    TrafficCar& car = *manager_->Cars().front();
    car.Place(car.id(), lane_, lane.Wrap(lineAt + c.frontPastLine - halfCar), c.speed, 1.0f);
    light->red = true;
    EXPECT_EQ(manager_->Passing(*light), c.passing) << c.what;
    Seconds(6.0);
    const float front = car.distance() + halfCar;
    const bool through = lane.Ahead(lineAt, front) < lane.Length() * 0.5f &&
                         lane.Ahead(lineAt, front) > c.frontPastLine + 0.5f;
    if (c.frontPastLine < 5.0f) {
      EXPECT_EQ(through, c.passing) << c.what;
    }
    EXPECT_FALSE(manager_->Passing(*light)) << c.what << ": nobody is left passing";
  }
}

TEST_F(TrafficFixture, ACarStandsAtAStopSignEveryTimeRoundAndThenDrivesOn) {
  const Vec3 line{80.0f, 0.0f, 0.0f};
  graph_->AddStopSign(lane_, line);
  Start(1);
  const Lane& lane = graph_->lane(lane_);
  const float lineAt = lane.Project(line);
  int stops = 0;
  int passes = 0;
  bool stood = false;
  float last = -1.0f;
  for (int frame = 0; frame < 90 * 60; ++frame) {
    Seconds(kFrame);
    TrafficCar& car = *manager_->Cars().front();
    const float front = car.distance() + vehicle::CarModel::kLength * 0.5f;
    const float toLine = lane.Ahead(front, lineAt);
    if (toLine < 3.0f && car.speed() < 0.1f && !stood) {
      ++stops;
      stood = true;
    }
    // The line passes under the front: it must have stood first.
    if (last >= 0.0f && last < 1.0f && toLine > lane.Length() - 5.0f) {
      ++passes;
      EXPECT_TRUE(stood) << "pass " << passes << " without a stop";
      stood = false;
    }
    last = toLine;
  }
  EXPECT_GE(passes, 2) << "it drives on after each stop";
  EXPECT_GE(stops, passes);
}

// The cars move once per physics step (50 a second); drawn at 120 frames a second, each car's
// look slides on by the same share every frame, round the bend too, instead of jumping at each
// step, and it sits on the car's body once the car stands.
TEST_F(TrafficFixture, CarsAreDrawnGlidingBetweenStepsAndHomeWhenTheyStand) {
  auto light = std::make_shared<ManualSignal>();
  graph_->AddStop(lane_, {20.0f, 0.0f, 20.0f}, light);  // on the way back west
  Start(1);
  TrafficCar& car = *manager_->Cars().front();
  engine::Transform& look = car.model->transform();
  for (float at : {60.0f, 105.0f}) {  // on the straight, then round the bend
    car.Place(car.id(), lane_, graph_->lane(lane_).Project({at, 0.0f, 0.0f}), 10.0f, 1.0f);
    Seconds(0.5);
    Vec3 last = look.position();
    for (int frame = 0; frame < 60; ++frame) {
      engine_.RunFrames(1, 1.0 / 120.0);
      const float moved = Vec3::Distance(look.position(), last);
      EXPECT_NEAR(moved, car.speed() / 120.0f, car.speed() / 120.0f * 0.35f)
          << "frame " << frame << " near x " << at;
      last = look.position();
    }
  }
  light->red = true;
  Seconds(40.0);
  ASSERT_LT(car.speed(), 0.01f) << "standing at the red line";
  EXPECT_EQ(look.localPosition(), Vec3::Zero());
  EXPECT_EQ(look.localRotation(), engine::Quat::Identity());
}

TEST_F(TrafficFixture, NewCarsAppearOutOfTheCamerasSightAndClearOfOtherCars) {
  engine::GameObject& eye = scene().CreateObject("Camera");
  auto& camera = eye.AddComponent<engine::Camera>();
  // Standing between the straights, looking east: only the west end is out of sight.
  eye.transform().SetPositionAndRotation({30.0f, 3.0f, 10.0f}, engine::Quat::Euler(0, 90, 0));
  vehicle::CarBuilder::Options options;
  options.position = {80.0f, 0.5f, 20.0f};  // on the way back west
  options.yaw = -90.0f;
  vehicle::CarController& player = vehicle::CarBuilder::Build(scene(), options);
  Seconds(0.5);
  Start(8);
  const float halfWide =
      std::atan(std::tan(camera.fieldOfView() * 0.5f * engine::kDeg2Rad) * 16.0f / 9.0f) *
      engine::kRad2Deg;
  auto cars = manager_->Cars();
  EXPECT_GT(cars.size(), 0u);
  EXPECT_LT(cars.size(), 8u) << "the west end has no room for all of them";
  for (size_t i = 0; i < cars.size(); ++i) {
    const Vec3 at = cars[i]->transform().position();
    const Vec3 toCar = at - eye.transform().position();
    EXPECT_GT(Vec3::Angle(eye.transform().Forward(), toCar), halfWide) << "car " << i;
    EXPECT_GT(Vec3::Distance(at, player.transform().position()), 4.0f) << "car " << i;
    for (size_t j = 0; j < i; ++j) {
      EXPECT_GE(Vec3::Distance(at, cars[j]->transform().position()), manager_->spawnGap);
    }
  }
  // Turning the camera away lets the rest appear over the next rounds.
  eye.transform().SetRotation(engine::Quat::Euler(0, -90, 0));
  Seconds(5.0);
  EXPECT_EQ(manager_->CarCount(), 8u);
}

TEST_F(TrafficFixture, TheAmountCanChangeWhileTheTrafficRuns) {
  Start(6);
  manager_->SetAmount(2);
  Seconds(0.1);
  EXPECT_EQ(manager_->CarCount(), 2u);
  manager_->SetAmount(4);
  Seconds(2.5);
  EXPECT_EQ(manager_->CarCount(), 4u);
}

}  // namespace
}  // namespace traffic
