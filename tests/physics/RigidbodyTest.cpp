/*
 * Checks how a Rigidbody moves its object and how it ties in with transforms and colliders. The
 * motion cases set up a body, run steps of 0.02 s and compare the pose and velocity with values
 * worked out by hand or by formula. Others look at which body a collider is attached to, after
 * different assembly orders and after the body is destroyed. The last group feeds unusable numbers
 * to the setters and expects an exception with the old values intact.
 */
#include <cmath>
#include <limits>
#include <stdexcept>

#include "PhysicsFixture.h"

namespace engine::testing {
namespace {

using RigidbodyTest = PhysicsFixture;

TEST_F(RigidbodyTest, KinematicBodyStopsDeadAndThenGoesWhereCodePutsIt) {
  GameObject& ball = Ball("Ball", {0, 10, 0}, {3, 0, 0}, /*gravity=*/true);
  auto& body = *ball.GetComponent<Rigidbody>();
  Steps(10);
  // Makes sure that the ball is really falling, so the zero velocity checked next comes from the
  // switch to kinematic.
  ASSERT_GT(std::fabs(body.velocity().y), 0.5f);

  body.SetIsKinematic(true);
  // Read before any step runs: the switch itself clears the velocity.
  EXPECT_EQ(body.velocity(), Vec3::Zero());
  const Vec3 stopped = ball.transform().position();
  Steps(50);
  // The comparison is exact, because a kinematic body that nobody moves must not drift at all,
  // even with gravity enabled.
  EXPECT_EQ(ball.transform().position(), stopped);
  EXPECT_EQ(body.velocity(), Vec3::Zero());

  // Driven by code: the body reports the speed of the move.
  const Vec3 moved = stopped + Vec3{0.1f, 0, 0};
  ball.transform().SetPosition(moved);
  Steps(1);
  // The speed is derived from the move: 0.1 m in one step of 0.02 s gives 5 m/s.
  EXPECT_NEAR(body.velocity().x, 5.0f, 1e-3f);
  EXPECT_EQ(ball.transform().position(), moved);

  // Back to dynamic: it starts at rest and falls again.
  body.SetIsKinematic(false);
  // The 5 m/s derived from the last move must not carry over, or the ball would fly off sideways
  // once it is dynamic.
  EXPECT_EQ(body.velocity(), Vec3::Zero());
  Steps(10);
  EXPECT_LT(ball.transform().position().y, stopped.y - 0.1f);
}

class DragTest : public PhysicsFixture, public ::testing::WithParamInterface<float> {};

TEST_P(DragTest, CoastingBodyLosesSpeedAsTheFormulaSays) {
  const float drag = GetParam();
  GameObject& ball = Ball("Ball", {0, 0, 0}, {10, 0, 0});
  ball.GetComponent<Rigidbody>()->SetDrag(drag);
  double expected = 10.0;
  double distance = 0.0;
  for (int step = 0; step < 50; ++step) {
    // Drag divides the speed once per step, and the move then uses the reduced speed, so the order
    // of these two lines matters. With drag 5 the divisor is 1.1: the first step leaves 9.09 m/s
    // and covers 0.182 m. With drag 0 the speed stays at 10.
    expected *= 1.0 / (1.0 + drag * kStep);
    distance += expected * kStep;
    Steps(1);
  }
  // The tolerance scales with the expected speed, since high drag leaves very little: at drag 10
  // about 0.001 m/s remains after 50 steps.
  EXPECT_NEAR(ball.GetComponent<Rigidbody>()->velocity().x, expected, expected * 1e-4);
  EXPECT_NEAR(ball.transform().position().x, distance, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Drags, DragTest, ::testing::Values(0.0f, 1.0f, 5.0f, 10.0f));

TEST_F(RigidbodyTest, FallingBodyComesToRestOnTheGroundAndWritesItsPose) {
  Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
  GameObject& ball = Ball("Ball", {0, 3, 0}, {}, /*gravity=*/true);
  Steps(200);
  // The ground's top face is at y = 0, so a ball of radius 0.5 rests with its centre at 0.5.
  EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.02f);
  EXPECT_NEAR(ball.GetComponent<Rigidbody>()->velocity().Magnitude(), 0.0f, 0.05f);
}

TEST_F(RigidbodyTest, SettingTheTransformTeleportsADynamicBodyAndKeepsItsVelocity) {
  GameObject& ball = Ball("Ball", {0, 0, 0}, {1, 0, 0});
  Steps(5);
  ball.transform().SetPosition({20, 5, 0});
  Steps(10);
  // The new position replaces the simulated one, and motion goes on from there: 10 steps at 1 m/s
  // add 0.2 m to x = 20. The ball has no gravity, so y stays at 5.
  EXPECT_NEAR(ball.transform().position().x, 20.2f, 1e-4f);
  EXPECT_NEAR(ball.transform().position().y, 5.0f, 1e-4f);
  EXPECT_NEAR(ball.GetComponent<Rigidbody>()->velocity().x, 1.0f, 1e-5f);
}

class FreezeRotationTest : public PhysicsFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(FreezeRotationTest, FrozenBodyKeepsItsOrientationUnderTorque) {
  GameObject& crate = Box("Crate", {0, 0, 0}, {1, 1, 1});
  auto& body = crate.AddComponent<Rigidbody>();
  body.SetUseGravity(false);
  body.SetFreezeRotation(GetParam());
  // Both runs get the same impulse. The unfrozen run shows that it is strong enough to turn the
  // crate, which gives the frozen result its meaning.
  body.AddTorque({0, 5, 0}, ForceMode::Impulse);
  Steps(20);
  const float turned = Quat::Angle(crate.transform().rotation(), Quat::Identity());
  if (GetParam()) {
    EXPECT_FLOAT_EQ(turned, 0.0f);
  } else {
    EXPECT_GT(turned, 10.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(Frozen, FreezeRotationTest, ::testing::Bool());

TEST_F(RigidbodyTest, ChildCollidersJoinTheirParentsBody) {
  Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
  GameObject& cart = scene().CreateObject("Cart");
  cart.transform().SetPosition({0, 3, 0});
  for (auto [name, x] : {std::pair{"Left", -1.0f}, std::pair{"Right", 1.0f}}) {
    GameObject& side = scene().CreateObject(name, &cart);
    side.transform().SetLocalPosition({x, 0, 0});
    side.AddComponent<BoxCollider>().SetSize({1, 1, 1});
  }
  // The body arrives after both child colliders exist, so it has to pick up colliders that are
  // already in the world below its object.
  auto& body = cart.AddComponent<Rigidbody>();
  Steps(200);

  // Both boxes rest on the ground as one rigid cart.
  EXPECT_NEAR(cart.transform().position().y, 0.5f, 0.02f);
  // A cart carried by one side only would tip over, so staying level shows that both boxes bear on
  // the ground.
  EXPECT_LT(Quat::Angle(cart.transform().rotation(), Quat::Identity()), 1.0f);
  for (const char* name : {"Left", "Right"}) {
    auto* collider = cart.Find(name)->GetComponent<BoxCollider>();
    EXPECT_EQ(collider->attachedRigidbody(), &body) << name;
  }
  RaycastHit hit;
  // The ray falls at x = 1, through the right-hand box. The hit names the child's own collider but
  // the parent's body.
  ASSERT_TRUE(world().Raycast({1, 5, 0}, Vec3::Down(), 10, hit));
  EXPECT_EQ(hit.collider, cart.Find("Right")->GetComponent<BoxCollider>());
  EXPECT_EQ(hit.rigidbody, &body);
}

// Colliders and bodies come to life in any order; the collider ends up on the body either way.
class AssemblyOrderTest : public PhysicsFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(AssemblyOrderTest, ColliderFallsWithItsBodyWhicheverCameFirst) {
  GameObject& crate = scene().CreateObject("Crate");
  crate.transform().SetPosition({0, 10, 0});
  const bool colliderFirst = GetParam();
  if (colliderFirst) crate.AddComponent<BoxCollider>();
  auto& body = crate.AddComponent<Rigidbody>();
  if (!colliderFirst) crate.AddComponent<BoxCollider>();
  EXPECT_EQ(crate.GetComponent<BoxCollider>()->attachedRigidbody(), &body);
  // The counts are read before any step: joining the world and attaching happen as the components
  // are added, without leaving a second entry behind.
  EXPECT_EQ(world().BodyCount(), 1u);
  EXPECT_EQ(world().ColliderCount(), 1u);
  // Half a second of falling. A collider without its body would be static and stay at y = 10.
  Steps(25);
  EXPECT_LT(crate.transform().position().y, 9.0f);
}

// The generated suffix shows the order under test: a parameter of true adds the collider first.
INSTANTIATE_TEST_SUITE_P(Orders, AssemblyOrderTest, ::testing::Bool(), [](const auto& info) {
  return std::string(info.param ? "ColliderFirst" : "BodyFirst");
});

TEST_F(RigidbodyTest, DestroyedBodyLeavesItsColliderAsStaticScenery) {
  GameObject& crate = Box("Crate", {0, 10, 0}, {1, 1, 1});
  auto& body = crate.AddComponent<Rigidbody>();
  Steps(10);
  Destroy(body);
  Steps(1);
  auto* box = crate.GetComponent<BoxCollider>();
  ASSERT_TRUE(box->IsInWorld());
  EXPECT_EQ(box->attachedRigidbody(), nullptr);
  // The height is noted once the body is gone, so the 20 further steps must leave it exactly the
  // same.
  const float y = crate.transform().position().y;
  Steps(20);
  EXPECT_EQ(crate.transform().position().y, y);
  RaycastHit hit;
  EXPECT_TRUE(world().Raycast({0, 20, 0}, Vec3::Down(), 30, hit));
  EXPECT_EQ(hit.collider, box);
}

// Every setter refuses what physics cannot use, says why, and keeps the value it had.
struct BadInput {
  const char* name;
  // Calls one setter with a bad value. The object it receives carries a box, a sphere and a body,
  // so each entry can fetch the component it needs.
  std::function<void(GameObject&)> apply;
};

class BadInputTest : public PhysicsFixture, public ::testing::WithParamInterface<BadInput> {};

TEST_P(BadInputTest, IsRefusedWithAMessageAndChangesNothing) {
  GameObject& thing = scene().CreateObject("Thing");
  auto& box = thing.AddComponent<BoxCollider>();
  auto& sphere = thing.AddComponent<SphereCollider>();
  auto& body = thing.AddComponent<Rigidbody>();
  body.SetMass(2.0f);
  body.SetDrag(0.5f);
  try {
    GetParam().apply(thing);
    // FAIL records the failure and returns from the test, so a setter that accepts the value never
    // reaches the checks below.
    FAIL() << "accepted";
  } catch (const std::invalid_argument& error) {
    // The message has to name the object in quotes, so that whoever reads it can find the culprit
    // in a scene.
    EXPECT_NE(std::string(error.what()).find("'Thing'"), std::string::npos) << error.what();
  }
  EXPECT_EQ(body.mass(), 2.0f);
  EXPECT_EQ(body.drag(), 0.5f);
  // Angular drag, box size and radius are not set in this test, so these three checks expect the
  // defaults. Mass and drag were set above.
  EXPECT_EQ(body.angularDrag(), 0.05f);
  EXPECT_EQ(box.size(), Vec3::One());
  EXPECT_EQ(sphere.radius(), 0.5f);
}

// NaN needs its own cases because every ordered comparison with it is false: a plain "less than
// zero" test would let it through.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Setters, BadInputTest,
    ::testing::Values(
        BadInput{"ZeroMass", [](GameObject& o) { o.GetComponent<Rigidbody>()->SetMass(0); }},
        BadInput{"NegativeMass", [](GameObject& o) { o.GetComponent<Rigidbody>()->SetMass(-1); }},
        BadInput{"NaNMass", [](GameObject& o) { o.GetComponent<Rigidbody>()->SetMass(kNaN); }},
        BadInput{"NegativeDrag",
                 [](GameObject& o) { o.GetComponent<Rigidbody>()->SetDrag(-0.1f); }},
        BadInput{"InfiniteAngularDrag",
                 [](GameObject& o) { o.GetComponent<Rigidbody>()->SetAngularDrag(kInfinity); }},
        BadInput{"NegativeBoxEdge",
                 [](GameObject& o) {
                   o.GetComponent<BoxCollider>()->SetSize({1, -1, 1});
                 }},
        BadInput{"NaNBoxEdge",
                 [](GameObject& o) {
                   o.GetComponent<BoxCollider>()->SetSize({kNaN, 1, 1});
                 }},
        BadInput{"NegativeRadius",
                 [](GameObject& o) { o.GetComponent<SphereCollider>()->SetRadius(-2); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine::testing
