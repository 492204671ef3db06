#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Material.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/scene/List.h"
#include "packages/town/TownLayout.h"
#include "packages/town/TownScenery.h"

namespace engine {
class Mesh;
}

namespace traffic {
class JunctionGovernor;
class JunctionSignal;
class RoadGraph;
class TrafficManager;
class TrafficSignal;
}  // namespace traffic

namespace town {

// A grid town a learner would recognise, built when its object wakes: blocks with raised
// pavements, buildings and street trees (or a park), two-lane streets with centre lines, and
// at the chosen junctions traffic lights, stop signs or zebra crossings. Kerbs are solid, so a
// car stays on the road; along the river the bank is open and a zone tagged `bankTag` covers it.
// The town's traffic drives round every block (and round the whole town) in the right-hand lane,
// and waits at the lights; the road graph goes to `traffic`.
//
// The plan is TownLayout's, centred on this object's position (the town is never turned or
// scaled); the queries below take and give world points, for the game's autopilot.
//
// Everything it builds is static scenery under this object, drawn in a handful of batches.
class TownGrid : public engine::Behaviour {
 public:
  using MaterialRef = engine::Ref<engine::Material>;

  // Set in the scene. The sizes are in metres; values that make no town are refused when the
  // scene is read (see TownLayout).
  int blocksX() const { return blocksX_; }
  int blocksZ() const { return blocksZ_; }
  float blockSize() const { return blockSize_; }
  float roadWidth() const { return roadWidth_; }
  float pavementWidth() const { return pavementWidth_; }
  void SetBlocksX(int count);
  void SetBlocksZ(int count);
  void SetBlockSize(float metres);
  void SetRoadWidth(float metres);
  void SetPavementWidth(float metres);

  // Building heights, trees and colours follow from it: the same seed, the same town.
  int seed = 1;
  float speedLimit = 40.0f;  // km/h, for the traffic
  engine::Ref<traffic::TrafficManager> traffic;
  // Junction indices (i + j × (blocksX + 1)); an index outside the grid is reported and left out.
  engine::List<int> lightJunctions = engine::List<int>("lightJunctions");
  engine::List<int> stopJunctions = engine::List<int>("stopJunctions");
  engine::List<int> zebraJunctions = engine::List<int>("zebraJunctions");
  // A block index (i + j × blocksX) laid out as a park; -1 for none.
  int parkBlock = -1;
  TownEdge riverEdge = TownEdge::None;
  // The tag of the zone over the river bank ("" for none): the game decides what going in means.
  std::string bankTag;

  // The town's looks; any left empty gets a plain colour.
  MaterialRef roadMaterial;
  MaterialRef pavementMaterial;
  MaterialRef grassMaterial;
  MaterialRef markingMaterial;
  MaterialRef waterMaterial;
  MaterialRef trunkMaterial;
  MaterialRef leavesMaterial;
  MaterialRef poleMaterial;
  MaterialRef signMaterial;
  engine::List<MaterialRef> buildingMaterials = engine::List<MaterialRef>("buildingMaterials");
  // The traffic lights' red, yellow and green lenses.
  engine::List<MaterialRef> lensMaterials = engine::List<MaterialRef>("lensMaterials");

  TownGrid();
  ~TownGrid() override;

  // The plan the town was built from; built on Awake (nullptr before).
  const TownLayout* layout() const { return layout_.get(); }
  const std::shared_ptr<traffic::RoadGraph>& roadGraph() const { return graph_; }

  // Queries in world space. Each throws std::logic_error before the town is built; junctions
  // and blocks outside the grid throw std::out_of_range.
  engine::Vec3 JunctionCentre(int i, int j) const;
  engine::Vec3 BlockCentre(int i, int j) const;
  std::optional<JunctionId> JunctionAt(engine::Vec3 point) const;
  // The lane whose roadway holds the point (its `point` in world space), if any.
  std::optional<LanePosition> LaneAt(engine::Vec3 point) const;
  // The way from one point to another along the right-hand lane (see TownLayout::Route).
  std::vector<engine::Vec3> Route(engine::Vec3 from, engine::Vec3 to) const;
  // Hands the lit junction that a driver at `from` heading along `heading` meets next (within
  // kGovernReach metres) to `governor` while it is in charge; false when there is none.
  bool Govern(engine::Vec3 from, engine::Vec3 heading,
              std::weak_ptr<const traffic::JunctionGovernor> governor);
  static constexpr float kGovernReach = 40.0f;
  // Holds the town's cars on both sides of the street before the zebra crossing that a driver
  // at `from` heading along `heading` meets next (within kGovernReach metres) while `signal`
  // shows red, that is while people are on it; false when there is no zebra there.
  bool HoldAtZebra(engine::Vec3 from, engine::Vec3 heading,
                   std::weak_ptr<const traffic::TrafficSignal> signal);
  static constexpr float kZebraHalfDepth = 1.5f;
  static constexpr float kBeforeStripes = 2.0f;

  void Awake() override;

  static void Reflect(engine::TypeBuilder<TownGrid>& builder);

 private:
  const TownLayout& Built() const;
  // The junctions of one list field that exist; each index that does not is reported.
  std::vector<JunctionId> Junctions(const engine::List<int>& indices, const char* field) const;
  std::shared_ptr<traffic::RoadGraph> MakeRoadGraph(const std::vector<JunctionId>& lit,
                                                    const std::vector<JunctionId>& zebras,
                                                    const std::vector<JunctionId>& stops);
  TownLooks Looks();
  MaterialRef OrPlain(const MaterialRef& chosen, engine::Color color);

  int blocksX_ = 5;
  int blocksZ_ = 5;
  float blockSize_ = 50.0f;
  float roadWidth_ = 10.0f;
  float pavementWidth_ = 3.0f;

  engine::Vec3 origin_;
  std::unique_ptr<TownLayout> layout_;
  std::shared_ptr<traffic::RoadGraph> graph_;
  // Two per junction (north-south, east-west), set at the lit ones only.
  std::vector<std::shared_ptr<traffic::JunctionSignal>> signals_;
  std::vector<JunctionId> zebras_;
  // The meshes and fallback materials the scenery draws with: the renderers only hold weak
  // references, so the town keeps them.
  std::vector<std::shared_ptr<engine::Mesh>> meshes_;
  std::vector<std::shared_ptr<engine::Material>> materials_;
};

}  // namespace town
