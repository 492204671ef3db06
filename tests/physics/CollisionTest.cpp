/*
 * Checks when the physics world reports a collision and to whom. Most cases place boxes or balls
 * through the fixture, run fixed steps of 0.02 s, then read the counts and journal that a Listener
 * gathered from its callbacks. Starting gaps, speeds and step counts are chosen together, so the
 * bodies have time to meet before anything is read. The flicker cases skip the engine and drive a
 * ContactTracker directly, because the exact number of steps apart matters there.
 */
#include "PhysicsFixture.h"
#include "engine/physics/ContactTracker.h"
#include "engine/core/Layers.h"

namespace engine::testing {
namespace {

using CollisionTest = PhysicsFixture;

TEST_F(CollisionTest, EnterComesOncePerNewContactNotWhileResting) {
  GameObject& ground = Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
  auto& groundEars = ground.AddComponent<Listener>();
  GameObject& ball = Ball("Ball", {0, 2, 0}, {}, /*gravity=*/true);
  auto& ballEars = ball.AddComponent<Listener>();

  // These 150 steps cover 3 s, so the ball spends many of them lying on the ground. A report
  // repeated during that rest would push the count above 1.
  Steps(150);  // fall, land, settle
  EXPECT_EQ(ballEars.Count("Collision"), 1);
  EXPECT_EQ(groundEars.Count("Collision"), 1);
  ASSERT_FALSE(ballEars.heard.empty());
  EXPECT_EQ(ballEars.heard.front().other, "Ground");

  // Lifted clear and dropped again: a new contact.
  ball.transform().SetPosition({0, 2, 0});
  Steps(150);
  EXPECT_EQ(ballEars.Count("Collision"), 2);
  EXPECT_EQ(groundEars.Count("Collision"), 2);
}

// The car's damage rule of the game: only hits on traffic count.
class TrafficDamage : public Behaviour {
 public:
  int hits = 0;
  Vec3 relativeVelocity;
  Vec3 normal;
  void OnCollisionEnter(const Collision& collision) override {
    // The layer tested belongs to the other object, not to the car that owns this script. A hit on
    // another layer leaves the stored velocity and normal untouched.
    if (collision.gameObject().layer() != Layers::NameToLayer("Traffic")) return;
    ++hits;
    relativeVelocity = collision.relativeVelocity;
    normal = collision.normal;
  }
};

TEST_F(CollisionTest, ReceiversFilterByTheOtherSidesLayer) {
  struct Lane {
    const char* obstacle;
    const char* layer;
    int damage;
  };
  const Lane lanes[] = {{"Taxi", "Traffic", 1}, {"Cone", "Obstacle", 0}, {"Wall", "Default", 0}};
  std::vector<TrafficDamage*> damage;
  std::vector<Listener*> ears;
  float z = 0;
  for (const Lane& lane : lanes) {
    // The facing sides start 3 m apart, at x = 3.5 and x = 0.5. At 5 m/s a car closes that in 0.6
    // s, about 30 steps, so the 60 steps below include the hit.
    GameObject& obstacle = Box(lane.obstacle, {4, 0, z}, {1, 1, 1});
    obstacle.SetLayer(Layers::NameToLayer(lane.layer));
    GameObject& car = Box(std::string("Car") + lane.obstacle, {0, 0, z}, {1, 1, 1});
    auto& body = car.AddComponent<Rigidbody>();
    body.SetUseGravity(false);
    body.SetVelocity({5, 0, 0});
    damage.push_back(&car.AddComponent<TrafficDamage>());
    // The unfiltered listener proves that the car did hit its obstacle. Without it, zero damage
    // could also mean that nothing touched.
    ears.push_back(&car.AddComponent<Listener>());
    // Lanes lie 10 m apart and the boxes are 1 m wide, so one lane cannot disturb another.
    z += 10;
  }
  Steps(60);
  for (size_t i = 0; i < std::size(lanes); ++i) {
    SCOPED_TRACE(lanes[i].obstacle);
    EXPECT_EQ(ears[i]->Count("Collision"), 1);
    EXPECT_EQ(damage[i]->hits, lanes[i].damage);
  }
  // Seen from the car: the still taxi comes at it at the car's own speed, from ahead.
  EXPECT_NEAR(damage[0]->relativeVelocity.x, -5.0f, 0.01f);
  // The normal points from the obstacle back towards the car that receives the callback.
  EXPECT_NEAR(damage[0]->normal.x, -1.0f, 0.01f);
}

struct QuietPair {
  const char* name;
  bool firstKinematic;
  bool secondHasBody;
};

class QuietPairTest : public PhysicsFixture, public ::testing::WithParamInterface<QuietPair> {};

// Nothing responds when neither side is a dynamic body, so nothing is reported either.
TEST_P(QuietPairTest, KinematicBodiesReportNoCollisionsWithoutADynamicPartner) {
  GameObject& mover = Box("Mover", {-2, 0, 0}, {1, 1, 1});
  auto& body = mover.AddComponent<Rigidbody>();
  body.SetIsKinematic(true);
  auto& ears = mover.AddComponent<Listener>();
  GameObject& post = Box("Post", {0, 0, 0}, {1, 1, 1});
  if (GetParam().secondHasBody) post.AddComponent<Rigidbody>().SetIsKinematic(true);
  for (int i = 0; i < 40; ++i) {
    // Forty moves of 0.1 m take the mover from x = -2 to x = 2, right through the post and out on
    // the far side.
    mover.transform().Translate({0.1f, 0, 0});
    Steps(1);
  }
  EXPECT_EQ(ears.Count("Collision"), 0);
}

INSTANTIATE_TEST_SUITE_P(Pairs, QuietPairTest,
                         ::testing::Values(QuietPair{"KinematicThroughStatic", true, false},
                                           QuietPair{"KinematicThroughKinematic", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CollisionTest, DynamicBodyHitByAKinematicOneIsPushedAndHearsIt) {
  GameObject& mover = Box("Bulldozer", {-2, 0, 0}, {1, 1, 1});
  mover.AddComponent<Rigidbody>().SetIsKinematic(true);
  GameObject& crate = Box("Crate", {0, 0, 0}, {1, 1, 1});
  crate.AddComponent<Rigidbody>().SetUseGravity(false);
  auto& ears = crate.AddComponent<Listener>();
  // Thirty moves of 0.05 m bring the mover's front face from x = -1.5 to x = 0. The crate's near
  // face starts at x = -0.5, so it has to give way by about 0.5 m, and the check below allows for
  // some slack.
  for (int i = 0; i < 30; ++i) {
    mover.transform().Translate({0.05f, 0, 0});
    Steps(1);
  }
  EXPECT_EQ(ears.Count("Collision"), 1);
  EXPECT_GT(crate.transform().position().x, 0.3f);
}

// Contact flicker: how long a pair must be apart before touching again counts as new.
class FlickerTest : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(FlickerTest, TouchAfterAGapCountsAsNewOnlyAfterEnoughStepsApart) {
  const auto [gap, expectedEnters] = GetParam();
  BoxCollider a;
  BoxCollider b;
  ContactTracker tracker;
  int enters = 0;
  // One simulated step: a touch has to be noted before FinishStep, which turns the notes into
  // events. FinishStep also runs on steps without a touch, as that is how the tracker sees the gap
  // grow.
  auto step = [&](bool touching) {
    if (touching) tracker.Touching(a, b, {}, {}, {});
    for (const auto& event : tracker.FinishStep()) {
      enters += event.kind == ContactTracker::Kind::CollisionEnter ? 1 : 0;
    }
  };
  for (int i = 0; i < 3; ++i) step(true);
  for (int i = 0; i < gap; ++i) step(false);
  for (int i = 0; i < 3; ++i) step(true);
  EXPECT_EQ(enters, expectedEnters);
}

// The values sit on both sides of the limit: one step short of kStepsApartForNewContact still
// continues the old contact, while exactly that many makes a second enter.
INSTANTIATE_TEST_SUITE_P(
    Gaps, FlickerTest,
    ::testing::Values(std::pair{0, 1}, std::pair{1, 1},
                      std::pair{static_cast<int>(ContactTracker::kStepsApartForNewContact) - 1, 1},
                      std::pair{static_cast<int>(ContactTracker::kStepsApartForNewContact), 2},
                      std::pair{50, 2}));

}  // namespace
}  // namespace engine::testing
