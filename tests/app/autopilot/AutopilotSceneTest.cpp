#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/autopilot/Autopilot.h"
#include "app/lib/CommandLine.h"
#include "app/lib/GameSetup.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "game/core/Selections.h"
#include "game/rules/TrafficLight.h"
#include "game/rules/ZebraCrossing.h"
#include "game/school/GameManager.h"
#include "packages/town/TownGrid.h"
#include "packages/traffic/Lane.h"
#include "packages/traffic/RoadGraph.h"
#include "packages/traffic/TrafficCar.h"
#include "packages/traffic/TrafficManager.h"
#include "packages/vehicle/CarController.h"
#include "packages/vehicle/CarModel.h"

namespace app {
namespace {

using engine::Vec3;
using State = game::TrafficLight::TrafficLightState;

// Level 0 of the shipped Driving School: no town traffic, so whatever stands in the car's way
// is what the test puts there. Its route runs north from z -120 through a traffic light whose
// zone covers z -67 to -35 on the northbound lane (x -27.5).
class SchoolDrive : public ::testing::Test {
 protected:
  static constexpr float kLane = -27.5f;

  // The lesson to play (MainMenu.LevelNo).
  virtual int Level() const { return 0; }

  void SetUp() override {
    engine::Log::SetEcho(false);
    InstallGame(engine_, Options{});
    game::MainMenuSelections::LevelNo = Level();
    ASSERT_TRUE(engine_.Scenes().LoadNow("GamePlay"));
    engine_.RunFrames(2, 1.0 / 60.0);
    scene_ = engine_.ActiveScene();
    pilot_ = std::make_unique<Autopilot>(*scene_);
    ASSERT_TRUE(pilot_->HasCar());
    game::GameManager::Instance->onBooked.AddListener(
        [this](const engine::GameObject& by, int) { booked_.push_back(&by); });
  }

  // Whether the level controller has booked this verdict since the start.
  bool Booked(const engine::GameObject& verdict) const {
    return std::find(booked_.begin(), booked_.end(), &verdict) != booked_.end();
  }

  vehicle::CarController& Car() { return *vehicle::CarController::ActivePlayer(*scene_); }

  // Drives until `done` holds, calling `each` after every frame; false after `seconds`.
  bool DriveUntil(
      const std::function<bool()>& done, double seconds,
      const std::function<void()>& each = [] {}) {
    const double until = engine_.clock().time + seconds;
    while (!done()) {
      if (engine_.clock().time > until) return false;
      pilot_->Step(1.0f / 60.0f);
      engine_.RunFrames(1, 1.0 / 60.0);
      each();
    }
    return true;
  }

  engine::Engine engine_;
  engine::Scene* scene_ = nullptr;
  std::unique_ptr<Autopilot> pilot_;
  std::vector<const engine::GameObject*> booked_;
};

TEST_F(SchoolDrive, WaitsInsideTheLightsZoneUntilGreenThenGoes) {
  auto* light = scene_->Find("Levels/Level0/LightJunction2_2")->GetComponent<game::TrafficLight>();
  ASSERT_NE(light, nullptr);
  engine::GameObject& followed = *scene_->Find("Canvas/LightVerdicts/WaitedForGreen");
  engine::GameObject& broken = *scene_->Find("Canvas/LightVerdicts/RanRedLight");
  bool leftOnRed = false;
  bool stoodInZone = false;
  const auto watch = [&] {
    const float z = Car().transform().position().z;
    if (z > -35.0f && light->state() != State::Green) leftOnRed = true;
    if (z > -47.0f && z < -35.0f && std::abs(Car().ForwardSpeed()) < 0.2f) stoodInZone = true;
  };
  ASSERT_TRUE(DriveUntil([&] { return Booked(followed); }, 120.0, watch))
      << pilot_->doing() << " at z " << Car().transform().position().z;
  EXPECT_TRUE(stoodInZone);
  EXPECT_FALSE(leftOnRed);
  EXPECT_FALSE(Booked(broken));
}

// The town's own cars at the junction obey the light the learner waits at: its street stops on
// red, red-and-amber and amber, the crossing street moves only while it shows plain red. Once
// the car has gone, the junction's own timer (the two streets in opposite phases) runs again.
TEST_F(SchoolDrive, TheTownsCarsAtTheJunctionObeyTheLightTheLearnerWaitsAt) {
  auto* light = scene_->Find("Levels/Level0/LightJunction2_2")->GetComponent<game::TrafficLight>();
  auto* town = scene_->FindComponent<town::TownGrid>();
  ASSERT_NE(light, nullptr);
  ASSERT_NE(town, nullptr);
  // The stop lines round junction 2_2, by street: north-south (0) and east-west (1).
  std::vector<std::shared_ptr<const traffic::TrafficSignal>> streets[2];
  const Vec3 centre = town->JunctionCentre(2, 2);
  const traffic::RoadGraph& graph = *town->roadGraph();
  for (int index = 0; index < graph.LaneCount(); ++index) {
    const traffic::Lane& lane = graph.lane(index);
    for (const traffic::StopPoint& stop : lane.stops()) {
      if (Vec3::Distance(lane.PositionAt(stop.distance), centre) > 15.0f) continue;
      const Vec3 direction = lane.DirectionAt(stop.distance);
      streets[std::abs(direction.x) > std::abs(direction.z) ? 1 : 0].push_back(stop.signal.lock());
    }
  }
  ASSERT_FALSE(streets[0].empty());
  ASSERT_FALSE(streets[1].empty());
  const auto redOn = [&](int street) {
    int red = 0;
    for (const auto& signal : streets[street]) red += signal->IsRed();
    return red == static_cast<int>(streets[street].size()) ? 1 : red == 0 ? 0 : -1;
  };

  int framesInCharge = 0;
  bool sawCrossingMove = false;
  bool sawOwnStreetMove = false;
  const auto watch = [&] {
    const float z = Car().transform().position().z;
    if (z > -47.0f && z < -35.0f && light->InCharge()) {
      ++framesInCharge;
      const int along = redOn(0);
      const int across = redOn(1);
      ASSERT_EQ(along, light->state() == State::Green ? 0 : 1) << "frame " << framesInCharge;
      ASSERT_EQ(across, light->state() == State::Red ? 0 : 1) << "frame " << framesInCharge;
      sawCrossingMove = sawCrossingMove || across == 0;
      sawOwnStreetMove = sawOwnStreetMove || along == 0;
    }
  };
  ASSERT_TRUE(DriveUntil([&] { return Car().transform().position().x > -10.0f; }, 120.0, watch))
      << pilot_->doing();
  EXPECT_GT(framesInCharge, 60 * 10) << "the car waited through the red phase";
  EXPECT_TRUE(sawCrossingMove);
  EXPECT_TRUE(sawOwnStreetMove);
  EXPECT_FALSE(light->InCharge());
  for (int second = 0; second < 30; ++second) {
    EXPECT_NE(redOn(0), redOn(1)) << "after the car has gone, second " << second;
    engine_.RunFrames(60, 1.0 / 60.0);
  }
}

TEST_F(SchoolDrive, KeepsBackFromACarStandingAheadAndDrivesOnWhenItGoes) {
  engine::GameObject& blocker = scene_->CreateObject("Blocker");
  blocker.AddComponent<traffic::TrafficCar>();
  blocker.transform().SetPosition({kLane, 0.6f, -90.0f});
  float closest = 1e9f;
  const auto watch = [&] {
    closest = std::min(closest, blocker.transform().position().z - Car().transform().position().z);
  };
  // Let the car set off, then see it come to a stand behind the blocker.
  ASSERT_TRUE(DriveUntil([&] { return Car().ForwardSpeed() > 3.0f; }, 20.0, watch));
  ASSERT_TRUE(DriveUntil([&] { return std::abs(Car().ForwardSpeed()) < 0.05f; }, 30.0, watch))
      << pilot_->doing();
  EXPECT_GT(closest, 4.5f) << "the car came too close";
  EXPECT_LT(closest, 12.0f) << "the car stopped far short";
  EXPECT_NE(pilot_->doing().find("keeping back"), std::string::npos) << pilot_->doing();
  // It waits as long as the blocker stays.
  ASSERT_FALSE(DriveUntil([&] { return Car().transform().position().z > -95.0f; }, 5.0, watch));
  scene_->Destroy(blocker);
  EXPECT_TRUE(DriveUntil([&] { return Car().transform().position().z > -80.0f; }, 30.0))
      << pilot_->doing();
}

// The first lesson's stop sign stands before the junction at z -90: the car stands in its zone,
// then gives way to a car coming into the junction from the left, and goes once it has gone.
TEST_F(SchoolDrive, StandsAtTheStopSignThenGivesWayToCrossingTraffic) {
  engine::GameObject& stopped = *scene_->Find("Levels/Level0/StopSign8/Screen/Stopped");
  engine::GameObject& crossing = scene_->CreateObject("Crossing car");
  crossing.transform().SetPosition({-42.0f, 0.6f, -92.5f});
  crossing.transform().SetRotation(engine::Quat::Euler(0.0f, 90.0f, 0.0f));  // eastbound
  crossing.AddComponent<traffic::TrafficCar>().Place(0, 0, 0.0f, 8.0f, 1.0f);
  ASSERT_TRUE(DriveUntil([&] { return stopped.activeSelf(); }, 30.0)) << pilot_->doing();
  EXPECT_LT(Car().CurrentSpeed(), 1.0f);
  EXPECT_FALSE(DriveUntil([&] { return Car().transform().position().z > -92.0f; }, 8.0))
      << "drove into the junction in front of the crossing car";
  EXPECT_NE(pilot_->doing().find("giving way"), std::string::npos) << pilot_->doing();
  scene_->Destroy(crossing);
  EXPECT_TRUE(DriveUntil([&] { return Car().transform().position().z > -80.0f; }, 30.0))
      << pilot_->doing();
}

// Without its stop sign the junction at z -90 has nothing to say who goes first: the car slows
// before it while a car comes into it from the left, and drives on once that car has gone.
TEST_F(SchoolDrive, GivesWayAtAJunctionWithoutLightsOrSigns) {
  scene_->Destroy(*scene_->Find("Levels/Level0/StopSign8"));
  engine::GameObject& crossing = scene_->CreateObject("Crossing car");
  crossing.transform().SetPosition({-42.0f, 0.6f, -92.5f});
  crossing.transform().SetRotation(engine::Quat::Euler(0.0f, 90.0f, 0.0f));  // eastbound
  crossing.AddComponent<traffic::TrafficCar>().Place(0, 0, 0.0f, 8.0f, 1.0f);
  float furthest = -1000.0f;
  const auto watch = [&] { furthest = std::max(furthest, Car().transform().position().z); };
  EXPECT_FALSE(DriveUntil([&] { return Car().transform().position().z > -96.0f; }, 15.0, watch))
      << "drove into the junction in front of the crossing car";
  EXPECT_GT(furthest, -104.0f) << "stopped far short of the junction";
  EXPECT_NE(pilot_->doing().find("giving way at the junction"), std::string::npos)
      << pilot_->doing();
  scene_->Destroy(crossing);
  EXPECT_TRUE(DriveUntil([&] { return Car().transform().position().z > -80.0f; }, 30.0))
      << pilot_->doing();
}

TEST_F(SchoolDrive, StopsForNothingWhenTheWayIsClear) {
  // The first checkpoint lies 22 m ahead on a straight street: the car reaches it briskly.
  engine::GameObject& first = *scene_->Find("Levels/Level0/Checkpoint1");
  EXPECT_TRUE(DriveUntil([&] { return first.GetChild(1).activeSelf(); }, 10.0)) << pilot_->doing();
}

// Something the driver cannot see as traffic (here a wall across the lane) stops the car; once
// it has stood stuck for a while it backs off before trying again.
TEST_F(SchoolDrive, BacksOffWhenStuckAgainstSomethingItCannotDriveThrough) {
  engine::GameObject& wall = scene_->CreateObject("Wall");
  wall.transform().SetPosition({kLane, 1.0f, -100.0f});
  wall.AddComponent<engine::BoxCollider>().SetSize({6.0f, 2.0f, 1.0f});
  bool backedOff = false;
  const auto watch = [&] {
    if (pilot_->doing() == "backing out" && Car().ForwardSpeed() < -0.3f) backedOff = true;
  };
  EXPECT_TRUE(DriveUntil([&] { return backedOff; }, 30.0, watch)) << pilot_->doing();
  EXPECT_LT(Car().transform().position().z, -100.0f) << "the car went through the wall";
}

// The lesson's two zones lie on the road the car drives: each one brings its instruction and
// the quarter-speed pause.
TEST_F(SchoolDrive, PassesBothTutorialZonesOnTheWay) {
  engine::GameObject& firstZoneNote = *scene_->Find("Canvas/Tutorial/Notes/Note3");
  engine::GameObject& secondZoneNote = *scene_->Find("Canvas/Tutorial/Notes/Note4");
  float slowest = 1.0f;
  const auto watch = [&] { slowest = std::min(slowest, engine::Time::TimeScale()); };
  ASSERT_TRUE(DriveUntil([&] { return firstZoneNote.activeSelf(); }, 60.0, watch))
      << pilot_->doing();
  EXPECT_FLOAT_EQ(slowest, 0.25f);
  EXPECT_TRUE(DriveUntil([&] { return secondZoneNote.activeSelf(); }, 90.0)) << pilot_->doing();
}

// Lesson 2 with the town's traffic. Its zebra crossing lies across the street the learner drives
// north (x 32.5) just short of a junction; the people wait on the west pavement, so the first
// lane they cross is the southbound one (x 27.5), turning west into the junction. The moment they
// set off, a town car is put on that lane near the crossing, as one might be: standing just over
// the line or driving up to it.
struct ZebraTrafficCase {
  const char* name;
  float frontPastLine;  // metres; negative before it
  float speed;          // m/s
};

class ZebraTraffic : public SchoolDrive, public ::testing::WithParamInterface<ZebraTrafficCase> {
 protected:
  int Level() const override { return 1; }
};

TEST_P(ZebraTraffic, NoTownCarEverRunsIntoThePeopleOnTheCrossing) {
  const ZebraTrafficCase& c = GetParam();
  auto* zebra = scene_->Find("Levels/Level1/Zebra15/Zone")->GetComponent<game::ZebraCrossing>();
  auto* traffic = scene_->FindComponent<traffic::TrafficManager>();
  ASSERT_NE(zebra, nullptr);
  ASSERT_NE(traffic, nullptr);
  std::vector<engine::GameObject*> people;
  for (const auto& person : zebra->Characters) people.push_back(person.TryGet());
  const auto walking = [&] {
    return people.front()->GetComponent<engine::Animator>()->GetBool("Walk");
  };
  ASSERT_TRUE(DriveUntil(walking, 60.0)) << pilot_->doing();

  // The southbound lane's hold before the stripes.
  const traffic::RoadGraph& graph = *traffic->roadGraph();
  int laneIndex = -1;
  float line = 0.0f;
  for (int index = 0; index < graph.LaneCount(); ++index) {
    const traffic::Lane& lane = graph.lane(index);
    for (const traffic::StopPoint& stop : lane.stops()) {
      if (stop.signal.lock().get() != static_cast<const traffic::TrafficSignal*>(zebra)) continue;
      if (lane.DirectionAt(stop.distance).z < -0.5f) {
        laneIndex = index;
        line = stop.distance;
      }
    }
  }
  ASSERT_GE(laneIndex, 0) << "no hold on the southbound lane";
  ASSERT_FALSE(traffic->Cars().empty());
  traffic::TrafficCar& car = *traffic->Cars().front();
  const float middle = line + c.frontPastLine - vehicle::CarModel::kLength * 0.5f;
  car.Place(car.id(), laneIndex, graph.lane(laneIndex).Wrap(middle), c.speed, car.temper());

  const Vec3 size = vehicle::CarModel::BodySize();
  const Vec3 centre = vehicle::CarModel::BodyCentre();
  const auto runOver = [&]() -> std::string {
    for (const traffic::TrafficCar* other : traffic->Cars()) {
      const engine::Transform& body = other->transform();
      for (const engine::GameObject* person : people) {
        const Vec3 at =
            body.rotation().Inverse() * (person->transform().position() - body.position());
        if (std::abs(at.x - centre.x) < size.x * 0.5f + 0.35f &&
            std::abs(at.z - centre.z) < size.z * 0.5f + 0.35f) {
          return other->gameObject().Name() + " ran into " + person->Path();
        }
      }
    }
    return "";
  };
  std::string accident;
  const auto watch = [&] {
    if (accident.empty()) accident = runOver();
  };
  // Everyone gets across: the lesson's reward for letting them shows.
  engine::GameObject& letThemCross = *scene_->Find("Levels/Level1/Zebra15/Screen/LetThemCross");
  EXPECT_TRUE(DriveUntil([&] { return letThemCross.activeSelf(); }, 40.0, watch))
      << pilot_->doing();
  EXPECT_EQ(accident, "");
}

INSTANTIATE_TEST_SUITE_P(Cases, ZebraTraffic,
                         ::testing::Values(ZebraTrafficCase{"standing_just_over_the_line", 0.5f,
                                                            0.0f},
                                           ZebraTrafficCase{"creeping_over_the_line", 0.8f, 2.5f},
                                           ZebraTrafficCase{"rolling_off_the_line", 0.2f, 1.0f},
                                           ZebraTrafficCase{"well_over_the_line", 2.5f, 0.5f},
                                           ZebraTrafficCase{"just_too_close_to_stop", -1.0f, 7.0f},
                                           ZebraTrafficCase{"far_too_close_to_stop", -1.0f, 11.0f},
                                           ZebraTrafficCase{"slowly_up_to_the_line", -0.3f, 3.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace app
