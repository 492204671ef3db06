/*
 * Checks how animator controllers and clips are read from JSON. The first test reads a controller
 * through the Animator's reflected fields while a scene is being built, then runs the engine and
 * watches the pose. The parameterised test feeds faulty controllers to the reader and compares the
 * place and the problem that the SceneError reports. The last one writes an asset file, loads it
 * and looks up what was registered under each name.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>

#include "engine/anim/AnimationJson.h"
#include "engine/anim/Animator.h"
#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/scene/Fields.h"
#include "engine/scene/LoadContext.h"
#include "engine/scene/SceneError.h"

namespace engine {
namespace {

using json = nlohmann::json;

// The clip lasts two seconds but plays at speed 2, so one swing takes one second of engine time.
// The transition back to Still gives no "from", and the test relies on it being taken out of
// Swing.
const json kCrane = json::parse(R"({
  "parameters": {"Swing": false},
  "defaultState": "Still",
  "states": [
    {"name": "Still"},
    {"name": "Swing", "speed": 2, "clip": {"loop": true, "tracks": [
      {"path": "Arm", "property": "rotation", "ease": "smooth",
       "keys": [[0, [0, 0, 0]], [1, [0, 90, 0]], [2, [0, 0, 0]]]}]}}],
  "transitions": [{"from": "Still", "to": "Swing", "when": {"Swing": true}},
                  {"to": "Still", "when": {"Swing": false}}]
})");

TEST(AnimationJsonTest, SceneDataControllerDrivesTheAnimator) {
  Log::SetEcho(false);
  Engine engine;
  Animator* crane = nullptr;
  GameObject* arm = nullptr;
  engine.Scenes().RegisterBuilder("Test", [&](Scene& scene) {
    GameObject& root = scene.CreateObject("Crane");
    arm = &scene.CreateObject("Arm", &root);
    crane = &root.AddComponent<Animator>();
    LoadContext context("crane.json");
    // Reading through the reflected field, not SetController, puts the field's own JSON reading
    // under test. The cast gives null if the field is missing or is not a SceneField.
    const auto* field = dynamic_cast<const SceneField*>(crane->Type().FindField("controller"));
    // A failed ASSERT returns only from this lambda, not from the test around it.
    ASSERT_NE(field, nullptr);
    field->Read(*crane, kCrane, context, "/objects/0/components/0/controller");
    const auto* mode = dynamic_cast<const SceneField*>(crane->Type().FindField("updateMode"));
    ASSERT_NE(mode, nullptr);
    mode->Read(*crane, "UnscaledTime", context, "/objects/0/components/0/updateMode");
  });
  ASSERT_TRUE(engine.Scenes().LoadNow("Test"));
  EXPECT_EQ(crane->updateMode(), AnimatorUpdateMode::UnscaledTime);
  EXPECT_EQ(crane->GetCurrentState(), "Still");
  crane->SetBool("Swing", true);
  engine.RunFor(0.5, 1.0 / 60);  // speed 2: one second into the clip
  EXPECT_EQ(crane->GetCurrentState(), "Swing");
  // One second into the clip is the middle key, where the arm stands at 90 degrees; the tolerance
  // leaves room for being a frame off.
  EXPECT_NEAR(arm->transform().localEulerAngles().y, 90.0f, 1.0f);
  crane->SetBool("Swing", false);
  // A single frame must be enough for the changed parameter to switch the state.
  engine.RunFrames(1, 1.0 / 60);
  EXPECT_EQ(crane->GetCurrentState(), "Still");
  Log::SetEcho(true);
}

// One faulty controller and the error expected for it: `at` must equal the reported path in full,
// while `problem` need only occur somewhere in the message.
struct BadData {
  const char* what;
  const char* json;
  const char* at;
  const char* problem;
};

// Shown in test listings and failures instead of the case's bytes.
void PrintTo(const BadData& c, std::ostream* out) {
  *out << c.what;
}

class AnimationJsonErrorTest : public ::testing::TestWithParam<BadData> {};

TEST_P(AnimationJsonErrorTest, FaultyControllersNameTheValue) {
  const BadData& bad = GetParam();
  LoadContext context("scene.json");
  try {
    // The text of each case must be well-formed JSON: a parse error is not a SceneError and would
    // get past the catch below.
    ReadAnimatorController(json::parse(bad.json), context, "/c");
    // Reached only if the reader took the faulty data without throwing.
    FAIL() << bad.what << ": accepted";
  } catch (const SceneError& error) {
    EXPECT_EQ(error.at(), bad.at) << bad.what << ": " << error.what();
    EXPECT_NE(error.problem().find(bad.problem), std::string::npos) << error.what();
  }
}

// Numbers in the expected paths are array indexes from zero. So keys/1/0 is the time of the second
// key, here 0.5 after a first key at 1, and keys/0/1 is the value of the first key. A transition
// to an unknown state is reported at the transition itself, not at its "to".
INSTANTIATE_TEST_SUITE_P(
    Controllers, AnimationJsonErrorTest,
    ::testing::Values(
        BadData{"no states", R"({"states": []})", "/c/states", "list of states"},
        BadData{"unknown key", R"({"states": [{"name": "A"}], "default": "A"})", "/c/default",
                "unknown key"},
        BadData{"transition to nowhere",
                R"({"states": [{"name": "A"}], "transitions": [{"to": "B"}]})", "/c/transitions/0",
                "unknown state \"B\""},
        BadData{"duplicate state", R"({"states": [{"name": "A"}, {"name": "A"}]})", "/c/states/1",
                "exists twice"},
        BadData{"unknown default", R"({"states": [{"name": "A"}], "defaultState": "B"})",
                "/c/defaultState", "does not exist"},
        BadData{"bad property",
                R"({"states": [{"name": "A", "clip": {"tracks": [{"property": "colour",
                    "keys": [[0, 1]]}]}}]})",
                "/c/states/0/clip/tracks/0/property", "one of"},
        BadData{"keys out of order",
                R"({"states": [{"name": "A", "clip": {"tracks": [{"property": "scale",
                    "keys": [[1, [1, 1, 1]], [0.5, [2, 2, 2]]]}]}}]})",
                "/c/states/0/clip/tracks/0/keys/1/0", "ascending"},
        BadData{"wrong value shape",
                R"({"states": [{"name": "A", "clip": {"tracks": [{"property": "position",
                    "keys": [[0, 1]]}]}}]})",
                "/c/states/0/clip/tracks/0/keys/0/1", ""},
        BadData{"missing clip asset", R"({"states": [{"name": "A", "clip": "asset:Nope"}]})",
                "/c/states/0/clip", "no AnimationClip named \"Nope\""},
        BadData{"non-bool condition",
                R"({"states": [{"name": "A"}], "transitions": [{"to": "A", "when": {"Open": 1}}]})",
                "/c/transitions/0/when/Open", ""}));

TEST(AnimationAssetsTest, AFileRegistersClipsAndControllersThatNameThem) {
  const auto path = std::filesystem::temp_directory_path() / "drivetown-anim-assets.json";
  // The stream is a temporary that is destroyed at the end of this statement, so the file is
  // flushed and closed before it is loaded.
  std::ofstream(path) << R"({
    "clips": {"TestBoomUp": {"tracks": [{"path": "Boom", "property": "rotation",
                                         "keys": [[0, [0, 0, 0]], [1, [0, 0, 80]]]}]}},
    "controllers": {"TestBarrier": {"states": [{"name": "Up", "clip": "asset:TestBoomUp"}]}}
  })";
  // One clip and one controller make two.
  EXPECT_EQ(LoadAnimationAssets(path.string()), 2);
  ASSERT_NE(Assets::Find<AnimatorController>("TestBarrier"), nullptr);
  // Comparing pointers shows that the state shares the registered clip and does not hold a copy.
  EXPECT_EQ(Assets::Find<AnimatorController>("TestBarrier")->FindState("Up")->clip.get(),
            Assets::Find<AnimationClip>("TestBoomUp"));
  // Opening the file again truncates it, so the second load sees only the broken controller.
  std::ofstream(path) << R"({"controllers": {"TestBroken": {"states": "none"}}})";
  EXPECT_THROW(LoadAnimationAssets(path.string()), SceneError);
  // The failed load must not leave a half-read controller behind under its name.
  EXPECT_EQ(Assets::Find<AnimatorController>("TestBroken"), nullptr);
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace engine
