#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/Material.h"
#include "engine/core/Ref.h"
#include "engine/math/Quat.h"
#include "engine/math/Random.h"
#include "engine/math/Vec3.h"
#include "packages/town/TownLayout.h"

namespace engine {
class GameObject;
class Mesh;
}  // namespace engine

namespace town {

// What the town is drawn with; every material is set (the town fills in plain colours).
struct TownLooks {
  using MaterialRef = engine::Ref<engine::Material>;
  MaterialRef road;
  MaterialRef pavement;
  MaterialRef grass;
  MaterialRef marking;
  MaterialRef water;
  MaterialRef trunk;
  MaterialRef leaves;
  MaterialRef pole;
  MaterialRef sign;
  std::vector<MaterialRef> buildings;  // at least one
  MaterialRef lensRed;
  MaterialRef lensYellow;
  MaterialRef lensGreen;
};

// What stands where beyond the plain grid.
struct TownFeatures {
  std::vector<JunctionId> lights;
  std::vector<JunctionId> stopSigns;
  std::vector<JunctionId> zebras;
  int parkBlock = -1;
  TownEdge river = TownEdge::None;
  // The tag of the zone over the river bank, by which a game knows that a car went in; empty
  // leaves the bank untagged.
  std::string bankTag;
  int seed = 1;
};

// Builds a town's static scenery under a root object, in the root's frame: ground, streets and
// their markings, blocks with pavements, buildings and trees, the park, the river with its
// fatal bank, junction furniture, and the solid kerbs and town edge that keep cars on the road.
// The meshes it makes are handed to the caller, who keeps them alive.
//
// Names are stable, for tests and later wiring: "Block 2 3", "Junction 1 4/Light North",
// "River/Bank" (tagged with the features' bank tag), "Ground/Hedges", "Ground/Hills",
// "Trees/Grove -2 1/Leaves".
class TownScenery {
 public:
  static constexpr float kKerbHeight = 0.15f;
  static constexpr float kKerbWallHeight = 1.0f;  // the solid part, taller than it looks
  static constexpr float kVerge = 30.0f;          // grass between the town and its fence
  static constexpr float kRiverWidth = 36.0f;
  static constexpr float kStorey = 3.0f;

  TownScenery(engine::GameObject& root, const TownLayout& layout, TownLooks looks,
              TownFeatures features);

  // Builds everything; returns the meshes the renderers draw.
  std::vector<std::shared_ptr<engine::Mesh>> Build();

  // From the town's centre to the fence round it, and to the river's near and far banks.
  float FenceDistance() const;
  float RiverNear() const;
  float RiverFar() const;

 private:
  using MaterialRef = engine::Ref<engine::Material>;
  // From the town's centre to the outer edge of the pavement on the river's side.
  float RiverKerb() const;

  // A named group of scenery at the town's origin; the pieces below are placed in the town's
  // frame, as children of such groups.
  engine::GameObject& Group(const std::string& name);
  // A box that is drawn (textured in world metres, `tile` per repeat) and, if `solid`, collides.
  engine::GameObject& Slab(engine::GameObject& parent, const std::string& name, engine::Vec3 centre,
                           engine::Vec3 size, MaterialRef material, float tile, bool solid,
                           bool plainTop = false);
  // An empty child placed in its parent's frame.
  engine::GameObject& Piece(engine::GameObject& parent, const std::string& name,
                            engine::Vec3 localPosition);
  engine::GameObject& Facing(engine::GameObject& junction, const std::string& kind,
                             Heading approach, engine::Vec3 at);
  // A collider with nothing drawn.
  engine::GameObject& Wall(engine::GameObject& parent, const std::string& name, engine::Vec3 centre,
                           engine::Vec3 size, bool trigger = false,
                           engine::Quat rotation = engine::Quat::Identity());
  // Draws a mesh made in the town's frame from an object at the town's origin.
  void Draw(engine::GameObject& parent, const std::string& name, std::shared_ptr<engine::Mesh> mesh,
            MaterialRef material, bool castShadows);
  std::shared_ptr<engine::Mesh> Keep(std::shared_ptr<engine::Mesh> mesh);

  void AddGround();
  // Beyond the fence: fields divided by hedges, and low hills on the horizon.
  void AddCountryside(engine::GameObject& ground);
  void AddRiver();
  void AddEdgePavement();
  void AddRailing(engine::GameObject& edge);
  void AddBlockKerb(engine::GameObject& block, engine::Vec3 centre, float size);
  void PavementRing(engine::GameObject& parent, engine::Vec3 centre, float halfX, float halfZ,
                    float width, float cornerCut);
  // How far along each side the solid kerb round a block leaves its corner out.
  float BlockCornerCut() const;
  void AddBlock(int i, int j);
  void AddBuildings(engine::GameObject& block, engine::Vec3 centre);
  void AddPark(engine::GameObject& block, engine::Vec3 centre);
  // Four walls round a rectangle, `inset` inside its edges (outside when negative), leaving out
  // the side `open`.
  void WallsRound(engine::GameObject& parent, const std::string& prefix, engine::Vec3 centre,
                  float halfX, float halfZ, float inset, float height, float thickness,
                  TownEdge open);
  void AddStreetTrees(engine::Vec3 centre, float size);
  void AddTree(engine::Vec3 foot, float scale);
  // Every tree planted so far, a renderer each for trunks and crowns of each grove, with a
  // simpler far version.
  void AddGroves();
  void AddMarkings();
  void AddJunctionFurniture();
  void AddTrafficLight(engine::GameObject& junction, JunctionId id, Heading approach);
  void AddStopSign(engine::GameObject& junction, JunctionId id, Heading approach);
  void AddZebra(JunctionId id, Heading arm);
  void AddStopLine(JunctionId id, Heading approach, float fromCentre);
  // How far back from a junction's edge a post in the middle of the pavement stands clear of
  // the corner the kerb cuts off, on paving.
  float ClearOfCornerCut() const;
  // The corner of the junction on a driver's near right when arriving on `approach`.
  engine::Vec3 NearRightCorner(JunctionId id, Heading approach, float along) const;

  engine::GameObject& root_;
  const TownLayout& layout_;
  TownLooks looks_;
  TownFeatures features_;
  engine::Random random_;
  std::vector<std::shared_ptr<engine::Mesh>> meshes_;
  // The trees standing in one square of the ground, merged while building and drawn at the end
  // from the square's centre, so each grove is culled and simplified on its own.
  struct Grove {
    engine::Vec3 centre;
    std::shared_ptr<engine::Mesh> trunks, leaves, farTrunks, farLeaves;
  };

  // Shapes every tree and every light is made of, and the trees' far versions.
  std::shared_ptr<engine::Mesh> trunkShape_;
  std::shared_ptr<engine::Mesh> crownShape_;
  std::shared_ptr<engine::Mesh> farTrunkShape_;
  std::shared_ptr<engine::Mesh> farCrownShape_;
  std::shared_ptr<engine::Mesh> lensShape_;
  std::map<std::pair<int, int>, Grove> groves_;
  // Merged while building, drawn at the end: every road marking.
  std::shared_ptr<engine::Mesh> markings_;
};

}  // namespace town
