/*
 * Builds a small drivable town from code: ground, four blocks of houses, a player's car with its
 * camera, traffic and optional touch controls. Build calls the helpers in turn and wires their
 * results together. The block and street constants place both the pavements and the traffic lanes,
 * so the two stay aligned when a size changes. The road graph is made complete with its lights
 * before the traffic manager gets it, and the manager is switched on only after that.
 */
#include "packages/traffic/TownDemo.h"

#include <memory>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/assets/Material.h"
#include "engine/assets/MeshShapes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/math/Quat.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "packages/traffic/RoadGraph.h"
#include "packages/traffic/TimedSignal.h"
#include "packages/traffic/TrafficManager.h"
#include "packages/vehicle/CarBuilder.h"
#include "packages/vehicle/CarController.h"
#include "packages/vehicle/CarModel.h"
#include "packages/vehicle/DriveCamera.h"
#include "packages/vehicle/HoldButton.h"
#include "packages/vehicle/MobileControls.h"

namespace traffic {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

constexpr float kBlock = 60.0f;   // side of a block, kerb to kerb
constexpr float kStreet = 14.0f;  // kerb to kerb across a street
// Distance between neighbouring block centres, 74 m. The centres lie at ±37, so the middle streets
// run from -7 to 7.
constexpr float kPitch = kBlock + kStreet;
constexpr float kKerbHeight = 0.15f;
constexpr float kSpeedLimit = 40.0f;  // km/h
// Two pitches plus one street reach the outer kerbs of the outer streets, 162 m across; the extra
// 40 leaves 20 m of ground beyond them on each side.
constexpr float kTownSize = 2.0f * kPitch + kStreet + 40.0f;

engine::Ref<engine::Mesh> Mesh(const std::string& name, std::shared_ptr<engine::Mesh> (*make)()) {
  // The mesh is made on first use only. Later calls find it by name, so the boxes of the town
  // share one mesh.
  if (engine::Assets::Find<engine::Mesh>(name) == nullptr) engine::Assets::Add(name, make());
  return engine::Assets::FindRef<engine::Mesh>(name);
}

engine::Ref<engine::Material> Surface(const std::string& name, Color color) {
  return vehicle::CarModel::Paint(name, color);
}

GameObject& Solid(engine::Scene& scene, const std::string& name, Vec3 centre, Vec3 size,
                  engine::Ref<engine::Material> material) {
  GameObject& object = scene.CreateObject(name);
  object.transform().SetPosition(centre);
  // The mesh is a unit box, so the scale is the size in metres.
  object.transform().SetLocalScale(size);
  auto& renderer = object.AddComponent<engine::MeshRenderer>();
  renderer.SetMesh(Mesh(
      "Town.UnitBox", +[] { return engine::MeshShapes::Box(Vec3::One()); }));
  renderer.SetSharedMaterial(std::move(material));
  renderer.SetStatic(true);
  object.AddComponent<engine::BoxCollider>();
  return object;
}

void AddGround(engine::Scene& scene) {
  // Centred half its thickness down, which puts the road surface at y = 0, the height the lanes
  // are laid at.
  Solid(scene, "Ground", {0.0f, -0.5f, 0.0f}, {kTownSize, 1.0f, kTownSize},
        Surface("Town.Asphalt", Color::FromBytes(70, 72, 76)));
}

// The four blocks: a raised pavement and a few buildings on each.
void AddBlocks(engine::Scene& scene) {
  const auto pavement = Surface("Town.Pavement", Color::FromBytes(170, 168, 160));
  const Color walls[] = {Color::FromBytes(196, 150, 110), Color::FromBytes(150, 160, 175),
                         Color::FromBytes(210, 200, 170), Color::FromBytes(140, 110, 100)};
  int index = 0;
  for (float bx : {-kPitch * 0.5f, kPitch * 0.5f}) {
    for (float bz : {-kPitch * 0.5f, kPitch * 0.5f}) {
      const std::string name = "Block" + std::to_string(index);
      Solid(scene, name, {bx, kKerbHeight * 0.5f, bz}, {kBlock, kKerbHeight, kBlock}, pavement);
      for (int b = 0; b < 4; ++b) {
        // Houses are 20 m wide and 14 m off the block's centre, so they span 4 to 24 m from it: 8
        // m between neighbours and 6 m of pavement out to the kerb.
        const float ox = (b % 2 == 0 ? -1.0f : 1.0f) * 14.0f;
        const float oz = (b < 2 ? -1.0f : 1.0f) * 14.0f;
        // Gives heights of 8, 13, 18 or 23 m that are the same on every build. Block 1, house 2
        // gets (5 + 6) % 4 = 3, so 23 m.
        const float tall = 8.0f + static_cast<float>((index * 5 + b * 3) % 4) * 5.0f;
        // The material's name and its colour use the same index, so a name never stands for two
        // colours.
        Solid(scene, name + "House" + std::to_string(b), {bx + ox, tall * 0.5f, bz + oz},
              {20.0f, tall, 20.0f},
              Surface("Town.Wall" + std::to_string((index + b) % 4), walls[(index + b) % 4]));
      }
      ++index;
    }
  }
}

// Right-hand traffic: each block is driven round clockwise in the street's lane next to it,
// so every turn is a right turn and no two loops cross. Lights at the corners still hold the
// cars now and then, two corners red while the other two are green.
std::shared_ptr<RoadGraph> MakeRoads() {
  auto graph = std::make_shared<RoadGraph>();
  // A quarter of the street out from the kerb is the middle of the nearer half: 30 + 3.5 = 33.5 m
  // from the block's centre.
  const float half = kBlock * 0.5f + kStreet * 0.25f;
  int lane = 0;
  for (float bx : {-kPitch * 0.5f, kPitch * 0.5f}) {
    for (float bz : {-kPitch * 0.5f, kPitch * 0.5f}) {
      lane = graph->AddBlockLoop({bx, 0.0f, bz}, half, half, 8.0f, true, kSpeedLimit);
      // Before the corner at the end of the east side (heading south) and of the west side
      // (heading north).
      const Vec3 stops[2] = {{bx + half, 0.0f, bz - half + 12.0f},
                             {bx - half, 0.0f, bz + half - 12.0f}};
      for (int corner = 0; corner < 2; ++corner) {
        // The cycle is 24 s, so the 12 s between a loop's two lights means exactly one of them is
        // red at any moment. The 3 s per lane keeps the loops out of step: lane 2 gets offsets 6
        // and 18.
        auto signal = std::make_shared<TimedSignal>(12.0f, 12.0f, corner * 12.0f + lane * 3.0f);
        // The lane holds its signal weakly. Without this the light would be gone at the end of the
        // iteration, and its stop line would count as green.
        graph->Keep(signal);
        graph->AddStop(lane, stops[corner], signal);
      }
    }
  }
  return graph;
}

GameObject& Widget(engine::Scene& scene, GameObject& parent, const std::string& name, Vec2 at,
                   Vec2 size, Color color) {
  GameObject& object = scene.CreateObject(name, &parent);
  auto& rect = object.AddComponent<engine::RectTransform>();
  // With anchors and pivot all at zero, the position runs from the parent's corner to the widget's
  // own corner, so the pads can be laid out by plain sums: Brake ends at 1660 and Gas starts at
  // 1700.
  rect.SetAnchors(Vec2::Zero(), Vec2::Zero());
  rect.SetPivot(Vec2::Zero());
  rect.SetAnchoredPosition(at);
  rect.SetSizeDelta(size);
  object.AddComponent<engine::Image>().SetColor(color);
  return object;
}

void AddInterface(engine::Scene& scene) {
  GameObject& canvas = scene.CreateObject("Canvas");
  canvas.AddComponent<engine::Canvas>();
  canvas.AddComponent<engine::RectTransform>();
  GameObject& controls = scene.CreateObject("Controls", &canvas);
  auto& rect = controls.AddComponent<engine::RectTransform>();
  rect.SetAnchors(Vec2::Zero(), Vec2::One());
  auto& set = controls.AddComponent<vehicle::MobileControls>();
  const Color pad{1.0f, 1.0f, 1.0f, 0.35f};
  set.gasButton = Widget(scene, controls, "Gas", {1700, 60}, {160, 220}, pad)
                      .AddComponent<vehicle::HoldButton>();
  set.brakeButton = Widget(scene, controls, "Brake", {1500, 60}, {160, 160}, pad)
                        .AddComponent<vehicle::HoldButton>();
  // Both arrows hang under one object of their own, so that arrowParts can refer to them as a
  // pair.
  GameObject& arrows = scene.CreateObject("Arrows", &controls);
  arrows.AddComponent<engine::RectTransform>().SetAnchors(Vec2::Zero(), Vec2::One());
  set.leftButton =
      Widget(scene, arrows, "Left", {60, 60}, {180, 180}, pad).AddComponent<vehicle::HoldButton>();
  set.rightButton = Widget(scene, arrows, "Right", {280, 60}, {180, 180}, pad)
                        .AddComponent<vehicle::HoldButton>();
  set.arrowParts = &arrows;
  // The demo steers with the arrows whatever the settings say.
  set.Tutorial = true;

  GameObject& label = scene.CreateObject("Help", &canvas);
  auto& labelRect = label.AddComponent<engine::RectTransform>();
  labelRect.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
  labelRect.SetPivot({0.0f, 1.0f});
  labelRect.SetAnchoredPosition({40.0f, -30.0f});
  labelRect.SetSizeDelta({1400.0f, 60.0f});
  auto& text = label.AddComponent<engine::Text>();
  text.SetText("Arrows or WASD drive, space handbrake, shift boost");
  text.SetFontSize(36);
  text.SetColor(Color::White());
}

}  // namespace

void TownDemo::Register(engine::SceneManager& scenes) {
  // Captures nothing, so each scene built by name starts from default options; call Build directly
  // for others.
  scenes.RegisterBuilder(kSceneName, [](engine::Scene& scene) { Build(scene, Options{}); });
}

void TownDemo::Build(engine::Scene& scene, const Options& options) {
  GameObject& sun = scene.CreateObject("Sun");
  sun.transform().SetEulerAngles({50.0f, 30.0f, 0.0f});
  sun.AddComponent<engine::Light>().SetShadows(engine::LightShadows::Soft);
  AddGround(scene);
  AddBlocks(scene);

  vehicle::CarBuilder::Options car;
  // On the middle street, heading north in its right-hand lane (a traffic lane too).
  car.position = {kStreet * 0.25f, 0.6f, -20.0f};
  vehicle::CarController& player = vehicle::CarBuilder::Build(scene, car);

  GameObject& eye = scene.CreateObject("Main Camera");
  eye.SetTag("MainCamera");
  eye.transform().SetPosition(car.position + Vec3{0.0f, 3.0f, -7.0f});
  // The ground is about 286 m from corner to corner, so the whole town stays within this distance.
  eye.AddComponent<engine::Camera>().SetFarClipPlane(400.0f);
  eye.AddComponent<vehicle::DriveCamera>().SetTarget(&player);

  // Traffic starts when its object is switched on, as a level does it after its start-up.
  GameObject& traffic = scene.CreateObject("Traffic");
  // Must come before the component is added, so that the manager has its car count and road graph
  // by the time the object becomes active.
  traffic.SetActive(false);
  auto& manager = traffic.AddComponent<TrafficManager>();
  manager.amount = options.trafficCars;
  manager.SetRoadGraph(MakeRoads());
  traffic.SetActive(true);

  if (options.withInterface) AddInterface(scene);
}

}  // namespace traffic
