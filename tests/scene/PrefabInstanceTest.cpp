/*
 * Tests prefab instances in scene files: how one expands into plain object data, how copies keep
 * their references apart, and how faulty ones are refused. The first test calls
 * ExpandPrefabInstance directly and compares JSON. The others pass scene text through Build, which
 * parses it and adds its objects to the fixture's scene, and then look at the objects or at the
 * SceneError. Broken instances are table rows, each run as a test of its own.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/scene/LoadContext.h"
#include "engine/scene/PrefabInstance.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/SceneFile.h"
#include "tests/scene/SceneFixture.h"

namespace engine::testing {
namespace {

using nlohmann::json;

// The fixture town's TestCar prefab: a "Car" root whose Paintable names its own "#Car/Body".
class PrefabInstances : public SceneFixture {
 protected:
  // Both steps get the same name, so an error starts with "instances.json" whichever of them
  // raises it.
  Scene& Build(const std::string& text) {
    SceneFile::Build(scene(), SceneFile::Parse(text, "instances.json"), "instances.json");
    return scene();
  }
  void SetUp() override {
    SceneFixture::SetUp();
    // Starting from the "Empty" scene means the objects found later come from the text given to
    // Build.
    ASSERT_TRUE(engine_.Scenes().LoadNow("Empty"));
  }
};

TEST_F(PrefabInstances, ExpandIntoTheObjectDataTheyStandFor) {
  LoadContext context("instances.json");
  const json instance = json::parse(R"({
      "prefab": "TestCar", "name": "Blue", "position": [4, 0, 9], "active": false,
      "components": [{"type": "Sentinel"}],
      "override": {"Paintable.paint": null, "Body": {"scale": [1, 1, 1], "tag": "Shell"}}})");
  // The tag and the Paintable come from the prefab, and Sentinel is appended after the prefab's
  // own components. "#Car/Body" becomes "#Garage/Blue/Body" because the instance is expanded at
  // the place "Garage/Blue". The "prefab" and "override" keys are used up and do not appear. Key
  // order does not matter in this comparison, but the order of components and children does.
  const json expected = json::parse(R"({
      "name": "Blue", "tag": "Player", "position": [4, 0, 9], "active": false,
      "components": [{"type": "Paintable", "paint": null, "body": "#Garage/Blue/Body"},
                     {"type": "Sentinel"}],
      "children": [{"name": "Body", "scale": [1, 1, 1], "tag": "Shell"}]})");
  EXPECT_EQ(ExpandPrefabInstance(instance, "/objects/0", "Garage/Blue", context), expected);
}

TEST_F(PrefabInstances, EachCopyReferencesItsOwnObjectsWhereverItStands) {
  // Left gives its position as a plain key and Right through "override"; both ways must work. The
  // third instance gives no name, so it is found as "Van", the name its prefab supplies.
  Build(R"({"objects": [{"name": "Garage", "children": [
      {"prefab": "TestCar", "name": "Left", "position": [-3, 0, 0]},
      {"prefab": "TestCar", "name": "Right", "override": {"position": [3, 0, 0]}},
      {"prefab": "TestCarVariant"}]}]})");

  for (const char* path : {"Garage/Left", "Garage/Right", "Garage/Van"}) {
    GameObject* car = scene().Find(path);
    ASSERT_NE(car, nullptr) << path;
    const Paintable* paint = car->GetComponent<Paintable>();
    ASSERT_NE(paint, nullptr) << path;
    // Compares addresses: a reference that leaked to another copy's Body would have the same name
    // but be a different object.
    EXPECT_EQ(&paint->body.Get(), scene().Find(std::string(path) + "/Body")) << path;
    EXPECT_EQ(car->tag(), "Player") << path;
  }
  EXPECT_FLOAT_EQ(scene().Find("Garage/Left")->transform().localPosition().x, -3.0f);
  EXPECT_FLOAT_EQ(scene().Find("Garage/Right")->transform().localPosition().x, 3.0f);
  EXPECT_FLOAT_EQ(scene().Find("Garage/Van/Body")->transform().localScale().y, 2.0f)
      << "a variant keeps its own overrides of the prefab it is made from";
  // The variant's scale of 2 must not reach copies made from the plain prefab.
  EXPECT_FLOAT_EQ(scene().Find("Garage/Left/Body")->transform().localScale().y, 1.0f);
}

struct BrokenInstance {
  const char* what;
  const char* object;
  const char* error;
};

// A key that cannot be applied is reported at its place under /override. A bad value is found only
// after expansion, so "Gold" is reported at /objects/0/components/0/paint, where the override has
// put it.
const BrokenInstance kBrokenInstances[] = {
    {"unknown prefab", R"({"prefab": "Tank"})",
     R"(instances.json: /objects/0/prefab: no prefab named "Tank")"},
    {"prefab name not a string", R"({"prefab": 3})",
     "instances.json: /objects/0/prefab: a prefab instance names its prefab, got 3"},
    {"misspelt key", R"({"prefab": "TestCar", "overide": {}})",
     "instances.json: /objects/0/overide: unknown key \"overide\" (a prefab instance has prefab, "
     "override and the keys of an object)"},
    {"missing child", R"({"prefab": "TestCar", "override": {"Wheel": {"active": false}}})",
     R"(instances.json: /objects/0/override/Wheel: the prefab "TestCar" has no child "Wheel")"},
    {"component the object lacks", R"({"prefab": "TestCar", "override": {"Sentinel.x": 1}})",
     "instances.json: /objects/0/override/Sentinel.x: Sentinel has no field \"x\""},
    {"component the child lacks",
     R"({"prefab": "TestCar", "override": {"Body": {"Paintable.paint": null}}})",
     R"(instances.json: /objects/0/override/Body/Paintable.paint: the prefab "TestCar" has no Paintable on "Body")"},
    {"misspelt field", R"({"prefab": "TestCar", "override": {"Paintable.colour": null}})",
     "instances.json: /objects/0/override/Paintable.colour: Paintable has no field \"colour\""},
    {"unknown type", R"({"prefab": "TestCar", "override": {"Rocket.thrust": 9}})",
     "instances.json: /objects/0/override/Rocket.thrust: unknown component type \"Rocket\""},
    {"faulty overridden value", R"({"prefab": "TestCar", "override": {"Paintable.paint": "Gold"}})",
     "instances.json: /objects/0/components/0/paint: a Material is an asset: write "
     "\"asset:Name\", got \"Gold\""},
};

class BrokenInstances : public PrefabInstances,
                        public ::testing::WithParamInterface<BrokenInstance> {};

// Each row's object is wrapped as the only entry of "objects", which is why the expected paths
// start at /objects/0.
TEST_P(BrokenInstances, AreRefusedNamingTheFileAndThePath) {
  const BrokenInstance& broken = GetParam();
  // Counted before building, so the check at the end can show that a refused file added no
  // objects.
  const size_t before = scene().ObjectCount();
  try {
    Build(std::string(R"({"objects": [)") + broken.object + "]}");
    FAIL() << broken.what << " was accepted";
  } catch (const SceneError& error) {
    EXPECT_EQ(std::string(error.what()), broken.error) << broken.what;
  }
  EXPECT_EQ(scene().ObjectCount(), before) << "nothing of a refused file stays";
}

INSTANTIATE_TEST_SUITE_P(Instances, BrokenInstances, ::testing::ValuesIn(kBrokenInstances));

}  // namespace
}  // namespace engine::testing
