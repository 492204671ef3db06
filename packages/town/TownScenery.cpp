#include "packages/town/TownScenery.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/assets/Mesh.h"
#include "engine/assets/MeshShapes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Quat.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"

namespace town {

namespace {

using engine::GameObject;
using engine::Mesh;
using engine::MeshShapes;
using engine::Quat;
using engine::Vec2;
using engine::Vec3;

constexpr Heading kHeadings[] = {Heading::North, Heading::East, Heading::South, Heading::West};
// The edge of the town each of those headings leads out to.
constexpr TownEdge kEdges[] = {TownEdge::North, TownEdge::East, TownEdge::South, TownEdge::West};
constexpr float kMarkingHeight = 0.012f;  // paint lies just above the tarmac
constexpr float kTreeSpacing = 12.0f;
// Squares trees are grouped in: half the still scenery's cells, so a grove's far version takes
// over within a block or two of the camera.
constexpr float kGroveSize = 48.0f;
// A grown tree's height, by which it looks big or small.
constexpr float kTreeHeight = 6.0f;
constexpr float kPoleHeight = 3.3f;
constexpr float kFenceHeight = 3.0f;
constexpr float kRiverSurface = -0.7f;
constexpr float kRiverBed = -1.6f;
constexpr float kRailingHeight = 1.0f;
// How much of each block's corner the solid kerb leaves out, along either side.
constexpr float kKerbCornerCut = 3.5f;
constexpr float kRailingPostSpacing = 2.0f;
constexpr float kRailingInset = 0.15f;

// Texture coordinates from where each face lies in the town, so a texture keeps its size in
// metres on every box, however big: tarmac, paving and windows line up across neighbours.
void MapInMetres(Mesh& mesh, Vec3 origin, float tile, bool plainTop, size_t first = 0) {
  for (size_t v = first; v < mesh.positions.size(); ++v) {
    const Vec3 at = origin + mesh.positions[v];
    const Vec3 n = mesh.normals[v];
    if (std::fabs(n.y) > 0.5f) {
      mesh.uvs[v] = plainTop ? Vec2{0.02f, 0.02f} : Vec2{at.x / tile, at.z / tile};
    } else if (std::fabs(n.x) > 0.5f) {
      mesh.uvs[v] = Vec2{at.z / tile, at.y / tile};
    } else {
      mesh.uvs[v] = Vec2{at.x / tile, at.y / tile};
    }
  }
}

// A flat outline lying at height `y` in the town's frame, in (x, z), as a fan of triangles
// facing up; any winding.
void AppendTop(Mesh& mesh, const std::vector<Vec2>& outline, float y) {
  if (outline.size() < 3) return;
  const auto first = static_cast<uint32_t>(mesh.positions.size());
  for (const Vec2 point : outline) {
    mesh.positions.push_back({point.x, y, point.y});
    mesh.normals.push_back(Vec3::Up());
    mesh.uvs.push_back({0.0f, 0.0f});
  }
  // Twice the outline's area, its sign telling the way it winds.
  float area = 0.0f;
  for (size_t i = 0; i < outline.size(); ++i) {
    const Vec2 a = outline[i];
    const Vec2 b = outline[(i + 1) % outline.size()];
    area += a.x * b.y - b.x * a.y;
  }
  // Facing up wants the triangles clockwise in (x, z).
  const bool flip = area > 0.0f;
  for (uint32_t i = 1; i + 1 < outline.size(); ++i) {
    mesh.indices.insert(mesh.indices.end(),
                        {first, first + (flip ? i + 1 : i), first + (flip ? i : i + 1)});
  }
}

// An upright face from `a` to `b` (in x, z) between heights 0 and `height`, facing away from
// `inside`.
void AppendSide(Mesh& mesh, Vec2 a, Vec2 b, float height, Vec2 inside) {
  const Vec2 along = b - a;
  Vec3 normal = Vec3{along.y, 0.0f, -along.x}.Normalized();
  const Vec2 mid = (a + b) * 0.5f;
  if ((mid.x - inside.x) * normal.x + (mid.y - inside.y) * normal.z < 0.0f) normal = -normal;
  const auto first = static_cast<uint32_t>(mesh.positions.size());
  for (const Vec3 corner : {Vec3{a.x, 0.0f, a.y}, Vec3{b.x, 0.0f, b.y}, Vec3{b.x, height, b.y},
                            Vec3{a.x, height, a.y}}) {
    mesh.positions.push_back(corner);
    mesh.normals.push_back(normal);
    mesh.uvs.push_back({0.0f, 0.0f});
  }
  const Vec3 turn = Vec3::Cross(mesh.positions[first + 1] - mesh.positions[first],
                                mesh.positions[first + 2] - mesh.positions[first]);
  if (Vec3::Dot(turn, normal) >= 0.0f) {
    mesh.indices.insert(mesh.indices.end(),
                        {first, first + 1, first + 2, first, first + 2, first + 3});
  } else {
    mesh.indices.insert(mesh.indices.end(),
                        {first, first + 2, first + 1, first, first + 3, first + 2});
  }
}

// The part of a rectangle (`low` to `high`, in distances from a block's outer corner along its
// two edges) that lies beyond the 45-degree cut `cut` from that corner.
std::vector<Vec2> BeyondCut(Vec2 low, Vec2 high, float cut) {
  const Vec2 corners[] = {{low.x, low.y}, {high.x, low.y}, {high.x, high.y}, {low.x, high.y}};
  std::vector<Vec2> kept;
  for (int i = 0; i < 4; ++i) {
    const Vec2 a = corners[i];
    const Vec2 b = corners[(i + 1) % 4];
    const float fa = a.x + a.y - cut;
    const float fb = b.x + b.y - cut;
    if (fa >= 0.0f) kept.push_back(a);
    if ((fa < 0.0f && fb > 0.0f) || (fa > 0.0f && fb < 0.0f)) {
      kept.push_back(a + (b - a) * (fa / (fa - fb)));
    }
  }
  return kept;
}

// Every piece of the town is drawn as static scenery, merged with its neighbours.
engine::MeshRenderer& Render(GameObject& object, std::shared_ptr<Mesh> mesh,
                             engine::Ref<engine::Material> material, bool castShadows = true) {
  auto& renderer = object.AddComponent<engine::MeshRenderer>();
  renderer.SetMesh(engine::Ref<Mesh>(std::move(mesh)));
  renderer.SetSharedMaterial(std::move(material));
  renderer.SetCastShadows(castShadows);
  renderer.SetStatic(true);
  return renderer;
}

// A flat rectangle of paint on the road, `size` across x and z.
void Paint(Mesh& into, Vec3 centre, Vec2 size) {
  MeshShapes::Append(into, *MeshShapes::Plane(size), {centre.x, kMarkingHeight, centre.z});
}

}  // namespace

TownScenery::TownScenery(GameObject& root, const TownLayout& layout, TownLooks looks,
                         TownFeatures features)
    : root_(root),
      layout_(layout),
      looks_(std::move(looks)),
      features_(std::move(features)),
      random_(static_cast<uint64_t>(features_.seed) * 7919u + 17u),
      trunkShape_(MeshShapes::Cylinder(0.16f, 2.6f, 6)),
      crownShape_(MeshShapes::Sphere(1.7f, 9, 6)),
      // A tree that stands a few dozen pixels tall shows no facets: a third of the triangles.
      farTrunkShape_(MeshShapes::Cylinder(0.16f, 2.6f, 3)),
      farCrownShape_(MeshShapes::Sphere(1.7f, 6, 4)),
      lensShape_(Keep(MeshShapes::Box({0.24f, 0.24f, 0.04f}))) {}

float TownScenery::FenceDistance() const {
  return std::max(layout_.HalfExtentX(), layout_.HalfExtentZ()) + layout_.pavementWidth() + kVerge;
}

float TownScenery::RiverKerb() const {
  const bool alongZ = features_.river == TownEdge::North || features_.river == TownEdge::South;
  return (alongZ ? layout_.HalfExtentZ() : layout_.HalfExtentX()) + layout_.pavementWidth();
}

float TownScenery::RiverNear() const {
  return RiverKerb() + 3.0f;
}

float TownScenery::RiverFar() const {
  return RiverNear() + kRiverWidth;
}

std::vector<std::shared_ptr<Mesh>> TownScenery::Build() {
  markings_ = std::make_shared<Mesh>();
  AddGround();
  if (features_.river != TownEdge::None) AddRiver();
  AddEdgePavement();
  for (int j = 0; j < layout_.blocksZ(); ++j) {
    for (int i = 0; i < layout_.blocksX(); ++i) AddBlock(i, j);
  }
  AddMarkings();
  AddJunctionFurniture();
  AddGroves();
  Draw(root_, "Markings", markings_, looks_.marking, false);
  // The meshes grew a piece at a time and stay as built for the whole level: room they grew
  // into and never filled would be held all that while.
  for (const std::shared_ptr<Mesh>& mesh : meshes_) {
    mesh->positions.shrink_to_fit();
    mesh->normals.shrink_to_fit();
    mesh->uvs.shrink_to_fit();
    mesh->indices.shrink_to_fit();
  }
  return std::move(meshes_);
}

std::shared_ptr<Mesh> TownScenery::Keep(std::shared_ptr<Mesh> mesh) {
  meshes_.push_back(mesh);
  return mesh;
}

float TownScenery::BlockCornerCut() const {
  return std::min(kKerbCornerCut, layout_.blockSize() * 0.25f);
}

GameObject& TownScenery::Group(const std::string& name) {
  return Piece(root_, name, Vec3::Zero());
}

GameObject& TownScenery::Slab(GameObject& parent, const std::string& name, Vec3 centre, Vec3 size,
                              MaterialRef material, float tile, bool solid, bool plainTop) {
  GameObject& slab = Piece(parent, name, centre);
  std::shared_ptr<Mesh> mesh = MeshShapes::Box(size);
  MapInMetres(*mesh, centre, tile, plainTop);
  Render(slab, Keep(mesh), std::move(material));
  if (solid) slab.AddComponent<engine::BoxCollider>().SetSize(size);
  return slab;
}

GameObject& TownScenery::Wall(GameObject& parent, const std::string& name, Vec3 centre, Vec3 size,
                              bool trigger, Quat rotation) {
  GameObject& wall = Piece(parent, name, centre);
  // Turned before its collider joins the physics, which then places it turned from the start.
  wall.transform().SetLocalRotation(rotation);
  auto& box = wall.AddComponent<engine::BoxCollider>();
  box.SetSize(size);
  box.SetIsTrigger(trigger);
  return wall;
}

void TownScenery::Draw(GameObject& parent, const std::string& name, std::shared_ptr<Mesh> mesh,
                       MaterialRef material, bool castShadows) {
  if (mesh->positions.empty()) return;
  Render(Piece(parent, name, Vec3::Zero()), Keep(std::move(mesh)), std::move(material),
         castShadows);
}

GameObject& TownScenery::Piece(GameObject& parent, const std::string& name, Vec3 localPosition) {
  GameObject& piece = root_.scene().CreateObject(name, &parent);
  piece.transform().SetLocalPosition(localPosition);
  return piece;
}

// Street furniture for the drivers arriving on `approach`, its front (+Z) along their way so
// what they should read faces them from its back (-Z); named after the approach.
GameObject& TownScenery::Facing(GameObject& junction, const std::string& kind, Heading approach,
                                Vec3 at) {
  static const char* const kSides[] = {" North", " East", " South", " West"};
  GameObject& piece = Piece(junction, kind + kSides[static_cast<int>(approach)], at);
  piece.transform().SetLocalRotation(Quat::LookRotation(HeadingVector(approach)));
  return piece;
}

// Tarmac over the whole street grid (the blocks stand on it), and grass all round out to the
// horizon. The grass is four slabs framing the town, so no two surfaces share a plane.
void TownScenery::AddGround() {
  GameObject& ground = Group("Ground");
  const float hx = layout_.HalfExtentX();
  const float hz = layout_.HalfExtentZ();
  // One solid slab under the whole grid carries the cars, but the tarmac is drawn on the
  // streets only: under the blocks it would lie hidden beneath their pavements and yards, and a
  // hidden surface still costs a software renderer each pixel it covers (drawing multisampled,
  // its shading too).
  Wall(ground, "Road", {0.0f, -0.25f, 0.0f}, {hx * 2.0f, 0.5f, hz * 2.0f});
  // Each stretch of street is a piece of its own, so the stretches the houses hide from the
  // camera are left out of the frame.
  auto stretch = [&](Vec3 centre, Vec2 size) {
    std::shared_ptr<Mesh> tarmac = MeshShapes::Plane(size);
    for (Vec3& corner : tarmac->positions) corner += centre;
    MapInMetres(*tarmac, Vec3::Zero(), 6.0f, false);
    Draw(ground, "Tarmac", tarmac, looks_.road, false);
  };
  const float street = layout_.roadWidth();
  const int across = layout_.blocksX() + 1;
  const float length = hx * 2.0f / static_cast<float>(across);
  for (int j = 0; j <= layout_.blocksZ(); ++j) {
    // The streets running east and west, junctions included, the full width of the town.
    const Vec3 at = layout_.JunctionCentre({0, j});
    for (int piece = 0; piece < across; ++piece) {
      stretch({-hx + (static_cast<float>(piece) + 0.5f) * length, 0.0f, at.z}, {length, street});
    }
  }
  for (int j = 0; j < layout_.blocksZ(); ++j) {
    // Those running north and south, between them.
    for (int i = 0; i <= layout_.blocksX(); ++i) {
      const Vec3 at = layout_.JunctionCentre({i, j});
      stretch({at.x, 0.0f, at.z + layout_.Pitch() * 0.5f}, {street, layout_.blockSize()});
    }
  }
  // The road goes on under the corners the blocks' kerbs cut off, a piece for each block.
  const float cut = BlockCornerCut();
  const float half = layout_.blockSize() * 0.5f;
  for (int j = 0; j < layout_.blocksZ(); ++j) {
    for (int i = 0; i < layout_.blocksX(); ++i) {
      const Vec3 centre = layout_.BlockCentre(i, j);
      auto corners = std::make_shared<Mesh>();
      for (const float sx : {-1.0f, 1.0f}) {
        for (const float sz : {-1.0f, 1.0f}) {
          const Vec2 corner{centre.x + sx * half, centre.z + sz * half};
          AppendTop(*corners,
                    {corner, corner - Vec2{sx * cut, 0.0f}, corner - Vec2{0.0f, sz * cut}}, 0.0f);
        }
      }
      MapInMetres(*corners, Vec3::Zero(), 6.0f, false);
      Draw(ground, "Tarmac", corners, looks_.road, false);
    }
  }

  // The grass frame starts beyond the pavement round the town; on the river's side it stops
  // at the near bank and the far bank goes on from the far side.
  const float inner = layout_.pavementWidth();
  const float outer = FenceDistance() + 220.0f;
  auto reach = [&](TownEdge edge) { return features_.river == edge ? RiverNear() : outer; };
  const float north = reach(TownEdge::North);
  const float south = reach(TownEdge::South);
  const float east = reach(TownEdge::East);
  const float west = reach(TownEdge::West);
  const float depth = 2.0f;
  const MaterialRef grass = looks_.grass;
  const float xIn = hx + inner;
  const float zIn = hz + inner;
  // North and south strips span the full width; east and west strips fit between them.
  Slab(ground, "Grass North", {(east - west) * 0.5f, -depth * 0.5f, (zIn + north) * 0.5f},
       {east + west, depth, north - zIn}, grass, 8.0f, true);
  Slab(ground, "Grass South", {(east - west) * 0.5f, -depth * 0.5f, -(zIn + south) * 0.5f},
       {east + west, depth, south - zIn}, grass, 8.0f, true);
  Slab(ground, "Grass East", {(xIn + east) * 0.5f, -depth * 0.5f, 0.0f},
       {east - xIn, depth, zIn * 2.0f}, grass, 8.0f, true);
  Slab(ground, "Grass West", {-(xIn + west) * 0.5f, -depth * 0.5f, 0.0f},
       {west - xIn, depth, zIn * 2.0f}, grass, 8.0f, true);

  // The fence round the town keeps a car from driving off the world; the river side has none.
  const float fence = FenceDistance();
  WallsRound(ground, "Fence", Vec3::Zero(), fence, fence, 0.0f, kFenceHeight, 0.5f,
             features_.river);
  // A row of trees along the fence hides the end of the world.
  for (float along = -fence; along <= fence; along += 9.0f) {
    const float wobble = random_.Range(-1.5f, 1.5f);
    const float size = random_.Range(1.0f, 1.5f);
    const float edge = fence + 3.0f;
    if (features_.river != TownEdge::North) AddTree({along + wobble, 0.0f, edge}, size);
    if (features_.river != TownEdge::South) AddTree({along - wobble, 0.0f, -edge}, size);
    if (features_.river != TownEdge::East) AddTree({edge, 0.0f, along + wobble}, size);
    if (features_.river != TownEdge::West) AddTree({-edge, 0.0f, along - wobble}, size);
  }
  AddCountryside(ground);
}

// The town's edge meets farmland: rows of fields behind the fence, each side of every field a
// hedge with the odd gap, and beyond them a ring of low green hills that closes the view where
// the grass would otherwise run flat into the sky. None of it collides: the fence keeps the car
// in town.
void TownScenery::AddCountryside(GameObject& ground) {
  // Its own numbers, so the town's houses and trees come out as they always did.
  engine::Random fields(static_cast<uint64_t>(features_.seed) * 104729u + 3u);
  const float fence = FenceDistance();
  const float kHedgeHeight = 1.6f;
  const float kHedgeWidth = 1.4f;
  const float kField = 42.0f;
  const int kRows = 3;
  auto hedges = std::make_shared<Mesh>();
  const std::shared_ptr<Mesh> unit = MeshShapes::Box({1.0f, 1.0f, 1.0f});
  // Laid out for the north side and turned to the others, so every side looks alike.
  for (int side = 0; side < 4; ++side) {
    if (features_.river == kEdges[side]) continue;
    const Quat turn = Quat::LookRotation(HeadingVector(kHeadings[side]));
    auto place = [&](float across, float out, float length, bool alongFence) {
      const Vec3 local{across, kHedgeHeight * 0.5f, out};
      const Vec3 size = alongFence ? Vec3{length, kHedgeHeight, kHedgeWidth}
                                   : Vec3{kHedgeWidth, kHedgeHeight, length};
      MeshShapes::Append(*hedges, *unit, turn * local, turn, size);
    };
    for (int row = 0; row < kRows; ++row) {
      const float out = fence + 14.0f + kField * static_cast<float>(row + 1);
      for (float across = -fence - kField; across < fence + kField; across += kField) {
        // A gate in one field in three.
        const bool gap = fields.Range(0.0f, 1.0f) < 0.33f;
        const float length = gap ? kField * 0.6f : kField;
        place(across + length * 0.5f, out, length, true);
        place(across, out - kField * 0.5f, kField, false);
      }
    }
  }
  Draw(ground, "Hedges", hedges, looks_.leaves, false);

  // Hills: wide, flat domes sunk into the ground, far enough out to sit on the horizon.
  auto hills = std::make_shared<Mesh>();
  const std::shared_ptr<Mesh> dome = MeshShapes::Sphere(1.0f, 20, 10);
  const float ring = fence + 14.0f + kField * (kRows + 1) + 60.0f;
  for (int i = 0; i < 18; ++i) {
    const float angle = static_cast<float>(i) * 20.0f + fields.Range(-6.0f, 6.0f);
    const float radians = angle * 3.14159265f / 180.0f;
    const float distance = ring + fields.Range(0.0f, 50.0f);
    const Vec3 at{std::sin(radians) * distance, -fields.Range(10.0f, 18.0f),
                  std::cos(radians) * distance};
    const Vec3 size{fields.Range(70.0f, 110.0f), fields.Range(28.0f, 42.0f),
                    fields.Range(45.0f, 70.0f)};
    MeshShapes::Append(*hills, *dome, at, Quat::Euler(0.0f, angle, 0.0f), size);
  }
  Draw(ground, "Hills", hills, looks_.grass, false);
}

// The river: water in a cut below the bank, a bed to land on, grass beyond, and over the bank
// and the water a zone with the bank's tag, which the game can make fatal.
void TownScenery::AddRiver() {
  GameObject& river = Group("River");
  const float nearBank = RiverNear();
  const float farBank = RiverFar();
  const float kerbOut = RiverKerb();
  const float length = (FenceDistance() + 220.0f) * 2.0f;
  const float beyond = 220.0f;
  // Everything below is laid out for a river to the north and turned to its edge.
  struct Piece {
    const char* name;
    float from;
    float to;
    float bottom;
    float top;
  };
  const Piece pieces[] = {{"Water", nearBank, farBank, kRiverSurface - 0.02f, kRiverSurface},
                          {"Bed", nearBank, farBank, kRiverBed - 1.0f, kRiverBed},
                          {"Far Bank", farBank, farBank + beyond, -2.0f, 0.0f},
                          {"Bank", kerbOut, farBank, -3.0f, 2.5f}};
  for (const Piece& piece : pieces) {
    const float mid = (piece.from + piece.to) * 0.5f;
    const float depth = piece.to - piece.from;
    const float y = (piece.bottom + piece.top) * 0.5f;
    const float tall = piece.top - piece.bottom;
    Vec3 centre{0.0f, y, mid};
    Vec3 size{length, tall, depth};
    switch (features_.river) {
      case TownEdge::South:
        centre.z = -mid;
        break;
      case TownEdge::East:
        centre = {mid, y, 0.0f};
        size = {depth, tall, length};
        break;
      case TownEdge::West:
        centre = {-mid, y, 0.0f};
        size = {depth, tall, length};
        break;
      default:
        break;
    }
    const std::string name = piece.name;
    if (name == "Water") {
      Slab(river, name, centre, size, looks_.water, 12.0f, false);
    } else if (name == "Bed") {
      Wall(river, name, centre, size);
    } else if (name == "Far Bank") {
      Slab(river, name, centre, size, looks_.grass, 8.0f, true);
    } else {
      GameObject& bank = Wall(river, name, centre, size, true);
      if (!features_.bankTag.empty()) bank.SetTag(features_.bankTag);
    }
  }
}

// The pavement on the outer side of the streets round the town, with its kerb.
// The pavement on the outer side of the streets round the town. Its kerb is solid, a wall a
// car cannot climb, except towards the river: there the low kerb can be driven over onto the
// bank.
void TownScenery::AddEdgePavement() {
  GameObject& edge = Group("Edge");
  const float hx = layout_.HalfExtentX();
  const float hz = layout_.HalfExtentZ();
  const float pw = layout_.pavementWidth();
  PavementRing(edge, Vec3::Zero(), hx + pw, hz + pw, pw, 0.0f);
  // The river side is kerbed like every other: a street running up to the water ends at the
  // riverside street, and a railing along the embankment's edge shows the driver where.
  WallsRound(edge, "Kerb", Vec3::Zero(), hx, hz, -pw * 0.5f, kKerbWallHeight, std::max(pw, 0.4f),
             TownEdge::None);
  if (features_.river != TownEdge::None) AddRailing(edge);
}

// Posts and two rails along the outer edge of the pavement on the river's side, laid out for a
// river to the north and turned to its edge.
void TownScenery::AddRailing(GameObject& edge) {
  const bool alongX = features_.river == TownEdge::North || features_.river == TownEdge::South;
  const float out = RiverKerb() - kRailingInset;
  const float half =
      (alongX ? layout_.HalfExtentX() : layout_.HalfExtentZ()) + layout_.pavementWidth();
  Quat turn;
  for (int side = 0; side < 4; ++side) {
    if (kEdges[side] == features_.river) turn = Quat::LookRotation(HeadingVector(kHeadings[side]));
  }
  auto railing = std::make_shared<Mesh>();
  const std::shared_ptr<Mesh> unit = MeshShapes::Box({1.0f, 1.0f, 1.0f});
  const int posts = static_cast<int>(std::floor(half * 2.0f / kRailingPostSpacing));
  const float first = -static_cast<float>(posts) * kRailingPostSpacing * 0.5f;
  for (int post = 0; post <= posts; ++post) {
    const Vec3 at{first + static_cast<float>(post) * kRailingPostSpacing,
                  kKerbHeight + kRailingHeight * 0.5f, out};
    MeshShapes::Append(*railing, *unit, turn * at, turn, {0.12f, kRailingHeight, 0.12f});
  }
  for (const float height : {kRailingHeight * 0.5f, kRailingHeight - 0.05f}) {
    MeshShapes::Append(*railing, *unit, turn * Vec3{0.0f, kKerbHeight + height, out}, turn,
                       {half * 2.0f, 0.07f, 0.07f});
  }
  Draw(edge, "Railing", railing, looks_.pole, true);
}

// Four strips of paving just inside a rectangle's edges, `width` wide. With `cornerCut` each
// corner is left out at 45 degrees that far along both edges, as a block's kerb cuts it, so the
// pavement a driver sees ends where the car is stopped.
void TownScenery::PavementRing(GameObject& parent, Vec3 centre, float halfX, float halfZ,
                               float width, float cornerCut) {
  if (width <= 0.0f) return;
  const float y = kKerbHeight * 0.5f;
  const MaterialRef paving = looks_.pavement;
  // The strips along x stop where the cut begins; those along z start beyond it.
  const float endZ = std::max(width, cornerCut);
  const Vec3 alongX{(halfX - cornerCut) * 2.0f, kKerbHeight, width};
  const Vec3 alongZ{width, kKerbHeight, (halfZ - endZ) * 2.0f};
  Slab(parent, "Pavement North", centre + Vec3{0.0f, y, halfZ - width * 0.5f}, alongX, paving, 2.0f,
       false);
  Slab(parent, "Pavement South", centre + Vec3{0.0f, y, -halfZ + width * 0.5f}, alongX, paving,
       2.0f, false);
  Slab(parent, "Pavement East", centre + Vec3{halfX - width * 0.5f, y, 0.0f}, alongZ, paving, 2.0f,
       false);
  Slab(parent, "Pavement West", centre + Vec3{-halfX + width * 0.5f, y, 0.0f}, alongZ, paving, 2.0f,
       false);
  if (cornerCut <= 0.0f) return;

  // What is left of each corner, in distances from the corner along the edges: the end of the
  // strip along x, and of the one along z where the cut reaches past the strips' width.
  struct Part {
    Vec2 low, high;
  };
  std::vector<Part> parts{{{0.0f, 0.0f}, {cornerCut, width}}};
  if (endZ > width) parts.push_back({{0.0f, width}, {width, endZ}});
  auto corners = std::make_shared<Mesh>();
  constexpr float kOn = 1e-3f;
  for (const float sx : {-1.0f, 1.0f}) {
    for (const float sz : {-1.0f, 1.0f}) {
      const auto place = [&](Vec2 from) {
        return Vec2{centre.x + sx * (halfX - from.x), centre.z + sz * (halfZ - from.y)};
      };
      for (const Part& part : parts) {
        const std::vector<Vec2> piece = BeyondCut(part.low, part.high, cornerCut);
        if (piece.size() < 3) continue;
        std::vector<Vec2> outline;
        Vec2 middle{0.0f, 0.0f};
        for (const Vec2 from : piece) {
          outline.push_back(place(from));
          middle += outline.back() * (1.0f / static_cast<float>(piece.size()));
        }
        AppendTop(*corners, outline, kKerbHeight);
        // Only the faces on the cut and on the outer edges can be seen: the others meet the
        // strips and the yard.
        for (size_t i = 0; i < piece.size(); ++i) {
          const Vec2 a = piece[i];
          const Vec2 b = piece[(i + 1) % piece.size()];
          const bool onCut =
              std::fabs(a.x + a.y - cornerCut) < kOn && std::fabs(b.x + b.y - cornerCut) < kOn;
          const bool outer = (a.x < kOn && b.x < kOn) || (a.y < kOn && b.y < kOn);
          if (onCut || outer) AppendSide(*corners, place(a), place(b), kKerbHeight, middle);
        }
      }
    }
  }
  MapInMetres(*corners, Vec3::Zero(), 2.0f, false);
  Draw(parent, "Pavement Corners", corners, paving, true);
}

// A block: pavement round a yard, all one solid plinth for the physics (its kerb is a wall a car
// cannot climb), then houses or a park, and trees.
void TownScenery::AddBlock(int i, int j) {
  GameObject& block = Group("Block " + std::to_string(i) + " " + std::to_string(j));
  const Vec3 centre = layout_.BlockCentre(i, j);
  const float size = layout_.blockSize();
  const float pw = layout_.pavementWidth();
  const float inner = size - pw * 2.0f;
  PavementRing(block, centre, size * 0.5f, size * 0.5f, pw, BlockCornerCut());
  Slab(block, "Yard", centre + Vec3{0.0f, kKerbHeight * 0.5f, 0.0f}, {inner, kKerbHeight, inner},
       looks_.grass, 8.0f, false);
  AddBlockKerb(block, centre, size);

  const bool park = features_.parkBlock == i + j * layout_.blocksX();
  if (park) {
    AddPark(block, centre);
  } else {
    AddBuildings(block, centre);
  }
  AddStreetTrees(centre, size);
}

// The solid kerb round a block, its corners cut off at 45 degrees: a car turning right from
// its stop line at full lock swings its nose over the corner of the pavement and slides along
// the cut instead of running head-on into a square corner and standing there.
void TownScenery::AddBlockKerb(GameObject& block, Vec3 centre, float size) {
  const float cut = BlockCornerCut();
  const float y = kKerbWallHeight * 0.5f;
  Wall(block, "Kerb", centre + Vec3{0.0f, y, 0.0f}, {size, kKerbWallHeight, size - cut * 2.0f});
  Wall(block, "Kerb Across", centre + Vec3{0.0f, y, 0.0f},
       {size - cut * 2.0f, kKerbWallHeight, size});
  // Each corner's notch is filled up to the cut by a box turned 45 degrees, its outer face on
  // the cut: as long as the cut and half as deep.
  const float half = size * 0.5f;
  const float depth = cut * 0.70710678f;
  for (const float sx : {-1.0f, 1.0f}) {
    for (const float sz : {-1.0f, 1.0f}) {
      const Vec3 inward = Vec3{-sx, 0.0f, -sz} * 0.70710678f;
      const Vec3 at = centre + Vec3{sx * half, y, sz * half} + inward * (depth + depth * 0.5f);
      Wall(block, "Kerb Corner", at, {cut * 1.41421356f, kKerbWallHeight, depth}, false,
           Quat::LookRotation(inward));
    }
  }
}

void TownScenery::WallsRound(GameObject& parent, const std::string& prefix, Vec3 centre,
                             float halfX, float halfZ, float inset, float height, float thickness,
                             TownEdge open) {
  struct Side {
    TownEdge edge;
    const char* name;
    Vec3 outward;
  };
  const Side sides[] = {{TownEdge::North, " North", Vec3::Forward()},
                        {TownEdge::East, " East", Vec3::Right()},
                        {TownEdge::South, " South", Vec3::Back()},
                        {TownEdge::West, " West", Vec3::Left()}};
  for (const Side& side : sides) {
    if (side.edge == open) continue;
    const bool northSouth = side.outward.x == 0.0f;
    const float reach = (northSouth ? halfZ : halfX) - inset;
    const Vec3 size =
        northSouth ? Vec3{halfX * 2.0f, height, thickness} : Vec3{thickness, height, halfZ * 2.0f};
    Wall(parent, prefix + side.name,
         centre + side.outward * reach + Vec3{0.0f, height * 0.5f, 0.0f}, size);
  }
}

// Lots in a ring round a courtyard: taller houses towards the middle of town, now and then a
// garden instead of a house.
void TownScenery::AddBuildings(GameObject& block, Vec3 centre) {
  const float inner = layout_.blockSize() - layout_.pavementWidth() * 2.0f;
  const int lots = inner >= 30.0f ? 3 : (inner >= 16.0f ? 2 : 1);
  const float lot = inner / static_cast<float>(lots);
  const float townRadius = std::max(layout_.HalfExtentX(), layout_.HalfExtentZ());
  const float central = 1.0f - engine::Clamp01(Vec3::Distance(centre, Vec3::Zero()) / townRadius);
  const size_t paints = looks_.buildings.size();
  int count = 0;
  for (int b = 0; b < lots; ++b) {
    for (int a = 0; a < lots; ++a) {
      const Vec3 lotCentre =
          centre + Vec3{(static_cast<float>(a) + 0.5f) * lot - inner * 0.5f, 0.0f,
                        (static_cast<float>(b) + 0.5f) * lot - inner * 0.5f};
      const bool courtyard = lots == 3 && a == 1 && b == 1;
      if (courtyard || random_.Value() < 0.12f) {
        const int trees = courtyard ? 3 : 2;
        for (int t = 0; t < trees; ++t) {
          const Vec2 spot = random_.InsideUnitCircle() * (lot * 0.3f);
          AddTree(lotCentre + Vec3{spot.x, kKerbHeight, spot.y}, random_.Range(0.9f, 1.3f));
        }
        continue;
      }
      const float insetX = random_.Range(0.8f, 2.2f);
      const float insetZ = random_.Range(0.8f, 2.2f);
      const int floors = 2 + random_.Range(0, 2 + static_cast<int>(central * 6.0f));
      const float height = static_cast<float>(floors) * kStorey;
      const Vec3 footprint{lot - insetX * 2.0f, height, lot - insetZ * 2.0f};
      const auto paint = static_cast<size_t>(random_.Range(0, static_cast<int>(paints)));
      GameObject& house = Slab(block, "House " + std::to_string(count++),
                               lotCentre + Vec3{0.0f, kKerbHeight + height * 0.5f, 0.0f}, footprint,
                               looks_.buildings[paint], kStorey, true, true);
      // A house is a solid box: the streets, trees and houses behind it need no drawing.
      house.GetComponent<engine::MeshRenderer>()->SetOccluder(true);
    }
  }
}

// A park: a cross of paths, a pond in one quarter, trees and benches on the grass.
void TownScenery::AddPark(GameObject& block, Vec3 centre) {
  const float inner = layout_.blockSize() - layout_.pavementWidth() * 2.0f;
  const float path = 2.5f;
  const float top = kKerbHeight + 0.02f;
  Slab(block, "Path NS", centre + Vec3{0.0f, top - 0.01f, 0.0f}, {path, 0.02f, inner},
       looks_.pavement, 2.0f, false);
  Slab(block, "Path EW", centre + Vec3{0.0f, top - 0.005f, 0.0f}, {inner, 0.01f, path},
       looks_.pavement, 2.0f, false);
  const float quarter = inner * 0.25f;
  const float pondRadius = std::max(1.0f, quarter - path);
  Render(Piece(block, "Pond", centre + Vec3{quarter, kKerbHeight + 0.01f, quarter}),
         Keep(MeshShapes::Cylinder(pondRadius, 0.02f, 28)), looks_.water, false);

  for (int t = 0; t < 22; ++t) {
    Vec3 spot{random_.Range(-inner * 0.45f, inner * 0.45f), kKerbHeight,
              random_.Range(-inner * 0.45f, inner * 0.45f)};
    const bool onPath = std::fabs(spot.x) < path + 1.0f || std::fabs(spot.z) < path + 1.0f;
    const bool inPond =
        Vec3::Distance(spot, Vec3{quarter, kKerbHeight, quarter}) < pondRadius + 2.0f;
    if (onPath || inPond) continue;
    AddTree(centre + spot, random_.Range(1.0f, 1.6f));
  }
  for (int bench = 0; bench < 4; ++bench) {
    const float side = bench % 2 == 0 ? 1.0f : -1.0f;
    const Vec3 seat = bench < 2 ? Vec3{side * quarter, 0.0f, path * 0.5f + 0.6f}
                                : Vec3{path * 0.5f + 0.6f, 0.0f, side * quarter};
    const Vec3 size = bench < 2 ? Vec3{1.8f, 0.45f, 0.5f} : Vec3{0.5f, 0.45f, 1.8f};
    Slab(block, "Bench " + std::to_string(bench),
         centre + seat + Vec3{0.0f, kKerbHeight + 0.225f, 0.0f}, size, looks_.trunk, 1.0f, false);
  }
}

// Trees along the pavement, clear of the corners so drivers see round them.
void TownScenery::AddStreetTrees(Vec3 centre, float size) {
  const float pw = layout_.pavementWidth();
  if (pw < 1.5f) return;
  const float fromKerb = size * 0.5f - pw * 0.5f;
  const float first = -size * 0.5f + 7.0f;
  for (float along = first; along <= size * 0.5f - 7.0f + 0.01f; along += kTreeSpacing) {
    const float scale = random_.Range(0.8f, 1.05f);
    AddTree(centre + Vec3{along, kKerbHeight, fromKerb}, scale);
    AddTree(centre + Vec3{along, kKerbHeight, -fromKerb}, scale);
    AddTree(centre + Vec3{fromKerb, kKerbHeight, along}, scale);
    AddTree(centre + Vec3{-fromKerb, kKerbHeight, along}, scale);
  }
}

void TownScenery::AddTree(Vec3 foot, float scale) {
  const std::pair<int, int> square{static_cast<int>(std::floor(foot.x / kGroveSize)),
                                   static_cast<int>(std::floor(foot.z / kGroveSize))};
  auto [slot, added] = groves_.try_emplace(square);
  Grove& grove = slot->second;
  if (added) {
    grove.centre = Vec3{(static_cast<float>(square.first) + 0.5f) * kGroveSize, 0.0f,
                        (static_cast<float>(square.second) + 0.5f) * kGroveSize};
    grove.trunks = std::make_shared<Mesh>();
    grove.leaves = std::make_shared<Mesh>();
    grove.farTrunks = std::make_shared<Mesh>();
    grove.farLeaves = std::make_shared<Mesh>();
  }
  const Vec3 size{scale, scale, scale};
  const Vec3 trunkAt = foot - grove.centre + Vec3{0.0f, 1.3f * scale, 0.0f};
  const Vec3 crownAt = foot - grove.centre + Vec3{0.0f, 3.4f * scale, 0.0f};
  const Quat turn = Quat::Euler(0.0f, random_.Range(0.0f, 90.0f), 0.0f);
  const Vec3 crownSize{scale, scale * 0.9f, scale};
  MeshShapes::Append(*grove.trunks, *trunkShape_, trunkAt, Quat::Identity(), size);
  MeshShapes::Append(*grove.farTrunks, *farTrunkShape_, trunkAt, Quat::Identity(), size);
  MeshShapes::Append(*grove.leaves, *crownShape_, crownAt, turn, crownSize);
  MeshShapes::Append(*grove.farLeaves, *farCrownShape_, crownAt, turn, crownSize);
}

void TownScenery::AddGroves() {
  if (groves_.empty()) return;
  GameObject& trees = Group("Trees");
  for (const auto& [square, grove] : groves_) {
    GameObject& place =
        Piece(trees, "Grove " + std::to_string(square.first) + " " + std::to_string(square.second),
              grove.centre);
    auto draw = [&](const char* name, const std::shared_ptr<Mesh>& mesh,
                    const std::shared_ptr<Mesh>& far, const MaterialRef& material) {
      GameObject& part = Piece(place, name, Vec3::Zero());
      engine::MeshRenderer& renderer = Render(part, Keep(mesh), material);
      renderer.SetFarMesh(engine::Ref<Mesh>(Keep(far)));
      renderer.SetPieceSize(kTreeHeight);
    };
    draw("Trunks", grove.trunks, grove.farTrunks, looks_.trunk);
    draw("Leaves", grove.leaves, grove.farLeaves, looks_.leaves);
  }
  groves_.clear();
}

// Dashed centre lines down every street, stopping short of the junctions.
void TownScenery::AddMarkings() {
  const float half = layout_.roadWidth() * 0.5f;
  const float dash = 3.0f;
  const float gap = 3.0f;
  for (int index = 0; index < layout_.JunctionCount(); ++index) {
    const JunctionId from = layout_.JunctionAtIndex(index);
    for (Heading heading : {Heading::North, Heading::East}) {
      if (!layout_.HasStreet(from, heading)) continue;
      const Vec3 start = layout_.JunctionCentre(from);
      const Vec3 forward = HeadingVector(heading);
      const float end = layout_.Pitch() - half - 1.5f;
      for (float along = half + 1.5f; along + dash <= end; along += dash + gap) {
        const Vec3 mid = start + forward * (along + dash * 0.5f);
        Paint(*markings_, mid, heading == Heading::North ? Vec2{0.15f, dash} : Vec2{dash, 0.15f});
      }
    }
  }
}

float TownScenery::ClearOfCornerCut() const {
  return BlockCornerCut() - layout_.pavementWidth() * 0.5f + 0.5f;
}

Vec3 TownScenery::NearRightCorner(JunctionId id, Heading approach, float along) const {
  const float half = layout_.roadWidth() * 0.5f;
  const float kerbSide = half + layout_.pavementWidth() * 0.5f;
  return layout_.JunctionCentre(id) - HeadingVector(approach) * along +
         RightOf(approach) * kerbSide;
}

void TownScenery::AddJunctionFurniture() {
  const float half = layout_.roadWidth() * 0.5f;
  for (int index = 0; index < layout_.JunctionCount(); ++index) {
    const JunctionId id = layout_.JunctionAtIndex(index);
    const bool light = Contains(features_.lights, id);
    const bool stop = Contains(features_.stopSigns, id);
    const bool zebra = Contains(features_.zebras, id);
    if (!light && !stop && !zebra) continue;
    GameObject& junction = Group("Junction " + std::to_string(id.i) + " " + std::to_string(id.j));
    for (Heading approach : kHeadings) {
      // Arriving heading `approach` means coming up the street on the opposite side.
      if (!layout_.HasStreet(id, Opposite(approach))) continue;
      float stopLine = half + 1.0f;
      if (zebra) {
        AddZebra(id, Opposite(approach));
        stopLine = half + 4.5f;
      }
      if (light) AddTrafficLight(junction, id, approach);
      if (stop) AddStopSign(junction, id, approach);
      if (light || stop) AddStopLine(id, approach, stopLine);
    }
  }
}

void TownScenery::AddTrafficLight(GameObject& junction, JunctionId id, Heading approach) {
  const float half = layout_.roadWidth() * 0.5f;
  GameObject& light =
      Facing(junction, "Light", approach,
             NearRightCorner(id, approach, half + std::max(0.6f, ClearOfCornerCut())));
  auto mesh = std::make_shared<Mesh>();
  MeshShapes::Append(*mesh, *MeshShapes::Cylinder(0.08f, kPoleHeight, 8),
                     {0.0f, kKerbHeight + kPoleHeight * 0.5f, 0.0f});
  MeshShapes::Append(*mesh, *MeshShapes::Box({0.38f, 1.05f, 0.3f}),
                     {0.0f, kKerbHeight + kPoleHeight + 0.4f, 0.0f});
  Render(light, Keep(mesh), looks_.pole);
  // The lenses face the drivers who stop at this light: red on top.
  const MaterialRef lenses[] = {looks_.lensRed, looks_.lensYellow, looks_.lensGreen};
  const char* const names[] = {"Red", "Yellow", "Green"};
  for (int k = 0; k < 3; ++k) {
    const Vec3 at{0.0f, kKerbHeight + kPoleHeight + 0.72f - 0.32f * static_cast<float>(k), -0.17f};
    Render(Piece(light, names[k], at), lensShape_, lenses[k], false);
  }
}

void TownScenery::AddStopSign(GameObject& junction, JunctionId id, Heading approach) {
  const float half = layout_.roadWidth() * 0.5f;
  GameObject& sign =
      Facing(junction, "Stop", approach,
             NearRightCorner(id, approach, half + std::max(1.2f, ClearOfCornerCut())));
  auto post = std::make_shared<Mesh>();
  MeshShapes::Append(*post, *MeshShapes::Cylinder(0.05f, 2.2f, 6),
                     {0.0f, kKerbHeight + 1.1f, 0.0f});
  Render(sign, Keep(post), looks_.pole);
  // An octagon turned to face the oncoming driver, with a white bar across it.
  auto plate = std::make_shared<Mesh>();
  MeshShapes::Append(*plate, *MeshShapes::Cylinder(0.4f, 0.04f, 8),
                     {0.0f, kKerbHeight + 2.35f, -0.06f},
                     Quat::AngleAxis(90.0f, Vec3::Right()) * Quat::AngleAxis(22.5f, Vec3::Up()));
  Render(Piece(sign, "Plate", Vec3::Zero()), Keep(plate), looks_.sign);
  auto bar = std::make_shared<Mesh>();
  MeshShapes::Append(*bar, *MeshShapes::Box({0.5f, 0.12f, 0.01f}),
                     {0.0f, kKerbHeight + 2.35f, -0.09f});
  Render(Piece(sign, "Bar", Vec3::Zero()), Keep(bar), looks_.marking, false);
}

// Stripes across the whole street, lengthways to the traffic, on the arm leaving `arm`.
void TownScenery::AddZebra(JunctionId id, Heading arm) {
  const float half = layout_.roadWidth() * 0.5f;
  const Vec3 forward = HeadingVector(arm);
  const Vec3 right = RightOf(arm);
  const Vec3 middle = layout_.JunctionCentre(id) + forward * (half + 2.0f);
  const bool northSouth = arm == Heading::North || arm == Heading::South;
  for (float across = -half + 0.6f; across <= half - 0.5f; across += 1.0f) {
    const Vec3 at = middle + right * (across + 0.25f);
    Paint(*markings_, at, northSouth ? Vec2{0.5f, 3.0f} : Vec2{3.0f, 0.5f});
  }
}

// A solid white line across the lane where drivers arriving on `approach` wait.
void TownScenery::AddStopLine(JunctionId id, Heading approach, float fromCentre) {
  const float half = layout_.roadWidth() * 0.5f;
  const Vec3 at = layout_.JunctionCentre(id) - HeadingVector(approach) * fromCentre +
                  RightOf(approach) * (half * 0.5f);
  const bool northSouth = approach == Heading::North || approach == Heading::South;
  const float across = half - 0.3f;
  Paint(*markings_, at, northSouth ? Vec2{across, 0.45f} : Vec2{0.45f, across});
}

}  // namespace town
