/*
 * Feeds faulty scene texts to the scene reader and checks the exact wording of each refusal, and
 * that a refused scene leaves nothing behind. A table pairs each text with its full message, and
 * one parameterised test parses and builds every row into a scratch scene and compares the
 * SceneError it catches. A separate test sends a faulty scene through the engine's scene manager,
 * where the failure comes back as false and a log line instead of an exception. The component
 * types named in the texts are the ones the fixture registers before each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Scene.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/SceneFile.h"
#include "tests/scene/SceneFixture.h"

namespace engine::testing {
namespace {

// The error is the complete message, compared for equality, so a change of wording in the reader
// has to be repeated here. The label in what appears in test output and plays no part in the
// check.
struct BrokenFile {
  const char* what;
  std::string text;
  const char* error;
};

// GoogleTest finds this overload through the argument's namespace and prints the label for a
// failing case instead of the raw bytes of the struct.
void PrintTo(const BrokenFile& broken, std::ostream* out) {
  *out << broken.what;
}

// One object "A" with the given components, and an object "B" with a signboard, so references
// have something to find.
std::string WithComponents(const std::string& components) {
  // A is object 0 and its list holds just what is passed in, so a fault in a single component is
  // reported under /objects/0/components/0. The Signboard sits on B alone, which is what makes
  // "#A" a wrong target for a Signboard reference and "#B" a wrong one for a LevelDirector call.
  return R"({"objects": [{"name": "A", "components": [)" + components +
         R"(]}, {"name": "B", "components": [{"type": "Signboard"}]}]})";
}

// Paths count from zero: a tag repeated in the second object is /objects/1/tag, and the second
// item of Prices is /Prices/1. An unknown key is named by its own path, while a missing one is
// reported at the object that lacks it. In the first row the text is 13 characters long, so the
// parser meets the end of input at column 14. The invalid-JSON rows include the JSON library's own
// words and depend on them.
const BrokenFile kBrokenFiles[] = {
    {"not JSON", R"({"objects": [)",
     "broken.json: not valid JSON: parse error at line 1, column 14: syntax error while parsing "
     "value - unexpected end of input; expected '[', '{', or a literal"},
    {"number beyond a double", R"({"objects": [{"name": "A", "position": [1e999, 0, 0]}]})",
     "broken.json: not valid JSON: number overflow parsing '1e999'"},
    {"a key written twice",
     R"({"objects": [{"name": "A"}, {"name": "B", "tag": "X", "tag": "Y"}]})",
     "broken.json: /objects/1/tag: written twice in one object: only one can count"},
    {"a key written twice deep down",
     R"({"objects": [{"name": "A", "children": [{"name": "C"}, {"name": "D",
         "components": [{"type": "LevelDirector", "Prices": [1, 2], "Speed": 1, "Prices": [3]}]}]}]})",
     "broken.json: /objects/0/children/1/components/0/Prices: written twice in one object: only "
     "one can count"},
    {"not an object list", "[]", R"(broken.json: expected {"objects": [...]}, got a list)"},
    {"unknown top-level key", R"({"objects": [], "lights": []})",
     R"(broken.json: /lights: unknown key "lights" (the file has "objects"))"},
    {"object without a name", R"({"objects": [{"tag": "Player"}]})",
     R"(broken.json: /objects/0: an object needs a "name")"},
    {"misspelt object key", R"({"objects": [{"name": "A", "positon": [0, 0, 0]}]})",
     "broken.json: /objects/0/positon: unknown key \"positon\" (an object has name, tag, layer, "
     "active, position, rotation, scale, components and children)"},
    {"short position", R"({"objects": [{"name": "A", "position": [1, 2]}]})",
     "broken.json: /objects/0/position: expected [x, y, z], got a list"},
    {"unknown layer", R"({"objects": [{"name": "A", "layer": "Lava"}]})",
     R"(broken.json: /objects/0/layer: no layer named "Lava")"},
    {"unknown component type", WithComponents(R"({"type": "Nope"})"),
     R"(broken.json: /objects/0/components/0/type: unknown component type "Nope")"},
    {"unknown field", WithComponents(R"({"type": "LevelDirector", "Levelreward": 1})"),
     R"(broken.json: /objects/0/components/0/Levelreward: LevelDirector has no field "Levelreward")"},
    {"string for an int", WithComponents(R"({"type": "LevelDirector", "LevelReward": "many"})"),
     R"(broken.json: /objects/0/components/0/LevelReward: expected a whole number, got "many")"},
    {"fraction for an int", WithComponents(R"({"type": "LevelDirector", "LevelReward": 2.5})"),
     "broken.json: /objects/0/components/0/LevelReward: expected a whole number, got 2.5"},
    {"int too large", WithComponents(R"({"type": "LevelDirector", "LevelReward": 3000000000})"),
     "broken.json: /objects/0/components/0/LevelReward: 3000000000 does not fit in an int"},
    {"a radius of 0", WithComponents(R"({"type": "LevelDirector", "Radius": 0})"),
     "broken.json: /objects/0/components/0/Radius: Radius needs to be more than 0, got 0"},
    {"a negative radius", WithComponents(R"({"type": "LevelDirector", "Radius": -0.5})"),
     "broken.json: /objects/0/components/0/Radius: Radius needs to be more than 0, got -0.5"},
    {"bad enum name", WithComponents(R"({"type": "LevelDirector", "weather": "Snowy"})"),
     "broken.json: /objects/0/components/0/weather: expected one of Sunny, Rainy, Foggy, got "
     "\"Snowy\""},
    {"bad list item", WithComponents(R"({"type": "LevelDirector", "Prices": [1, true]})"),
     "broken.json: /objects/0/components/0/Prices/1: expected a whole number, got true"},
    {"bad colour", WithComponents(R"({"type": "LevelDirector", "Tint": "#12345"})"),
     "broken.json: /objects/0/components/0/Tint: expected a colour (\"#RRGGBB\", \"#RRGGBBAA\" or "
     "[r, g, b, a] from 0 to 1), got \"#12345\""},
    {"missing object in a list",
     WithComponents(R"({"type": "LevelDirector", "Levels": ["#A", "#Level2"]})"),
     R"(broken.json: /objects/0/components/0/Levels/1: no object "Level2")"},
    {"reference without a marker", WithComponents(R"({"type": "LevelDirector", "Board": "B"})"),
     "broken.json: /objects/0/components/0/Board: a Signboard is a scene object: write "
     "\"#Path/To/Object\", got \"B\""},
    {"object without the component", WithComponents(R"({"type": "LevelDirector", "Board": "#A"})"),
     R"(broken.json: /objects/0/components/0/Board: object "A" has no Signboard)"},
    {"missing asset", WithComponents(R"({"type": "LevelDirector", "Paint": "asset:Gold"})"),
     R"(broken.json: /objects/0/components/0/Paint: no Material named "Gold")"},
    {"prefab named as an asset",
     WithComponents(R"({"type": "LevelDirector", "CarPrefab": "asset:TestCar"})"),
     "broken.json: /objects/0/components/0/CarPrefab: a Prefab is a prefab: write "
     "\"prefab:Name\", got \"asset:TestCar\""},
    {"unknown operation",
     WithComponents(
         R"({"type": "Signboard", "onClick": [{"target": "#A", "component": "LevelDirector", "op": "Selekt", "arg": 1}]})"),
     R"(broken.json: /objects/0/components/0/onClick/0/op: LevelDirector has no operation "Selekt")"},
    {"operation without its argument",
     WithComponents(
         R"({"type": "Signboard", "onClick": [{"target": "#A", "component": "LevelDirector", "op": "Select"}]})"),
     "broken.json: /objects/0/components/0/onClick/0: operation Select takes an int: bind one"},
    {"argument of the wrong kind",
     WithComponents(
         R"({"type": "Signboard", "onClick": [{"target": "#A", "component": "LevelDirector", "op": "Select", "arg": "three"}]})"),
     "broken.json: /objects/0/components/0/onClick/0/arg: operation Select takes an int, but a "
     "string was bound"},
    {"call to a missing object",
     WithComponents(
         R"({"type": "Signboard", "onClick": [{"target": "#Nobody", "component": "Signboard", "op": "Show"}]})"),
     R"(broken.json: /objects/0/components/0/onClick/0/target: no object "Nobody")"},
    {"call to a component the object lacks",
     WithComponents(
         R"({"type": "Signboard", "onClick": [{"target": "#B", "component": "LevelDirector", "op": "Select", "arg": 1}]})"),
     R"(broken.json: /objects/0/components/0/onClick/0/component: object "B" has no LevelDirector)"},
    {"faulty child",
     R"({"objects": [{"name": "A", "children": [{"name": "C", "components": [{"type": "Signboard", "enabled": "yes"}]}]}]})",
     "broken.json: /objects/0/children/0/components/0/enabled: expected true or false, got "
     "\"yes\""},
    {"a second transform", WithComponents(R"({"type": "Transform"})"),
     "broken.json: /objects/0/components/0/type: every object has its Transform: set position, "
     "rotation and scale on the object"},
};

// SceneFixture already derives from ::testing::Test, so the parameter comes from
// WithParamInterface, which adds GetParam without bringing in a second Test base.
class SceneErrors : public SceneFixture, public ::testing::WithParamInterface<BrokenFile> {};

// Calls the reader directly, without the scene manager, so the SceneError itself reaches the test.
TEST_P(SceneErrors, NameTheFileThePathAndTheProblem) {
  const BrokenFile& broken = GetParam();
  // Declared before the scene that is given it, so it is destroyed after that scene.
  Clock clock;
  Scene scratch("Broken", -1, clock);
  try {
    // Parse and Build stand in one try because either may refuse the text, and a row does not say
    // which. Both get the file name, since the message has to begin with it. The text comes from
    // the row, and the name is just a label.
    SceneFile::Build(scratch, SceneFile::Parse(broken.text, "broken.json"), "broken.json");
    // FAIL returns from the test, so the object count below is checked after a caught SceneError
    // and not after a text that was accepted.
    FAIL() << broken.what << " was accepted";
  } catch (const SceneError& error) {
    // One side is a std::string, so the characters are compared and not two pointers.
    EXPECT_EQ(std::string(error.what()), broken.error) << broken.what;
  }
  // Objects that Build had already made before it met the fault must be gone as well, not just the
  // faulty one.
  EXPECT_EQ(scratch.ObjectCount(), 0u) << "nothing of a refused file stays";
}

// Makes one test for each row of the table, so a new row needs no other change.
INSTANTIATE_TEST_SUITE_P(BrokenFiles, SceneErrors, ::testing::ValuesIn(kBrokenFiles));

// Loaded cold, or built ahead first (which says nothing), a faulty scene wakes nothing and its
// load is refused naming the file and the JSON path; the old scene stays.
TEST_F(SceneFixture, ARefusedSceneWakesNothingAndTheOldSceneStays) {
  // The sentinel comes before the fault in the file, so it was built when the load failed.
  const std::string text =
      R"({"objects": [{"name": "Early", "components": [{"type": "Sentinel"}]},
                      {"name": "Late", "components": [{"type": "LevelDirector", "Board": "#Gone"}]}]})";
  // The lambda holds text by reference, so this builder may run only while the test body does. A
  // SceneError thrown inside it passes to the scene manager, which turns it into a refusal.
  engine_.Scenes().RegisterBuilder("Broken", [&](Scene& scene) {
    SceneFile::Build(scene, SceneFile::Parse(text, "broken.json"), "broken.json");
  });
  // The second pass also shows that an earlier refusal of the same scene does not change the
  // outcome.
  for (const bool ahead : {false, true}) {
    SCOPED_TRACE(ahead ? "built ahead" : "built cold");
    ASSERT_TRUE(engine_.Scenes().LoadNow("Town"));
    Scene* town = engine_.ActiveScene();
    // The counter is static and carries over from earlier scenes and tests. It is zeroed after
    // Town has loaded, so a later rise can come only from the broken scene.
    Sentinel::awakened = 0;
    Log::ClearCapture();
    if (ahead) {
      // Prepare reports the failure by its result alone. The log was cleared just above, so the
      // empty capture shows that the message is left to the load that follows.
      EXPECT_FALSE(engine_.Scenes().Prepare("Broken"));
      EXPECT_TRUE(Log::Captured().empty());
    }
    EXPECT_FALSE(engine_.Scenes().LoadNow("Broken"));
    // The same scene object must still be active, not a freshly loaded Town, so the addresses are
    // compared.
    EXPECT_EQ(engine_.ActiveScene(), town);
    EXPECT_EQ(Sentinel::awakened, 0);
    // The manager puts the scene's name in front of the SceneError text. Late is the second object
    // and its director the first component, hence /objects/1/components/0.
    EXPECT_TRUE(Log::Saw(
        R"(Scene "Broken" was refused: broken.json: /objects/1/components/0/Board: no object "Gone")",
        LogLevel::Error));
    // A scene change can also take effect during a frame, so two frames run before the name is
    // checked again.
    engine_.RunFrames(2, kFrame);
    EXPECT_EQ(scene().name(), "Town");
  }
}

}  // namespace
}  // namespace engine::testing
