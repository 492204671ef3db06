/*
 * Turns a few sizes and junction lists into a town: a plan, the scenery drawn from it and a road
 * graph for the traffic. Awake does this once, in that order, and keeps the plan, the origin, the
 * graph and the signals for later calls. The plan works in coordinates about the town's centre, so
 * queries subtract origin_ from world points going in and add it to points coming out. Govern and
 * HoldAtZebra act on the finished town: both look ahead of a driver for the next junction, then
 * change its signals or add stops to the shared graph.
 */
#include "packages/town/TownGrid.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/assets/Mesh.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Quat.h"
#include "engine/physics/SetterField.h"
#include "engine/scene/Fields.h"
#include "packages/traffic/JunctionSignal.h"
#include "packages/traffic/RoadGraph.h"
#include "packages/traffic/TimedSignal.h"
#include "packages/traffic/TrafficManager.h"

namespace town {

namespace {

using engine::Color;
using engine::Vec3;

// 0 for a north-south street, 1 for an east-west one.
int AxisOf(Vec3 direction) {
  // An exact diagonal counts as north-south. The result also picks one of a junction's two slots
  // in signals_.
  return std::fabs(direction.x) > std::fabs(direction.z) ? 1 : 0;
}

constexpr float kCornerRadius = 4.0f;  // of the traffic's turns round a block
// Each junction's lights give north-south and east-west traffic the same share of the cycle.
constexpr float kGreenSeconds = 12.0f;
// Also the shift between a junction's two signals in MakeRoadGraph, so changing it moves the
// east-west lights against the north-south ones.
constexpr float kRedSeconds = 12.0f;
// An entry is found up to this much late, and a stretch shorter than this can be stepped over.
constexpr float kSampleStep = 0.5f;  // metres, when looking for where a lane enters a junction

void RequirePositive(float metres, const char* field) {
  // The negated comparison refuses NaN as well, since NaN > 0 is false; infinity needs the second
  // test.
  if (!(metres > 0.0f) || !std::isfinite(metres)) {
    throw std::invalid_argument(std::string(field) + " must be a positive number of metres");
  }
}

}  // namespace

TownGrid::TownGrid() = default;
TownGrid::~TownGrid() = default;

// This setter and the four below check before they assign, so a refused value leaves the old one
// in place. Awake reads the sizes once; setting them later does not change a town already built.
void TownGrid::SetBlocksX(int count) {
  if (count < 1) throw std::invalid_argument("blocksX must be at least 1");
  blocksX_ = count;
}

void TownGrid::SetBlocksZ(int count) {
  if (count < 1) throw std::invalid_argument("blocksZ must be at least 1");
  blocksZ_ = count;
}

void TownGrid::SetBlockSize(float metres) {
  RequirePositive(metres, "blockSize");
  blockSize_ = metres;
}

void TownGrid::SetRoadWidth(float metres) {
  RequirePositive(metres, "roadWidth");
  roadWidth_ = metres;
}

void TownGrid::SetPavementWidth(float metres) {
  // Zero is accepted here, unlike for the other sizes; the negated form again turns NaN away.
  if (!(metres >= 0.0f) || !std::isfinite(metres)) {
    throw std::invalid_argument("pavementWidth must be 0 or more metres");
  }
  pavementWidth_ = metres;
}

// Needs layout_, so Awake makes the plan first. Order and duplicates are kept. A town of 5 by 5
// blocks has 6 × 6 = 36 junctions, so 35 passes and 36 is reported.
std::vector<JunctionId> TownGrid::Junctions(const engine::List<int>& indices,
                                            const char* field) const {
  std::vector<JunctionId> junctions;
  for (int index : indices) {
    if (index < 0 || index >= layout_->JunctionCount()) {
      engine::Log::Error(Describe() + ": " + field + " names junction " + std::to_string(index) +
                         ", but the town has junctions 0 to " +
                         std::to_string(layout_->JunctionCount() - 1) + "; it is left out");
      continue;
    }
    junctions.push_back(layout_->JunctionAtIndex(index));
  }
  return junctions;
}

TownGrid::MaterialRef TownGrid::OrPlain(const MaterialRef& chosen, Color color) {
  if (chosen.IsAlive()) return chosen;
  auto plain = std::make_shared<engine::Material>();
  plain->SetColor(color);
  plain->SetFloat("_Glossiness", 0.1f);
  // Stored before the reference is returned: the reference does not own the material, which would
  // otherwise be gone at the end of this call.
  materials_.push_back(plain);
  return MaterialRef(plain);
}

TownLooks TownGrid::Looks() {
  TownLooks looks;
  looks.road = OrPlain(roadMaterial, Color::FromBytes(58, 58, 62));
  looks.pavement = OrPlain(pavementMaterial, Color::FromBytes(150, 150, 146));
  looks.grass = OrPlain(grassMaterial, Color::FromBytes(70, 125, 55));
  looks.marking = OrPlain(markingMaterial, Color::FromBytes(240, 240, 236));
  looks.water = OrPlain(waterMaterial, Color::FromBytes(50, 100, 150));
  looks.trunk = OrPlain(trunkMaterial, Color::FromBytes(100, 72, 50));
  looks.leaves = OrPlain(leavesMaterial, Color::FromBytes(60, 120, 50));
  looks.pole = OrPlain(poleMaterial, Color::FromBytes(50, 52, 56));
  looks.sign = OrPlain(signMaterial, Color::FromBytes(200, 30, 35));
  for (const MaterialRef& wall : buildingMaterials) {
    if (wall.IsAlive()) looks.buildings.push_back(wall);
  }
  // Dead or empty entries were skipped above, so this guarantees at least one building material
  // even when the list holds nothing usable.
  if (looks.buildings.empty()) {
    looks.buildings.push_back(OrPlain({}, Color::FromBytes(190, 160, 130)));
  }
  // Red, yellow, green: the same order as lensMaterials, whose entries are matched by position.
  const Color lensColors[] = {Color::FromBytes(90, 20, 20), Color::FromBytes(90, 70, 15),
                              Color::FromBytes(15, 70, 30)};
  MaterialRef lenses[3];
  for (int k = 0; k < 3; ++k) {
    // A list shorter than three leaves the missing lenses to the plain colours; entries after the
    // third are ignored.
    const MaterialRef chosen = k < lensMaterials.Count() ? lensMaterials[k] : MaterialRef();
    lenses[k] = OrPlain(chosen, lensColors[k]);
  }
  looks.lensRed = lenses[0];
  looks.lensYellow = lenses[1];
  looks.lensGreen = lenses[2];
  return looks;
}

void TownGrid::Awake() {
  // Must come first: the junction lists, the park check, the scenery and the road graph all read
  // the plan.
  layout_ =
      std::make_unique<TownLayout>(blocksX_, blocksZ_, blockSize_, roadWidth_, pavementWidth_);
  // Taken once. Moving the object later does not move the queries or the road graph with it.
  origin_ = transform().position();
  // Put right before the scenery is built under this object, which would otherwise take on the
  // turn or scale while the plan and the road graph know of neither.
  if (transform().rotation() != engine::Quat::Identity() ||
      transform().lossyScale() != Vec3::One()) {
    engine::Log::Warning(Describe() +
                         " is turned or scaled; the town is laid out square to the "
                         "world at its position");
    transform().SetRotation(engine::Quat::Identity());
    transform().SetLocalScale(Vec3::One());
  }

  TownFeatures features;
  features.lights = Junctions(lightJunctions, "lightJunctions");
  features.stopSigns = Junctions(stopJunctions, "stopJunctions");
  features.zebras = Junctions(zebraJunctions, "zebraJunctions");
  features.river = riverEdge;
  features.bankTag = bankTag;
  features.seed = seed;
  features.parkBlock = parkBlock;
  // -1 is the valid way to ask for no park. With 5 by 5 blocks the others run from 0 to 24. A bad
  // value is replaced in the copy for the scenery, while the field keeps what was set.
  if (parkBlock < -1 || parkBlock >= layout_->BlockCount()) {
    engine::Log::Error(Describe() + ": parkBlock " + std::to_string(parkBlock) +
                       " is not a block of the town (0 to " +
                       std::to_string(layout_->BlockCount() - 1) + "); the town has no park");
    features.parkBlock = -1;
  }
  TownScenery scenery(gameObject(), *layout_, Looks(), features);
  meshes_ = scenery.Build();

  // Kept with the graph because HoldAtZebra looks up crossings and adds stops after Awake is over.
  zebras_ = features.zebras;
  graph_ = MakeRoadGraph(features.lights, features.zebras, features.stopSigns);
  // The manager is optional; without one the graph can still be had from roadGraph().
  if (traffic::TrafficManager* manager = traffic.TryGet()) manager->SetRoadGraph(graph_);
}

// Every block is driven round clockwise in the lane next to it, so all turns are right turns
// and no two loops cross; one loop runs round the whole town in the outer lanes the other
// way. Where a loop enters a junction with lights, it stops at the line on red; where it enters
// one with stop signs, every car stands at the line before it drives on.
std::shared_ptr<traffic::RoadGraph> TownGrid::MakeRoadGraph(const std::vector<JunctionId>& lit,
                                                            const std::vector<JunctionId>& zebras,
                                                            const std::vector<JunctionId>& stops) {
  auto graph = std::make_shared<traffic::RoadGraph>();
  // From a block's centre to the lane beside it: half the block, 25 m at the default size, plus
  // the lane's offset.
  const float toLane = layout_->blockSize() * 0.5f + layout_->LaneOffset();
  for (int j = 0; j < layout_->blocksZ(); ++j) {
    for (int i = 0; i < layout_->blocksX(); ++i) {
      graph->AddBlockLoop(origin_ + layout_->BlockCentre(i, j), toLane, toLane, kCornerRadius, true,
                          speedLimit);
    }
  }
  // Half a pitch for each block reaches from the town's centre to its outermost street: 2.5
  // pitches for 5 blocks. The lane offset then leads to the street's outer lane.
  const float outer = layout_->Pitch() * 0.5f;
  graph->AddBlockLoop(origin_,
                      static_cast<float>(layout_->blocksX()) * outer + layout_->LaneOffset(),
                      static_cast<float>(layout_->blocksZ()) * outer + layout_->LaneOffset(),
                      kCornerRadius, false, speedLimit);
  // Zebra crossings alone need no stops here, as HoldAtZebra adds theirs. signals_ then stays
  // empty, which Govern takes to mean no lights.
  if (lit.empty() && stops.empty()) return graph;

  // Two signals per lit junction, north-south and east-west, half a cycle apart; neighbouring
  // junctions are staggered so the town does not switch all at once.
  std::vector<std::shared_ptr<traffic::JunctionSignal>>& signals = signals_;
  // Every junction gets two slots, lit or not, so a slot can be computed directly: junction 7 has
  // 14 for north-south and 15 for east-west. A null slot marks a junction without lights.
  signals.assign(static_cast<size_t>(layout_->JunctionCount()) * 2, nullptr);
  for (JunctionId junction : lit) {
    const int index = layout_->JunctionIndex(junction);
    // Gives 0, 3, 6 or 9 seconds. Junction 6 gets 2 × 3 = 6 for its north-south signal and 6 + 12
    // = 18 for the east-west one.
    const float stagger = static_cast<float>(index % 4) * 3.0f;
    for (int axis = 0; axis < 2; ++axis) {
      auto signal = std::make_shared<traffic::JunctionSignal>(traffic::TimedSignal(
          kGreenSeconds, kRedSeconds, stagger + static_cast<float>(axis) * kRedSeconds));
      graph->Keep(signal);
      signals[static_cast<size_t>(index) * 2 + static_cast<size_t>(axis)] = signal;
    }
  }
  for (int laneIndex = 0; laneIndex < graph->LaneCount(); ++laneIndex) {
    traffic::Lane& lane = graph->lane(laneIndex);
    // Junctions with neither lights nor stop signs count as open road here, so lanes run through
    // them without a stop.
    auto heldJunctionAt = [&](float distance) -> std::optional<JunctionId> {
      auto junction = layout_->JunctionAt(lane.PositionAt(distance) - origin_);
      if (junction && (Contains(lit, *junction) || Contains(stops, *junction))) return junction;
      return std::nullopt;
    };
    // The lane is a loop, so the sample before distance 0 lies near its end. Without it, a loop
    // that starts inside a junction would get a false entry at its start.
    bool inside = heldJunctionAt(lane.Length() - kSampleStep).has_value();
    for (float distance = 0.0f; distance < lane.Length(); distance += kSampleStep) {
      const std::optional<JunctionId> junction = heldJunctionAt(distance);
      if (junction && !inside) {
        // Cars wait at the painted line: before the zebra crossing if there is one.
        const float line = Contains(zebras, *junction) ? 4.5f : 1.0f;
        // A junction in both lists is treated as lit and gets no stop sign.
        if (!Contains(lit, *junction)) {
          lane.AddStopSign(distance - line);
          inside = true;
          continue;
        }
        // AxisOf takes the larger component, so a lane that has begun its turn still obeys the
        // lights of the street it came from, as long as it has turned less than 45 degrees.
        const Vec3 direction = lane.DirectionAt(distance);
        const int axis = AxisOf(direction);
        const size_t slot =
            static_cast<size_t>(layout_->JunctionIndex(*junction)) * 2 + static_cast<size_t>(axis);
        // The slot is filled, since the junction is in `lit` and the loop above made its signals.
        // With a zebra, an entry found at 30 m puts the stop at 25.5 m.
        lane.AddStop(distance - line, signals[slot]);
      }
      inside = junction.has_value();
    }
  }
  return graph;
}

bool TownGrid::Govern(Vec3 from, Vec3 heading,
                      std::weak_ptr<const traffic::JunctionGovernor> governor) {
  heading.y = 0.0f;
  // A heading that is zero or straight up has no direction on the ground and must not be
  // normalized. The signals_ test also covers a call before Awake, when JunctionAt would throw.
  if (heading.Magnitude() < 1e-4f || signals_.empty()) return false;
  heading = heading.Normalized();
  // Samples each metre from 0 to 40, both included. Starting at 0 means a driver already in a
  // junction gets that one.
  for (float ahead = 0.0f; ahead <= kGovernReach; ahead += 1.0f) {
    const std::optional<JunctionId> junction = JunctionAt(from + heading * ahead);
    if (!junction) continue;
    const size_t slot = static_cast<size_t>(layout_->JunctionIndex(*junction)) * 2;
    // The first junction met settles the answer; a lit one further on is not looked for. Testing
    // one slot is enough because both are set together.
    if (!signals_[slot]) return false;  // the junction ahead has no lights
    const size_t along = slot + static_cast<size_t>(AxisOf(heading));
    // The junction's other slot: heading east into junction 7 gives 15 along and 14 across.
    const size_t across = slot + 1 - static_cast<size_t>(AxisOf(heading));
    signals_[along]->Govern(governor, true);
    signals_[across]->Govern(governor, false);
    return true;
  }
  return false;
}

// Each successful call adds new stops to the lanes and nothing here removes them, so call it once
// for a crossing and its signal, not every frame.
bool TownGrid::HoldAtZebra(Vec3 from, Vec3 heading,
                           std::weak_ptr<const traffic::TrafficSignal> signal) {
  heading.y = 0.0f;
  // Without a graph the town is not built yet, and returning here keeps JunctionAt from throwing.
  if (heading.Magnitude() < 1e-4f || !graph_) return false;
  heading = heading.Normalized();
  for (float ahead = 0.0f; ahead <= kGovernReach; ahead += 1.0f) {
    const std::optional<JunctionId> junction = JunctionAt(from + heading * ahead);
    if (!junction) continue;
    if (!Contains(zebras_, *junction)) return false;
    // The stripes lie across the arm the driver comes up, 2 m out from the junction's edge.
    const float half = layout_->roadWidth() * 0.5f;
    // On a 10 m road this is 5 + 2 = 7 m before the junction's centre; with the half depth of 1.5
    // m the stripes span 5.5 to 8.5 m from it.
    const Vec3 middle = JunctionCentre(junction->i, junction->j) - heading * (half + 2.0f);
    // The heading turned a quarter on the ground: (0, 0, 1) gives (1, 0, 0).
    const Vec3 across{heading.z, 0.0f, -heading.x};
    auto onStripes = [&](Vec3 point) {
      Vec3 offset = point - middle;
      offset.y = 0.0f;
      return std::abs(Vec3::Dot(offset, heading)) <= kZebraHalfDepth &&
             std::abs(Vec3::Dot(offset, across)) <= half;
    };
    // Every lane over the stripes, either way, stops short of them.
    for (int index = 0; index < graph_->LaneCount(); ++index) {
      traffic::Lane& lane = graph_->lane(index);
      // As in MakeRoadGraph, the loop's end tells whether its start already lies on the stripes.
      bool inside = onStripes(lane.PositionAt(lane.Length() - kSampleStep));
      for (float distance = 0.0f; distance < lane.Length(); distance += kSampleStep) {
        const bool now = onStripes(lane.PositionAt(distance));
        if (now && !inside) {
          // The stop lies 2 m before the stripes. The last argument is the distance from there to
          // their far edge: 2 + 2 × 1.5 = 5 m.
          lane.AddStop(distance - kBeforeStripes, signal, kBeforeStripes + 2.0f * kZebraHalfDepth);
        }
        inside = now;
      }
    }
    // Says that a zebra was found, even if no lane crosses it.
    return true;
  }
  return false;
}

// The queries below reach the plan through here, so a call before Awake throws instead of
// following a null pointer.
const TownLayout& TownGrid::Built() const {
  if (!layout_) throw std::logic_error(Describe() + " has not built its town yet");
  return *layout_;
}

Vec3 TownGrid::JunctionCentre(int i, int j) const {
  return origin_ + Built().JunctionCentre({i, j});
}

Vec3 TownGrid::BlockCentre(int i, int j) const {
  return origin_ + Built().BlockCentre(i, j);
}

std::optional<JunctionId> TownGrid::JunctionAt(Vec3 point) const {
  return Built().JunctionAt(point - origin_);
}

std::optional<LanePosition> TownGrid::LaneAt(Vec3 point) const {
  std::optional<LanePosition> lane = Built().LaneAt(point - origin_);
  // An empty result, for a point on no lane, is passed on as it is.
  if (lane) lane->point = lane->point + origin_;
  return lane;
}

std::vector<Vec3> TownGrid::Route(Vec3 from, Vec3 to) const {
  // With the town at (100, 0, 0), a start at (130, 0, 0) is asked for as (30, 0, 0), and each
  // waypoint then gets the 100 back.
  std::vector<Vec3> waypoints = Built().Route(from - origin_, to - origin_);
  for (Vec3& point : waypoints) point = point + origin_;
  return waypoints;
}

void TownGrid::Reflect(engine::TypeBuilder<TownGrid>& builder) {
  using IntField = engine::SetterField<TownGrid, int>;
  using FloatField = engine::SetterField<TownGrid, float>;
  // The sizes go through their setters, so a value that makes no town throws as it is set.
  IntField::Add(builder, "blocksX", &TownGrid::SetBlocksX, &TownGrid::blocksX);
  IntField::Add(builder, "blocksZ", &TownGrid::SetBlocksZ, &TownGrid::blocksZ);
  FloatField::Add(builder, "blockSize", &TownGrid::SetBlockSize, &TownGrid::blockSize);
  FloatField::Add(builder, "roadWidth", &TownGrid::SetRoadWidth, &TownGrid::roadWidth);
  FloatField::Add(builder, "pavementWidth", &TownGrid::SetPavementWidth, &TownGrid::pavementWidth);
  // From here on the fields are bound directly, without a check. The junction lists and parkBlock
  // are tested in Awake, as their range depends on the block counts.
  engine::Field(builder, "seed", &TownGrid::seed);
  engine::Field(builder, "speedLimit", &TownGrid::speedLimit);
  engine::Field(builder, "traffic", &TownGrid::traffic);
  engine::Field(builder, "lightJunctions", &TownGrid::lightJunctions);
  engine::Field(builder, "stopJunctions", &TownGrid::stopJunctions);
  engine::Field(builder, "zebraJunctions", &TownGrid::zebraJunctions);
  engine::Field(builder, "parkBlock", &TownGrid::parkBlock);
  engine::Field(builder, "bankTag", &TownGrid::bankTag);
  // These strings stand for the edges in scene data, so renaming one affects scenes that use it.
  engine::Field(builder, "riverEdge", &TownGrid::riverEdge,
                engine::EnumNames<TownEdge>{{"None", TownEdge::None},
                                            {"North", TownEdge::North},
                                            {"East", TownEdge::East},
                                            {"South", TownEdge::South},
                                            {"West", TownEdge::West}});
  engine::Field(builder, "roadMaterial", &TownGrid::roadMaterial);
  engine::Field(builder, "pavementMaterial", &TownGrid::pavementMaterial);
  engine::Field(builder, "grassMaterial", &TownGrid::grassMaterial);
  engine::Field(builder, "markingMaterial", &TownGrid::markingMaterial);
  engine::Field(builder, "waterMaterial", &TownGrid::waterMaterial);
  engine::Field(builder, "trunkMaterial", &TownGrid::trunkMaterial);
  engine::Field(builder, "leavesMaterial", &TownGrid::leavesMaterial);
  engine::Field(builder, "poleMaterial", &TownGrid::poleMaterial);
  engine::Field(builder, "signMaterial", &TownGrid::signMaterial);
  engine::Field(builder, "buildingMaterials", &TownGrid::buildingMaterials);
  engine::Field(builder, "lensMaterials", &TownGrid::lensMaterials);
}

}  // namespace town
