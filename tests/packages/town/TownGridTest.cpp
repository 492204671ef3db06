#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Mesh.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/SceneError.h"
#include "packages/town/TownComponents.h"
#include "packages/town/TownGrid.h"
#include "packages/traffic/RoadGraph.h"
#include "packages/traffic/TrafficManager.h"

namespace town {
namespace {

using engine::Vec3;
using traffic::Lane;
using traffic::RoadGraph;
using traffic::StopPoint;
using traffic::TrafficManager;

// A 3 × 3 town of 40 m blocks and 10 m streets (pitch 50 m, junctions at -75, -25, 25, 75),
// placed away from the world's origin so the queries must take its position into account.
// Junction (1, 1), index 5, has lights and a zebra crossing; the middle block is a park; the
// river runs north.
class TownGridTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;
  const Vec3 kOrigin{100.0f, 0.0f, -40.0f};

  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::Log::ClearCapture();
    engine_.AddSystem(std::make_unique<engine::PhysicsSystem>());
    engine_.Scenes().RegisterBuilder("Town", [this](engine::Scene& scene) {
      engine::GameObject& traffic = scene.CreateObject("Traffic");
      traffic.SetActive(false);
      manager_ = &traffic.AddComponent<TrafficManager>();
      engine::GameObject& holder = scene.CreateObject("Town");
      holder.transform().SetPosition(kOrigin);
      town_ = &holder.AddComponent<TownGrid>();
      town_->SetBlocksX(3);
      town_->SetBlocksZ(3);
      town_->SetBlockSize(40.0f);
      town_->SetRoadWidth(10.0f);
      town_->SetPavementWidth(3.0f);
      town_->traffic = engine::Ref<TrafficManager>(manager_);
      town_->lightJunctions = {5};
      town_->zebraJunctions = {5};
      town_->stopJunctions = {0, 99};
      town_->parkBlock = 4;
      town_->riverEdge = TownEdge::North;
      town_->bankTag = "Deep water";
    });
  }
  void TearDown() override { engine::Log::SetEcho(true); }

  void Open() {
    ASSERT_TRUE(engine_.Scenes().LoadNow("Town"));
    engine_.RunFrames(1, kFrame);
  }
  // A point of the town's frame in the world.
  Vec3 At(float x, float z) const { return kOrigin + Vec3{x, 0.0f, z}; }
  engine::Scene& scene() { return *engine_.ActiveScene(); }
  engine::PhysicsWorld& world() { return scene().Service<engine::PhysicsWorld>(); }

  engine::Engine engine_;
  TrafficManager* manager_ = nullptr;
  TownGrid* town_ = nullptr;
};

TEST_F(TownGridTest, TheTrafficDrivesRoundEveryBlockOnTheRoadInItsOwnLane) {
  Open();
  const std::shared_ptr<RoadGraph>& graph = manager_->roadGraph();
  ASSERT_NE(graph, nullptr) << "the town hands its road graph to the traffic";
  EXPECT_EQ(graph, town_->roadGraph());
  ASSERT_EQ(graph->LaneCount(), 9 + 1) << "a loop per block and one round the town";
  for (int index = 0; index < graph->LaneCount(); ++index) {
    const Lane& lane = graph->lane(index);
    for (float along = 0.0f; along < lane.Length(); along += 1.0f) {
      const Vec3 at = lane.PositionAt(along);
      const bool onRoad = town_->JunctionAt(at) || town_->LaneAt(at);
      ASSERT_TRUE(onRoad) << "lane " << index << " leaves the road at " << along << " m";
      if (auto spot = town_->LaneAt(at)) {
        ASSERT_GT(Vec3::Dot(HeadingVector(spot->heading), lane.DirectionAt(along)), 0.7f)
            << "lane " << index << " runs against the traffic at " << along << " m";
      }
    }
  }
}

TEST_F(TownGridTest, LoopsWaitAtTheLinesBeforeTheZebraOfALitJunctionAndNowhereElse) {
  Open();
  const std::shared_ptr<RoadGraph>& graph = manager_->roadGraph();
  EXPECT_EQ(town_->JunctionCentre(1, 1), At(-25.0f, -25.0f));
  int stops = 0;
  for (int index = 0; index < graph->LaneCount(); ++index) {
    const Lane& lane = graph->lane(index);
    for (const StopPoint& stop : lane.stops()) {
      if (stop.sign) continue;  // the stop-sign junction's lines, below
      ++stops;
      // 4.5 m before the junction's square: behind the zebra, heading into the junction.
      const Vec3 line = lane.PositionAt(stop.distance);
      const Vec3 ahead = lane.PositionAt(stop.distance + 4.5f + 0.6f);
      EXPECT_FALSE(town_->JunctionAt(line).has_value()) << "lane " << index;
      ASSERT_TRUE(town_->JunctionAt(ahead).has_value()) << "lane " << index;
      EXPECT_EQ(*town_->JunctionAt(ahead), (JunctionId{1, 1})) << "lane " << index;
      EXPECT_NE(stop.signal.lock(), nullptr) << "the graph keeps the junction's signals";
    }
  }
  EXPECT_EQ(stops, 4) << "the four blocks round the junction each pass it once";
}

TEST_F(TownGridTest, EveryLoopIntoAStopSignJunctionHasItsLineThereAndNoLight) {
  Open();
  const std::shared_ptr<RoadGraph>& graph = manager_->roadGraph();
  int signs = 0;
  for (int index = 0; index < graph->LaneCount(); ++index) {
    const Lane& lane = graph->lane(index);
    for (const StopPoint& stop : lane.stops()) {
      if (!stop.sign) continue;
      ++signs;
      // 1 m before the junction's square, heading into it.
      const Vec3 line = lane.PositionAt(stop.distance);
      const Vec3 ahead = lane.PositionAt(stop.distance + 1.0f + 0.6f);
      EXPECT_FALSE(town_->JunctionAt(line).has_value()) << "lane " << index;
      ASSERT_TRUE(town_->JunctionAt(ahead).has_value()) << "lane " << index;
      EXPECT_EQ(*town_->JunctionAt(ahead), (JunctionId{0, 0})) << "lane " << index;
      EXPECT_EQ(stop.signal.lock(), nullptr);
    }
  }
  EXPECT_GE(signs, 1) << "the corner junction's loops stop at its signs";
}

TEST_F(TownGridTest, AZebraHoldsTheCarsOfBothWaysBeforeItsStripesWhileItsSignalIsRed) {
  Open();
  class People : public traffic::TrafficSignal {
   public:
    bool IsRed() const override { return true; }
  };
  auto people = std::make_shared<People>();
  // Coming north up the street south of the lit junction with the zebra, 20 m short of it.
  const Vec3 centre = town_->JunctionCentre(1, 1);
  EXPECT_TRUE(town_->HoldAtZebra(centre + Vec3{2.5f, 0.0f, -20.0f}, Vec3::Forward(), people));
  EXPECT_FALSE(town_->HoldAtZebra(town_->JunctionCentre(2, 2) + Vec3{2.5f, 0.0f, -20.0f},
                                  Vec3::Forward(), people))
      << "no zebra there";
  const std::shared_ptr<RoadGraph>& graph = manager_->roadGraph();
  const Vec3 stripes = centre - Vec3::Forward() * 7.0f;
  int held = 0;
  for (int index = 0; index < graph->LaneCount(); ++index) {
    const Lane& lane = graph->lane(index);
    for (const StopPoint& stop : lane.stops()) {
      if (stop.signal.lock() != people) continue;
      ++held;
      const Vec3 line = lane.PositionAt(stop.distance);
      const Vec3 onStripes = lane.PositionAt(stop.distance + TownGrid::kBeforeStripes + 0.5f);
      EXPECT_GT(std::abs(line.z - stripes.z), TownGrid::kZebraHalfDepth) << "lane " << index;
      EXPECT_LE(std::abs(onStripes.z - stripes.z), TownGrid::kZebraHalfDepth) << "lane " << index;
    }
  }
  EXPECT_EQ(held, 2) << "one lane each way crosses the stripes";
}

TEST_F(TownGridTest, KerbsAreSolidAllRoundARailingLinesTheRiverAndTheBankIsFatal) {
  Open();
  engine::RaycastHit hit;
  // From the northbound lane of the street x = -25 towards the block east of it: the kerb
  // stands where the roadway ends, 2.5 m from the lane's centre.
  const Vec3 lane = kOrigin + Vec3{-25.0f + 2.5f, 0.5f, 0.0f};
  ASSERT_TRUE(world().Raycast(lane, Vec3::Right(), 20.0f, hit));
  EXPECT_NEAR(hit.distance, 2.5f, 0.05f);
  // The streets round the town are kerbed on both sides, the river's too: a street running up
  // to the water ends at the riverside street.
  for (const Vec3 outward : {Vec3::Back(), Vec3::Forward()}) {
    const Vec3 lane = kOrigin + Vec3{0.0f, 0.5f, 0.0f} + outward * (75.0f + 2.5f);
    ASSERT_TRUE(world().Raycast(lane, outward, 20.0f, hit)) << outward.z;
    EXPECT_NEAR(hit.distance, 2.5f, 0.05f) << outward.z;
  }
  // A railing along the embankment's edge shows where the town ends, all along the river.
  engine::GameObject* railing = scene().Find("Town/Edge/Railing");
  ASSERT_NE(railing, nullptr);
  Vec3 low = Vec3::One() * 1e9f;
  Vec3 high = Vec3::One() * -1e9f;
  for (const Vec3 local : railing->GetComponent<engine::MeshRenderer>()->mesh()->positions) {
    const Vec3 at = railing->transform().position() + local;
    low = Vec3::Min(low, at);
    high = Vec3::Max(high, at);
  }
  EXPECT_NEAR(high.z, kOrigin.z + 80.0f + 3.0f, 0.15f) << "at the pavement's outer edge";
  EXPECT_GE(high.y, 1.0f) << "as high as a car's bonnet";
  EXPECT_LE(low.x, kOrigin.x - 79.0f);
  EXPECT_GE(high.x, kOrigin.x + 79.0f);

  engine::GameObject* bank = scene().Find("Town/River/Bank");
  ASSERT_NE(bank, nullptr);
  EXPECT_EQ(bank->tag(), "Deep water") << "the tag the scene gives the bank";
  auto* zone = bank->GetComponent<engine::BoxCollider>();
  ASSERT_NE(zone, nullptr);
  EXPECT_TRUE(zone->isTrigger());
  // The zone starts at the outer edge of the pavement and covers the water.
  const Vec3 centre = bank->transform().position();
  const float nearEdge = centre.z - zone->size().z * 0.5f;
  EXPECT_NEAR(nearEdge, kOrigin.z + 80.0f + 3.0f, 0.01f);
}

// The paving a driver sees round a block's corner ends where its solid kerb does: a car stopped
// by the kerb stands at the edge of the pavement, and one turning over a corner the kerb leaves
// out drives on tarmac, not over paving drawn on the road.
TEST_F(TownGridTest, AtEveryCornerOfABlockThePavementIsDrawnJustWhereTheKerbStandsWithItsPosts) {
  Open();
  // The surfaces drawn near the ground that face up, as triangles in the world.
  struct Flat {
    Vec3 a, b, c;
  };
  std::vector<Flat> flats;
  for (const engine::MeshRenderer* renderer : scene().FindComponents<engine::MeshRenderer>()) {
    const engine::Mesh& mesh = *renderer->mesh();
    const engine::Transform& place = renderer->gameObject().transform();
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
      const Flat flat{place.TransformPoint(mesh.positions[mesh.indices[t]]),
                      place.TransformPoint(mesh.positions[mesh.indices[t + 1]]),
                      place.TransformPoint(mesh.positions[mesh.indices[t + 2]])};
      const Vec3 up = Vec3::Cross(flat.b - flat.a, flat.c - flat.a);
      if (up.y > 1e-6f && std::fabs(up.y) > 0.99f * up.Magnitude() && flat.a.y < 0.5f) {
        flats.push_back(flat);
      }
    }
  }
  // The height of the highest of them over a point, or nothing when none covers it.
  const auto drawnAt = [&](float x, float z) -> std::optional<float> {
    std::optional<float> top;
    for (const Flat& f : flats) {
      const auto side = [&](Vec3 p, Vec3 q) {
        return (q.x - p.x) * (z - p.z) - (q.z - p.z) * (x - p.x);
      };
      const float s1 = side(f.a, f.b), s2 = side(f.b, f.c), s3 = side(f.c, f.a);
      const bool inside = (s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0);
      if (inside && (!top || f.a.y > *top)) top = f.a.y;
    }
    return top;
  };
  // The lights and the stop signs at the corners stand on paving, not on the road.
  for (const char* post : {"Town/Junction 1 1/Light North", "Town/Junction 1 1/Light West",
                           "Town/Junction 0 0/Stop South", "Town/Junction 0 0/Stop West"}) {
    engine::GameObject* object = scene().Find(post);
    ASSERT_NE(object, nullptr) << post;
    const Vec3 at = object->transform().position();
    const std::optional<float> drawn = drawnAt(at.x, at.z);
    ASSERT_TRUE(drawn.has_value()) << post;
    EXPECT_GT(*drawn, 0.1f) << post << " stands on the road";
  }
  // Blocks are 40 m across on a 50 m pitch, centred on -50, 0 and 50.
  for (const float cx : {-50.0f, 50.0f}) {
    for (const float cz : {-50.0f, 0.0f}) {
      for (const float sx : {-1.0f, 1.0f}) {
        for (const float sz : {-1.0f, 1.0f}) {
          // A grid over the corner's 5 m square, from the corner of the block inwards.
          for (float dx = 0.1f; dx < 5.0f; dx += 0.4f) {
            for (float dz = 0.1f; dz < 5.0f; dz += 0.4f) {
              const float x = cx + sx * (20.0f - dx);
              const float z = cz + sz * (20.0f - dz);
              engine::RaycastHit hit;
              ASSERT_TRUE(
                  world().Raycast(At(x, z) + Vec3{0.0f, 3.0f, 0.0f}, Vec3::Down(), 5.0f, hit));
              // Trees and signs on the pavement hide what is under them from the ray.
              const std::string& what = hit.collider->gameObject().Name();
              if (what != "Road" && what.rfind("Kerb", 0) != 0) continue;
              const bool kerb = what != "Road";
              const std::optional<float> drawn = drawnAt(kOrigin.x + x, kOrigin.z + z);
              ASSERT_TRUE(drawn.has_value()) << "nothing drawn at " << x << ", " << z;
              EXPECT_EQ(*drawn > 0.1f, kerb)
                  << "at " << x << ", " << z << " (" << dx << " m and " << dz
                  << " m in from the block's corner) the paving is drawn "
                  << (*drawn > 0.1f ? "where cars drive" : "missing where the kerb stands");
            }
          }
        }
      }
    }
  }
}

TEST_F(TownGridTest, TheParkAndTheJunctionFurnitureStandWhereTheSceneAsked) {
  Open();
  // The park (block 4, the middle one) has a pond and no houses; the others have houses.
  EXPECT_NE(scene().Find("Town/Block 1 1/Pond"), nullptr);
  EXPECT_EQ(scene().Find("Town/Block 1 1/House 0"), nullptr);
  int houses = 0;
  for (const auto& piece : scene().Find("Town/Block 0 0")->Children()) {
    houses += piece->Name().rfind("House", 0) == 0 ? 1 : 0;
  }
  EXPECT_GT(houses, 3);
  // Lights on junction (1, 1)'s four approaches, each facing the drivers it holds, on
  // their right: arriving northbound, the light is south-east of the junction.
  engine::GameObject* light = scene().Find("Town/Junction 1 1/Light North");
  ASSERT_NE(light, nullptr);
  const Vec3 offset = light->transform().position() - town_->JunctionCentre(1, 1);
  EXPECT_GT(offset.x, 5.0f);
  EXPECT_LT(offset.z, -5.0f);
  EXPECT_NEAR(Vec3::Dot(light->transform().Forward(), Vec3::Forward()), 1.0f, 1e-4f);
  EXPECT_NE(scene().Find("Town/Junction 1 1/Light West/Red"), nullptr);
  // The corner junction (0, 0) has two streets, so two stop signs.
  EXPECT_NE(scene().Find("Town/Junction 0 0/Stop South"), nullptr) << "arriving from the north";
  EXPECT_NE(scene().Find("Town/Junction 0 0/Stop West"), nullptr) << "arriving from the east";
  EXPECT_EQ(scene().Find("Town/Junction 0 0/Stop North"), nullptr);
  EXPECT_EQ(scene().Find("Town/Junction 0 0/Stop East"), nullptr);
  // Everything drawn is static, so the town draws in a few batches.
  for (const engine::MeshRenderer* renderer : scene().FindComponents<engine::MeshRenderer>()) {
    ASSERT_TRUE(renderer->isStatic()) << renderer->Describe();
  }
}

TEST_F(TownGridTest, AJunctionOutsideTheGridIsReportedAndTheTownIsBuiltWithoutIt) {
  Open();
  EXPECT_TRUE(
      engine::Log::Saw("stopJunctions names junction 99, but the town has junctions 0 to 15",
                       engine::LogLevel::Error));
  EXPECT_NE(scene().Find("Town/Junction 0 0"), nullptr);
  EXPECT_EQ(manager_->roadGraph()->LaneCount(), 10);
}

TEST_F(TownGridTest, QueriesAnswerInWorldSpace) {
  Open();
  const std::optional<LanePosition> lane = town_->LaneAt(At(27.0f, 10.0f));
  ASSERT_TRUE(lane.has_value());
  EXPECT_EQ(lane->heading, Heading::North);
  EXPECT_EQ(lane->point, At(27.5f, 10.0f));
  const std::vector<Vec3> route = town_->Route(At(27.5f, 0.0f), At(50.0f, 24.0f));
  ASSERT_GE(route.size(), 2u);
  EXPECT_EQ(route.front(), At(27.5f, 0.0f));
  EXPECT_EQ(route.back(), At(50.0f, 22.5f)) << "the eastbound lane";
  EXPECT_EQ(town_->BlockCentre(2, 2), At(50.0f, 50.0f));
}

TEST(TownGridFields, SceneDataThatMakesNoTownIsRefusedWhereItIsWritten) {
  engine::Log::SetEcho(false);
  engine::RegisterPhysicsComponents();
  RegisterTownComponents();
  engine::Engine engine;
  engine.Scenes().RegisterBuilder("Empty", [](engine::Scene&) {});
  ASSERT_TRUE(engine.Scenes().LoadNow("Empty"));
  struct Case {
    const char* field;
    nlohmann::json value;
    const char* problem;
  };
  const Case cases[] = {{"blocksX", 0, "blocksX must be at least 1"},
                        {"blockSize", -5, "blockSize must be a positive number of metres"},
                        {"pavementWidth", -1, "pavementWidth must be 0 or more metres"},
                        {"riverEdge", "Up", "expected one of None, North, East, South, West"}};
  for (const Case& c : cases) {
    nlohmann::json document = {
        {"objects", {{{"name", "Town"}, {"components", {{{"type", "TownGrid"}}}}}}}};
    document["objects"][0]["components"][0][c.field] = c.value;
    const engine::Prefab prefab(document, "Town.json");
    try {
      prefab.Build(*engine.ActiveScene());
      ADD_FAILURE() << c.field << " was accepted";
    } catch (const engine::SceneError& error) {
      EXPECT_NE(std::string(error.what()).find(c.problem), std::string::npos) << error.what();
      EXPECT_NE(std::string(error.what()).find(c.field), std::string::npos) << error.what();
    }
  }
  engine::Log::SetEcho(true);
}

}  // namespace
}  // namespace town
