/*
 * Checks the enter, stay and exit callbacks of trigger zones. Listeners on the zone, the visitor
 * or both write down each callback with the world's step count, and the tests compare these
 * journals with the path of the moving body. Several cases change the world in the middle: a
 * callback removes one side, a zone is switched off and on, time is stopped, or another scene is
 * loaded. Start positions and speeds decide on which step a pair begins to overlap, so they belong
 * together with the step counts.
 */
#include <cmath>

#include "PhysicsFixture.h"
#include "engine/core/Time.h"
#include "engine/core/Layers.h"

namespace engine::testing {
namespace {

using TriggerTest = PhysicsFixture;

TEST_F(TriggerTest, BodyPassingThroughGetsOneEnterAStayPerStepInsideAndOneExit) {
  auto& zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, /*trigger=*/true).AddComponent<Listener>();
  GameObject& ballObject = Ball("Ball", {-5, 0, 0}, {5, 0, 0});
  auto& ball = ballObject.AddComponent<Listener>();
  // At 5 m/s the ball covers 0.1 m per step, so 100 steps take it from x = -5 to x = 5. It
  // overlaps the zone between x = -1.5 and x = 1.5.
  Steps(100);

  for (Listener* side : {&zone, &ball}) {
    SCOPED_TRACE(side->gameObject().Name());
    // Stops here if the journal is too short, because front and back below need entries to read.
    ASSERT_GE(side->heard.size(), 3u);
    const Heard& enter = side->heard.front();
    const Heard& exit = side->heard.back();
    EXPECT_EQ(enter.callback, "Enter");
    EXPECT_EQ(exit.callback, "Exit");
    EXPECT_EQ(enter.other, side == &zone ? "Ball" : "Zone");
    EXPECT_EQ(side->Count("Enter"), 1);
    EXPECT_EQ(side->Count("Exit"), 1);
    // One stay on every step between entering and leaving, none elsewhere.
    ASSERT_EQ(side->Count("Stay"), static_cast<int>(exit.step - enter.step - 1));
    for (size_t i = 1; i + 1 < side->heard.size(); ++i) {
      EXPECT_EQ(side->heard[i].callback, "Stay");
      // With the enter at index 0, the stay at index i has to arrive i steps later. A skipped or
      // doubled step would break this match.
      EXPECT_EQ(side->heard[i].step, enter.step + i);
    }
  }
  // Ball radius 0.5 plus half a 2 m zone: 3 m of overlap at 0.1 m per step.
  EXPECT_NEAR(static_cast<double>(zone.Count("Stay") + 1), 30.0, 1.0);
  // A trigger blocks nothing.
  EXPECT_FLOAT_EQ(ballObject.GetComponent<Rigidbody>()->velocity().x, 5.0f);
  // The full 10 m were covered, so the zone did not slow the ball at any point.
  EXPECT_NEAR(ballObject.transform().position().x, 5.0f, 1e-3f);
}

// Ways a zone's enter callback can take a side out of the world.
struct LeavingCase {
  const char* name;
  // Runs inside the zone's enter callback, while the world is still delivering that event.
  std::function<void(GameObject& zone, GameObject& ball)> leave;
  int ballEnters;  // the other side still hears the event under way, unless it left itself
};

class TriggerLeavingTest : public PhysicsFixture,
                           public ::testing::WithParamInterface<LeavingCase> {};

TEST_P(TriggerLeavingTest, EnterCallbackThatRemovesASideEndsThePairWithoutExit) {
  GameObject& zoneObject = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
  auto& zone = zoneObject.AddComponent<Listener>();
  GameObject& ballObject = Ball("Ball", {-2, 0, 0}, {2, 0, 0});
  auto& ball = ballObject.AddComponent<Listener>();
  // The listeners' journals outlive a destroyed object.
  std::shared_ptr<Object> keepZone = zone.shared_from_this();
  // The test reads both journals after the objects may have been destroyed. Without these shared
  // pointers the references zone and ball could dangle.
  std::shared_ptr<Object> keepBall = ball.shared_from_this();
  // The zone hears the event before the ball does, which is why a ball removed here counts no
  // enter of its own.
  zone.onEnter = [&](Listener&, Collider&) { GetParam().leave(zoneObject, ballObject); };

  // The ball starts 0.5 m short of touching and moves 0.04 m per step, so the enter comes around
  // step 13 of these 30.
  Steps(30);
  ASSERT_EQ(zone.Count("Enter"), 1);
  Steps(200);  // long past the point where the ball would have left
  // The zone's whole journal is that one enter: no stay and no exit follow, whichever side left.
  EXPECT_EQ(zone.heard.size(), 1u);
  EXPECT_EQ(ball.Count("Enter"), GetParam().ballEnters);
  EXPECT_EQ(ball.Count("Stay") + ball.Count("Exit"), 0);
  // The world must also forget the pair itself, not just stop reporting it.
  EXPECT_EQ(world().OverlapCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, TriggerLeavingTest,
    ::testing::Values(
        LeavingCase{"DisableZoneCollider",
                    [](GameObject& zone, GameObject&) {
                      zone.GetComponent<BoxCollider>()->SetEnabled(false);
                    },
                    1},
        LeavingCase{"DeactivateZone", [](GameObject& zone, GameObject&) { zone.SetActive(false); },
                    1},
        LeavingCase{"DestroyZone", [](GameObject& zone, GameObject&) { Destroy(zone); }, 1},
        LeavingCase{"DestroyBall", [](GameObject&, GameObject& ball) { Destroy(ball); }, 0},
        LeavingCase{"DeactivateBall", [](GameObject&, GameObject& ball) { ball.SetActive(false); },
                    0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TriggerTest, ReenabledZoneReportsTheBodyStillInsideAsANewEntry) {
  GameObject& zoneObject = Box("Zone", {0, 0, 0}, {4, 2, 2}, true);
  auto& zone = zoneObject.AddComponent<Listener>();
  Ball("Ball", {-3, 0, 0}, {1, 0, 0});
  zone.onEnter = [](Listener& self, Collider&) {
    // Switches the collider off on the first enter only. Doing so on the second as well would
    // suppress the exit that the test waits for.
    if (self.Count("Enter") == 1) self.gameObject().GetComponent<BoxCollider>()->SetEnabled(false);
  };
  // The ball touches the zone at x = -2.5, after about 25 steps of 0.02 m, and is near x = -2.2
  // when these steps end, well inside the zone's reach.
  Steps(40);
  ASSERT_EQ(zone.Count("Enter"), 1);
  zoneObject.GetComponent<BoxCollider>()->SetEnabled(true);
  // Another 6 m bring the ball to about x = 3.8, beyond the far limit of 2.5. The single exit
  // therefore belongs to the second entry, as switching the zone off sent none.
  Steps(300);
  EXPECT_EQ(zone.Count("Enter"), 2);
  EXPECT_EQ(zone.Count("Exit"), 1);
}

// A trigger event needs a rigid body on at least one side.
struct PartnerCase {
  const char* name;
  bool body;
  bool kinematic;
  int enters;
};

class TriggerPartnerTest : public PhysicsFixture,
                           public ::testing::WithParamInterface<PartnerCase> {};

TEST_P(TriggerPartnerTest, OnlyBodiesSetOffAZone) {
  auto& zone = Box("Zone", {0, 0, 0}, {4, 4, 4}, true).AddComponent<Listener>();
  // The partner lies wholly inside the zone from the start, so no motion is needed to set off the
  // enter.
  GameObject& partner = Box("Partner", {0, -1, 0}, {1, 1, 1});
  if (GetParam().body) {
    auto& body = partner.AddComponent<Rigidbody>();
    body.SetUseGravity(false);
    body.SetIsKinematic(GetParam().kinematic);
  }
  Steps(20);
  EXPECT_EQ(zone.Count("Enter"), GetParam().enters);
  // The first of the 20 steps brings the enter and the other 19 a stay. For static scenery the
  // product is 0, so stays are ruled out too.
  EXPECT_EQ(zone.Count("Stay"), GetParam().enters * 19);
}

INSTANTIATE_TEST_SUITE_P(Partners, TriggerPartnerTest,
                         ::testing::Values(PartnerCase{"StaticScenery", false, false, 0},
                                           PartnerCase{"KinematicBody", true, true, 1},
                                           PartnerCase{"DynamicBody", true, false, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// The rule zones of the game react to the player's car by tag and to town traffic by layer.
class TagAndLayerZone : public Behaviour {
 public:
  int playerEntries = 0;
  int trafficEntries = 0;
  void OnTriggerEnter(Collider& other) override {
    // Tag and layer are read from the object that holds the collider, here the child Shell, not
    // from the car that holds the body.
    if (other.gameObject().CompareTag("Player")) ++playerEntries;
    if (other.gameObject().layer() == Layers::NameToLayer("Traffic")) ++trafficEntries;
  }
};

TEST_F(TriggerTest, ZonesTellThePlayerFromTrafficByTagAndLayer) {
  // The zone is 6 m deep in z, from -3 to 3, so it catches both cars. They drive at z = -2 and z =
  // 2 and cannot touch each other.
  auto& zone = Box("Zone", {0, 0, 0}, {2, 2, 6}, true).AddComponent<TagAndLayerZone>();

  // The player's car: scripts on the body's object, the tagged collider on a child.
  GameObject& car = scene().CreateObject("Car");
  car.transform().SetPosition({-4, 0, -2});
  auto& carBody = car.AddComponent<Rigidbody>();
  carBody.SetUseGravity(false);
  carBody.SetVelocity({4, 0, 0});
  auto& carEars = car.AddComponent<Listener>();
  GameObject& shell = scene().CreateObject("Shell", &car);
  shell.SetTag("Player");
  shell.AddComponent<BoxCollider>().SetSize({1.8f, 1.4f, 1.0f});

  GameObject& traffic = Box("Taxi", {-4, 0, 2}, {1.8f, 1.4f, 1.0f});
  traffic.SetLayer(Layers::NameToLayer("Traffic"));
  auto& taxiBody = traffic.AddComponent<Rigidbody>();
  taxiBody.SetUseGravity(false);
  taxiBody.SetVelocity({4, 0, 0});

  // In 3 s at 4 m/s both cars go from x = -4 to x = 8, which takes them into the zone and out
  // again.
  Steps(150);
  EXPECT_EQ(zone.playerEntries, 1);
  EXPECT_EQ(zone.trafficEntries, 1);
  // The car's own scripts hear about the child collider's entry, naming the zone.
  ASSERT_EQ(carEars.Count("Enter"), 1);
  EXPECT_EQ(carEars.heard.front().other, "Zone");
  EXPECT_EQ(carEars.Count("Exit"), 1);
}

TEST_F(TriggerTest, SleepingBodyInsideAZoneStillStaysEveryStep) {
  Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
  auto& zone = Box("Zone", {0, 1, 0}, {4, 4, 4}, true).AddComponent<Listener>();
  GameObject& ball = Ball("Ball", {0, 0.5f, 0}, {}, /*gravity=*/true);
  Steps(300);
  // The stays counted below prove something about sleeping bodies only if the ball has really
  // fallen asleep by now.
  ASSERT_TRUE(ball.GetComponent<Rigidbody>()->IsSleeping());
  const int before = zone.Count("Stay");
  Steps(50);
  EXPECT_EQ(zone.Count("Stay"), before + 50);
  EXPECT_EQ(zone.Count("Exit"), 0);
}

TEST_F(TriggerTest, TimeScaleZeroStepsNothing) {
  auto& zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true).AddComponent<Listener>();
  // The ball already overlaps the zone, with its edge at x = -0.7 against a face at x = -1. An
  // enter is due on the very first step, so silence means that no step ran.
  GameObject& ball = Ball("Ball", {-1.2f, 0, 0}, {5, 0, 0});
  Time::SetTimeScale(0.0f);
  Steps(50);
  EXPECT_EQ(world().StepCount(), 0u);
  EXPECT_TRUE(zone.heard.empty());
  EXPECT_FLOAT_EQ(ball.transform().position().x, -1.2f);
  // The scale is set through a static call, and the fixture's TearDown restores just the log echo.
  // Setting it back here keeps later tests running at normal speed.
  Time::SetTimeScale(1.0f);
  // A single step follows, although 50 frames passed while time stood still: the stopped time is
  // not caught up.
  Steps(1);
  EXPECT_EQ(world().StepCount(), 1u);
  EXPECT_EQ(zone.Count("Enter"), 1);
}

TEST_F(TriggerTest, SceneLoadBuildsANewWorldAndSendsNoExitsOnTheWay) {
  auto& zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true).AddComponent<Listener>();
  std::shared_ptr<Object> keepZone = zone.shared_from_this();  // outlives its scene
  Ball("Ball", {0, 0, 0});
  Steps(5);
  ASSERT_EQ(zone.Count("Enter"), 1);
  const int heardBefore = static_cast<int>(zone.heard.size());

  engine_.Scenes().RegisterBuilder(
      "Town", [](Scene& town) { town.CreateObject("Post").AddComponent<BoxCollider>(); });
  ASSERT_TRUE(engine_.Scenes().LoadNow("Town"));
  // No frame runs between the two readings, so any new entry would come from tearing down the old
  // scene.
  EXPECT_EQ(zone.heard.size(), static_cast<size_t>(heardBefore));
  PhysicsWorld* newWorld = scene().FindService<PhysicsWorld>();
  ASSERT_NE(newWorld, nullptr);
  // Just the collider of Post is counted. The old zone and ball must not show up in the new world.
  EXPECT_EQ(newWorld->ColliderCount(), 1u);
  EXPECT_EQ(newWorld->BodyCount(), 0u);
}

}  // namespace
}  // namespace engine::testing
