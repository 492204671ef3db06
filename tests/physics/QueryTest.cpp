#include <algorithm>

#include "PhysicsFixture.h"
#include "engine/core/Layers.h"

namespace engine::testing {
namespace {

// Along +X from the origin: a trigger zone, a taxi on the traffic layer, then a wall.
class QueryTest : public PhysicsFixture {
 protected:
  void SetUp() override {
    PhysicsFixture::SetUp();
    Box("Zone", {1, 0, 0}, {1, 4, 4}, /*trigger=*/true);
    GameObject& taxi = Box("Taxi", {3, 0, 0}, {1, 1, 1});
    taxi.SetLayer(Layers::NameToLayer("Traffic"));
    taxi.AddComponent<Rigidbody>().SetIsKinematic(true);
    Box("Wall", {6, 0, 0}, {1, 4, 4});
  }

  static std::vector<std::string> Names(const std::vector<Collider*>& colliders) {
    std::vector<std::string> names;
    for (const Collider* collider : colliders) names.push_back(collider->gameObject().Name());
    std::sort(names.begin(), names.end());
    return names;
  }
};

struct RayCase {
  const char* name;
  uint32_t mask;
  QueryTriggers triggers;
  float maxDistance;
  const char* expected;  // nullptr: no hit
  float distance;
};

class RaycastTest : public QueryTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RaycastTest, FindsTheClosestColliderOnTheChosenLayers) {
  const RayCase& ray = GetParam();
  RaycastHit hit;
  const bool found =
      world().Raycast({0, 0, 0}, {2, 0, 0}, ray.maxDistance, hit, ray.mask, ray.triggers);
  if (ray.expected == nullptr) {
    EXPECT_FALSE(found);
    return;
  }
  ASSERT_TRUE(found);
  EXPECT_EQ(hit.collider->gameObject().Name(), ray.expected);
  EXPECT_NEAR(hit.distance, ray.distance, 1e-3f);
  EXPECT_NEAR(hit.point.x, ray.distance, 1e-3f);
  EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
}

// Masks made before any layer is named, so by index: Traffic is layer 6 in these tests.
const uint32_t kNoTraffic = Layers::kAll & ~Layers::MaskOf(6);

INSTANTIATE_TEST_SUITE_P(
    Rays, RaycastTest,
    ::testing::Values(
        RayCase{"SolidsOnly", Layers::kAll, QueryTriggers::Ignore, 100, "Taxi", 2.5f},
        RayCase{"WithTriggers", Layers::kAll, QueryTriggers::Collide, 100, "Zone", 0.5f},
        RayCase{"SkipTraffic", kNoTraffic, QueryTriggers::Ignore, 100, "Wall", 5.5f},
        RayCase{"OnlyTraffic", Layers::MaskOf(6), QueryTriggers::Collide, 100, "Taxi", 2.5f},
        RayCase{"TooShort", Layers::kAll, QueryTriggers::Ignore, 2.0f, nullptr, 0},
        RayCase{"NoLayers", 0u, QueryTriggers::Collide, 100, nullptr, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QueryTest, OverlapsReportEachColliderOnceByLayerAndTriggerChoice) {
  EXPECT_EQ(Names(world().OverlapSphere({2, 0, 0}, 1.0f)), (std::vector<std::string>{"Taxi"}));
  EXPECT_EQ(Names(world().OverlapSphere({2, 0, 0}, 1.0f, Layers::kAll, QueryTriggers::Collide)),
            (std::vector<std::string>{"Taxi", "Zone"}));
  EXPECT_EQ(Names(world().OverlapBox({4, 0, 0}, {2.2f, 0.5f, 0.5f})),
            (std::vector<std::string>{"Taxi", "Wall"}));
  EXPECT_EQ(Names(world().OverlapBox({4, 0, 0}, {2.2f, 0.5f, 0.5f}, Quat::Identity(), kNoTraffic)),
            (std::vector<std::string>{"Wall"}));
  EXPECT_TRUE(world().OverlapSphere({0, 10, 0}, 1.0f).empty());
}

TEST_F(QueryTest, DisabledOrDestroyedCollidersAreGoneFromQueriesAtOnce) {
  RaycastHit hit;
  scene().Find("Taxi")->GetComponent<BoxCollider>()->SetEnabled(false);
  ASSERT_TRUE(world().Raycast({0, 0, 0}, Vec3::Right(), 100, hit));
  EXPECT_EQ(hit.collider->gameObject().Name(), "Wall");
  Destroy(*scene().Find("Wall"));
  EXPECT_FALSE(world().Raycast({0, 0, 0}, Vec3::Right(), 100, hit));
}

using SceneryTest = PhysicsFixture;

TEST_F(SceneryTest, StillSceneryMovedByCodeIsNoticedSoonAndThenFollowedEveryStep) {
  GameObject& boom = Box("Boom", {0, 0, 0}, {1, 1, 1});
  RaycastHit hit;
  auto seenAt = [&](float x) {
    return world().Raycast({x, 5, 0}, Vec3::Down(), 10, hit) && hit.collider != nullptr &&
           hit.collider->gameObject().Name() == "Boom";
  };
  Steps(20);

  // One jump of a still piece shows within one round of slices.
  boom.transform().SetPosition({3, 0, 0});
  Steps(static_cast<int>(PhysicsWorld::kSceneryScanSteps));
  EXPECT_TRUE(seenAt(3.0f));
  EXPECT_FALSE(seenAt(0.0f));

  // From then on it is followed step by step: the ray just inside the new leading edge would
  // miss a pose even one step old.
  for (int step = 0; step < 20; ++step) {
    boom.transform().Translate({0.1f, 0, 0});
    Steps(1);
    ASSERT_TRUE(seenAt(boom.transform().position().x + 0.45f)) << "step " << step;
  }
}

TEST_F(SceneryTest, TriggerRidingOnABodyFollowsItExactlyEvenAfterAStop) {
  GameObject& car = scene().CreateObject("Car");
  auto& body = car.AddComponent<Rigidbody>();
  body.SetUseGravity(false);
  GameObject& sensor = Box("Sensor", {}, {1, 1, 1}, /*trigger=*/true);
  sensor.SetParent(&car);
  sensor.GetComponent<BoxCollider>()->SetEnabled(false);  // re-attach under its new parent
  sensor.GetComponent<BoxCollider>()->SetEnabled(true);
  ASSERT_EQ(sensor.GetComponent<BoxCollider>()->attachedRigidbody(), &body);

  auto sensorAt = [&](float x) {
    for (Collider* found :
         world().OverlapSphere({x, 0, 0}, 0.01f, Layers::kAll, QueryTriggers::Collide)) {
      if (found->gameObject().Name() == "Sensor") return true;
    }
    return false;
  };
  Steps(static_cast<int>(PhysicsWorld::kStillStepsBeforeSlices) * 2);  // parked a long while
  body.SetVelocity({10, 0, 0});
  for (int step = 0; step < 10; ++step) {
    Steps(1);
    // The sensor is placed before each step, so it trails its body by that step's move.
    const float x = car.transform().position().x - 0.2f;
    ASSERT_TRUE(sensorAt(x + 0.45f)) << "step " << step;
  }
}

}  // namespace
}  // namespace engine::testing
