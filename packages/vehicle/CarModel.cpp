/*
 * Builds a car's visible parts as child objects in the car's scene: a body shell, wheels and
 * groups of lamps. Meshes and materials are kept in Assets by name, and each helper looks the name
 * up before making anything, so a second car reuses what the first one made. The body, the wheels
 * and the single lamps all end in Draw, which gives the new child its renderer. The body and lamp
 * figures are tied together by hand, so changing one box means checking the numbers that lean on
 * it.
 */
#include "packages/vehicle/CarModel.h"

#include <memory>

#include "engine/assets/Assets.h"
#include "engine/assets/Mesh.h"
#include "engine/assets/MeshShapes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/math/Quat.h"
#include "engine/render/MeshRenderer.h"

namespace vehicle {

namespace {

using engine::Assets;
using engine::Color;
using engine::Material;
using engine::Mesh;
using engine::MeshShapes;
using engine::Quat;
using engine::Ref;
using engine::Vec3;

// The hub square in MakeWheel is 0.02 wider than this, so it stands 0.01 proud of each face of the
// wheel.
constexpr float kWheelWidth = 0.24f;

// The maker runs only while the name is unregistered, so whatever was stored first under a name is
// what later callers get, even if they pass another maker.
Ref<Mesh> SharedMesh(const std::string& name, std::shared_ptr<Mesh> (*make)()) {
  if (Assets::Find<Mesh>(name) == nullptr) Assets::Add<Mesh>(name, make());
  return Assets::FindRef<Mesh>(name);
}

std::shared_ptr<Mesh> MakeBody() {
  auto mesh = std::make_shared<Mesh>();
  // Lower shell from just above the wheels' hubs, then the cabin set back from the nose.
  MeshShapes::Append(*mesh, *MeshShapes::Box({CarModel::kWidth, 0.62f, CarModel::kLength}),
                     {0.0f, 0.33f, 0.0f});
  // The lower shell spans heights 0.02 to 0.64 (0.33 plus or minus 0.31) and the cabin 0.64 to
  // 1.14, so the two meet without a gap. BodyCentre and BodySize repeat these limits and must
  // change with them.
  MeshShapes::Append(*mesh, *MeshShapes::Box({CarModel::kWidth * 0.86f, 0.5f, 2.1f}),
                     {0.0f, 0.89f, -0.25f});
  return mesh;
}

std::shared_ptr<Mesh> MakeWheel() {
  auto mesh = std::make_shared<Mesh>();
  // The quarter turn about Z lays the cylinder's axis along X, the axis the wheel turns about.
  MeshShapes::Append(*mesh, *MeshShapes::Cylinder(CarModel::kWheelRadius, kWheelWidth, 16), {},
                     Quat::Euler(0.0f, 0.0f, 90.0f));
  // A hub cap square, so the wheel's turning shows.
  MeshShapes::Append(*mesh, *MeshShapes::Box({kWheelWidth + 0.02f, 0.14f, 0.14f}), {});
  return mesh;
}

std::shared_ptr<Mesh> MakeLamp() {
  return MeshShapes::Box({0.28f, 0.12f, 0.06f});
}

// The colour counts only on the first call for a name; later calls return the stored material
// unchanged.
Ref<Material> LampMaterial(const std::string& name, Color color) {
  if (Assets::Find<Material>(name) == nullptr) {
    auto material = std::make_shared<Material>();
    material->SetColor(color);
    material->SetEmissionColor(color);
    material->EnableKeyword("_EMISSION");
    Assets::Add<Material>(name, material);
  }
  return Assets::FindRef<Material>(name);
}

void Draw(engine::GameObject& object, Ref<Mesh> mesh, Ref<Material> material) {
  auto& renderer = object.AddComponent<engine::MeshRenderer>();
  renderer.SetMesh(std::move(mesh));
  renderer.SetSharedMaterial(std::move(material));
}

// The group sits at the car's origin, so positions are given in the car's frame, and one SetActive
// on it shows or hides its lamps together. The lamps are named by index, as in "Headlights0" and
// "Headlights1".
engine::GameObject& LampGroup(engine::GameObject& car, const std::string& name,
                              const std::vector<Vec3>& positions, Ref<Material> material,
                              bool shown) {
  engine::GameObject& group = car.scene().CreateObject(name, &car);
  group.transform().SetLocalPosition({});
  Ref<Mesh> lamp = SharedMesh("Vehicle.Lamp", MakeLamp);
  for (size_t i = 0; i < positions.size(); ++i) {
    engine::GameObject& one = car.scene().CreateObject(name + std::to_string(i), &group);
    one.transform().SetLocalPosition(positions[i]);
    Draw(one, lamp, material);
  }
  group.SetActive(shown);
  return group;
}

}  // namespace

std::vector<Vec3> CarModel::WheelPositions() {
  return {{-kTrackHalf, 0.0f, kWheelbaseHalf},
          {kTrackHalf, 0.0f, kWheelbaseHalf},
          {-kTrackHalf, 0.0f, -kWheelbaseHalf},
          {kTrackHalf, 0.0f, -kWheelbaseHalf}};
}

// Midway between the bottom of the lower shell and the roof in MakeBody: (0.02 + 1.14) / 2 = 0.58.
Vec3 CarModel::BodyCentre() {
  return {0.0f, 0.58f, 0.0f};
}

// The height is 1.14 - 0.02 = 1.12. Width and length are those of the lower shell, so the box also
// takes in the empty space around the narrower cabin.
Vec3 CarModel::BodySize() {
  return {kWidth, 1.12f, kLength};
}

// Cars of different colours need different names, because a known name ignores the colour passed
// in.
Ref<Material> CarModel::Paint(const std::string& name, Color color) {
  if (Assets::Find<Material>(name) == nullptr) {
    auto material = std::make_shared<Material>();
    material->SetColor(color);
    material->SetFloat("_Metallic", 0.3f);
    material->SetFloat("_Glossiness", 0.6f);
    Assets::Add<Material>(name, material);
  }
  return Assets::FindRef<Material>(name);
}

engine::GameObject& CarModel::AddBody(engine::GameObject& car, Ref<Material> paint) {
  engine::GameObject& body = car.scene().CreateObject("Body", &car);
  body.transform().SetLocalPosition({});
  Draw(body, SharedMesh("Vehicle.Body", MakeBody), std::move(paint));
  return body;
}

engine::GameObject& CarModel::AddWheel(engine::GameObject& car, const std::string& name,
                                       Vec3 position) {
  engine::GameObject& wheel = car.scene().CreateObject(name, &car);
  wheel.transform().SetLocalPosition(position);
  Draw(wheel, SharedMesh("Vehicle.Wheel", MakeWheel),
       Paint("Vehicle.Tyre", Color::FromBytes(30, 30, 32)));
  return wheel;
}

CarModel::Lamps CarModel::AddLamps(engine::GameObject& car) {
  // Half the length plus 0.01 is 2.06. A lamp is 0.06 deep, so it reaches from 2.03 to 2.09 and
  // shows 0.04 beyond the body's end at 2.05.
  const float front = kLength * 0.5f + 0.01f;
  const float side = kWidth * 0.5f - 0.22f;
  const float y = 0.45f;
  Lamps lamps{};
  lamps.headlights =
      &LampGroup(car, "Headlights", {{-side, y, front}, {side, y, front}},
                 LampMaterial("Vehicle.Headlight", Color{1.0f, 0.97f, 0.85f, 1.0f}), true);
  lamps.brakeLights =
      &LampGroup(car, "BrakeLights", {{-side, y, -front}, {side, y, -front}},
                 LampMaterial("Vehicle.BrakeLight", Color{0.9f, 0.05f, 0.05f, 1.0f}), false);
  lamps.reverseLights = &LampGroup(
      car, "ReverseLights", {{-side * 0.5f, y - 0.12f, -front}, {side * 0.5f, y - 0.12f, -front}},
      LampMaterial("Vehicle.ReverseLight", Color::White()), false);
  // Both sides can share this material because a signal is lit by activating its group, not by
  // changing the material.
  const Ref<Material> amber = LampMaterial("Vehicle.Signal", Color{1.0f, 0.6f, 0.05f, 1.0f});
  // 0.88 - 0.05 = 0.83, and a lamp is 0.28 wide, so it reaches 0.97 and juts 0.09 past the body's
  // side.
  const float corner = kWidth * 0.5f - 0.05f;
  lamps.leftSignal = &LampGroup(
      car, "LeftSignal", {{-corner, y + 0.1f, front}, {-corner, y + 0.1f, -front}}, amber, false);
  lamps.rightSignal = &LampGroup(
      car, "RightSignal", {{corner, y + 0.1f, front}, {corner, y + 0.1f, -front}}, amber, false);
  return lamps;
}

}  // namespace vehicle
