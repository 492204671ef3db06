#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "app/lib/CommandLine.h"
#include "app/lib/GameSetup.h"
#include "engine/assets/Mesh.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quat.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/Selections.h"
#include "game/hud/ArrowMount.h"
#include "packages/vehicle/CarController.h"
#include "packages/vehicle/DriveCamera.h"
#include "tests/app/lib/ShippedGame.h"

namespace app {
namespace {

using engine::Vec3;

// From the driver's seat the road ahead must be seen through the windscreen: no face of the
// car's own model that is turned towards the eye may stand in the middle of the view.
constexpr float kYaws[] = {-20.0f, -10.0f, 0.0f, 10.0f, 20.0f};
constexpr float kPitches[] = {-2.0f, 2.0f, 6.0f, 10.0f};
constexpr float kNearEnough = 4.0f;

// Distance along the ray to the triangle, if the ray meets its face from the side the face
// shows (the renderer drops faces turned away from the eye).
std::optional<float> HitFromFront(Vec3 from, Vec3 along, Vec3 a, Vec3 b, Vec3 c, Vec3 facing) {
  if (Vec3::Dot(facing, along) >= 0.0f) return std::nullopt;
  const Vec3 ab = b - a;
  const Vec3 ac = c - a;
  const Vec3 p = Vec3::Cross(along, ac);
  const float det = Vec3::Dot(ab, p);
  if (std::fabs(det) < 1e-9f) return std::nullopt;
  const Vec3 t = from - a;
  const float u = Vec3::Dot(t, p) / det;
  if (u < 0.0f || u > 1.0f) return std::nullopt;
  const Vec3 q = Vec3::Cross(t, ab);
  const float v = Vec3::Dot(along, q) / det;
  if (v < 0.0f || u + v > 1.0f) return std::nullopt;
  const float distance = Vec3::Dot(ac, q) / det;
  if (distance <= 0.0f) return std::nullopt;
  return distance;
}

// The name of the first shown part of the car in the way of this ray, or "".
std::string PartInTheWay(const engine::GameObject& car, Vec3 from, Vec3 along) {
  for (const engine::MeshRenderer* renderer : car.GetComponentsInChildren<engine::MeshRenderer>()) {
    if (!renderer->enabled() || !renderer->gameObject().activeInHierarchy()) continue;
    const engine::Mesh* mesh = renderer->mesh().TryGet();
    if (mesh == nullptr) continue;
    const engine::Transform& placed = renderer->gameObject().transform();
    for (size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
      const uint32_t ia = mesh->indices[i];
      const uint32_t ib = mesh->indices[i + 1];
      const uint32_t ic = mesh->indices[i + 2];
      const Vec3 facing = placed.LocalToWorld().MultiplyVector(
          mesh->normals[ia] + mesh->normals[ib] + mesh->normals[ic]);
      const auto hit = HitFromFront(from, along, placed.TransformPoint(mesh->positions[ia]),
                                    placed.TransformPoint(mesh->positions[ib]),
                                    placed.TransformPoint(mesh->positions[ic]), facing);
      if (hit && *hit < kNearEnough) return renderer->gameObject().Name();
    }
  }
  return "";
}

using CockpitView = ShippedGame<::testing::TestWithParam<int>>;
using CockpitArrow = ShippedGame<::testing::Test>;

TEST_P(CockpitView, TheRoadAheadShowsThroughTheWindscreen) {
  game::MainMenuSelections::LevelNo = 1;
  game::GarageSelections::PlayerNo = GetParam();
  ASSERT_TRUE(engine_.Scenes().LoadNow("GamePlay"));
  engine_.RunFrames(2, 0.02);
  engine::Scene& scene = *engine_.ActiveScene();
  auto* camera = scene.FindComponent<vehicle::DriveCamera>();
  const vehicle::CarController* car = vehicle::CarController::ActivePlayer(scene);
  ASSERT_NE(camera, nullptr);
  ASSERT_NE(car, nullptr);
  camera->SetMode(vehicle::CameraMode::Cockpit);
  // The car settles on its springs first: the view is judged as the driver sits at rest.
  engine_.RunFor(1.0, 0.02);
  const engine::Transform& eye = camera->transform();
  for (float yaw : kYaws) {
    for (float pitch : kPitches) {
      const Vec3 along =
          eye.rotation() * (engine::Quat::Euler(-pitch, yaw, 0.0f) * Vec3::Forward());
      EXPECT_EQ(PartInTheWay(car->gameObject(), eye.position(), along), "")
          << car->gameObject().Name() << ": looking " << yaw << " degrees right, " << pitch
          << " up";
    }
  }
}

// How wide the guide arrow looks from the camera, in degrees: the widest angle between two
// of its corners as the eye sees them.
float ArrowDegrees(const engine::GameObject& arrow, const engine::Transform& eye) {
  std::vector<Vec3> seen;
  for (const engine::MeshRenderer* renderer :
       arrow.GetComponentsInChildren<engine::MeshRenderer>()) {
    const engine::Mesh* mesh = renderer->mesh().TryGet();
    if (mesh == nullptr) continue;
    for (const Vec3 local : mesh->positions) {
      seen.push_back(
          (renderer->gameObject().transform().TransformPoint(local) - eye.position()).Normalized());
    }
  }
  float widest = 0.0f;
  for (const Vec3 a : seen) {
    for (const Vec3 b : seen) widest = std::max(widest, Vec3::Angle(a, b));
  }
  return widest;
}

// From the driver's seat the guide arrow is seen down the road at about the size the camera
// behind the car shows it, instead of filling the top of the windscreen from just over the
// bonnet.
TEST_F(CockpitArrow, TheGuideArrowLooksAboutAsBigFromTheDriversSeatAsFromBehind) {
  game::MainMenuSelections::LevelNo = 1;
  ASSERT_TRUE(engine_.Scenes().LoadNow("GamePlay"));
  engine_.RunFrames(2, 0.02);
  engine::Scene& scene = *engine_.ActiveScene();
  auto* camera = scene.FindComponent<vehicle::DriveCamera>();
  auto* mount = scene.FindComponent<game::ArrowMount>();
  ASSERT_NE(camera, nullptr);
  ASSERT_NE(mount, nullptr);
  engine_.RunFor(1.0, 0.02);
  const float behind = ArrowDegrees(mount->gameObject(), camera->transform());
  camera->SetMode(vehicle::CameraMode::Cockpit);
  engine_.RunFor(0.2, 0.02);
  const float seated = ArrowDegrees(mount->gameObject(), camera->transform());
  EXPECT_GT(behind, 3.0f) << "the arrow is in sight from behind the car";
  EXPECT_LT(seated, behind * 1.5f) << "from behind " << behind << " degrees";
  // Still in front of the driver, and above the road just ahead.
  const engine::Transform& eye = camera->transform();
  const Vec3 toArrow = mount->transform().position() - eye.position();
  EXPECT_GT(Vec3::Dot(toArrow, eye.Forward()), 5.0f);
  EXPECT_GT(toArrow.y, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(GarageCars, CockpitView, ::testing::Range(0, 5),
                         [](const auto& info) { return "Car" + std::to_string(info.param); });

}  // namespace
}  // namespace app
