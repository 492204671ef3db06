/*
 * Checks that bodies and colliders can be described in scene JSON. The text goes through
 * SceneFile::Parse and then SceneFile::Build, which fills the fixture's live scene, and the tests
 * read the finished components back. The good scene is also simulated, to show that the loaded
 * parts work together. The bad ones must end in a SceneError with an exact message.
 */
#include <string>

#include "PhysicsFixture.h"
#include "engine/core/Layers.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/SceneFile.h"

namespace engine::testing {
namespace {

using SceneDataTest = PhysicsFixture;

// A zone and a car the way scene files describe them.
constexpr const char* kTown = R"({"objects": [
  {"name": "Zone", "tag": "Fail", "position": [0, 0, 0],
   "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 4, 4],
                   "center": [0, 1, 0]}]},
  {"name": "Car", "layer": "Player", "position": [-6, 0, 0],
   "components": [{"type": "Rigidbody", "mass": 1200, "drag": 0.5, "useGravity": false,
                   "freezeRotation": true}],
   "children": [{"name": "Shell", "tag": "Player",
                 "components": [{"type": "SphereCollider", "radius": 0.75}]}]}
]})";

TEST_F(SceneDataTest, BodiesAndCollidersComeFromSceneFiles) {
  SceneFile::Build(scene(), SceneFile::Parse(kTown, "town.json"), "town.json");
  GameObject& car = *scene().Find("Car");
  auto& body = *car.GetComponent<Rigidbody>();
  EXPECT_EQ(body.mass(), 1200.0f);
  EXPECT_EQ(body.drag(), 0.5f);
  EXPECT_FALSE(body.useGravity());
  EXPECT_TRUE(body.freezeRotation());
  auto& shell = *car.Find("Shell")->GetComponent<SphereCollider>();
  EXPECT_EQ(shell.radius(), 0.75f);
  // The sphere sits on a child without a body of its own, so it joins the body of its parent.
  EXPECT_EQ(shell.attachedRigidbody(), &body);
  auto& zone = *scene().Find("Zone")->GetComponent<BoxCollider>();
  EXPECT_TRUE(zone.isTrigger());
  EXPECT_EQ(zone.size(), (Vec3{2, 4, 4}));
  EXPECT_EQ(zone.center(), (Vec3{0, 1, 0}));

  // The zone, as placed, catches the car's shell rolling through.
  auto& ears = car.AddComponent<Listener>();
  // With drag 0.5 each step divides the speed by 1.01, so 60 steps carry the car about 18 m, from
  // x = -6 to about 12. The zone spans x from -1 to 1 and y from -1 to 3, so the shell passes
  // through it.
  body.SetVelocity({20, 0, 0});
  Steps(60);
  ASSERT_EQ(ears.Count("Enter"), 1);
  EXPECT_EQ(ears.heard.front().other, "Zone");
}

struct BadField {
  const char* component;
  const char* error;
};

class SceneDataErrorTest : public PhysicsFixture, public ::testing::WithParamInterface<BadField> {};

TEST_P(SceneDataErrorTest, RefusedValuesFailTheLoadAtTheirPlace) {
  // Wraps the one component in a minimal scene, which is why the expected paths start with
  // /objects/0/components/0.
  const std::string text = std::string(R"({"objects": [{"name": "Thing", "components": [)") +
                           GetParam().component + "]}]}";
  try {
    SceneFile::Build(scene(), SceneFile::Parse(text, "bad.json"), "bad.json");
    FAIL() << "loaded";
  } catch (const SceneError& error) {
    EXPECT_EQ(std::string(error.what()), GetParam().error);
  }
  // A failed build must not leave the half-made object in the scene.
  EXPECT_EQ(scene().Find("Thing"), nullptr);
}

// The first two values are numbers that the component refuses, so the message also names the
// component and object. The third has the wrong JSON type, and its message gives just the place
// and what was expected.
INSTANTIATE_TEST_SUITE_P(
    Fields, SceneDataErrorTest,
    ::testing::Values(
        BadField{R"({"type": "Rigidbody", "mass": 0})",
                 "bad.json: /objects/0/components/0/mass: Rigidbody on 'Thing': mass needs to be "
                 "more than 0, got 0.000000"},
        BadField{R"({"type": "BoxCollider", "size": [1, -2, 1]})",
                 "bad.json: /objects/0/components/0/size: BoxCollider on 'Thing': box size needs "
                 "edges of 0 or more, got -2.000000"},
        BadField{R"({"type": "SphereCollider", "radius": "big"})",
                 "bad.json: /objects/0/components/0/radius: expected a number, got \"big\""}),
    [](const auto& info) { return std::to_string(info.index); });

}  // namespace
}  // namespace engine::testing
