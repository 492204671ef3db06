/*
 * Runs CheckContent and the scene loader over small content folders and compares the whole text
 * they report. Most tests write their folder from a map of relative path to text through
 * TemporaryContent, then pass its root to Check, which verifies the result code and hands back the
 * printed line. Where loading matters as well, the same folder goes on to InstallSceneFiles and a
 * scene is loaded by name to inspect its objects. Assets are reached through static calls, so
 * tests that write folders for checking call Assets::Clear first. The last tests cover how
 * ContentFolder::Locate picks a root, from the environment or from an ordered list of places.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/assets/Material.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/scene/AssetLibrary.h"
#include "engine/scene/ContentFolder.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneFiles.h"
#include "tests/scene/SceneFixture.h"

namespace engine::testing {
namespace {

namespace fs = std::filesystem;

using Files = std::map<std::string, std::string>;

// A content folder of the given files in a fresh temporary directory, removed afterwards.
class TemporaryContent {
 public:
  // Each key of the map is a path below the content root, such as "scenes/A.json", and its value
  // is the text of that file.
  explicit TemporaryContent(const Files& files) {
    // The process id keeps test processes running side by side apart, and the counter keeps
    // folders of one process apart. Several can be alive at once: the Locate test holds three.
    static int counter = 0;
    base_ = fs::temp_directory_path() /
            ("drivetown-content-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
    // The expected messages begin with "content/", so the root needs exactly this last name. The
    // unique part of the path sits one level above it and stays out of the messages.
    root_ = base_ / "content";
    fs::create_directories(root_);
    for (const auto& [name, text] : files) {
      // The parent folders are made for each file, so a key like "scenes/B.json/inside.json" turns
      // B.json into a folder. The case of a listed scene that is a folder depends on this.
      fs::create_directories((root_ / name).parent_path());
      // The stream is a temporary that closes at the end of the statement, so the text is on disk
      // before anything reads the folder.
      std::ofstream(root_ / name) << text;
    }
  }
  // Removing base_ takes the content folder inside it along; removing root_ alone would leave the
  // uniquely named parent behind.
  ~TemporaryContent() { fs::remove_all(base_); }
  const fs::path& root() const { return root_; }

 private:
  fs::path base_;
  fs::path root_;
};

// Runs the check with a string stream in place of a console. A wrong result code fails the test
// with the printed text attached, but still returns that text, so the caller's comparison runs
// too. The expected code is 0 for valid content and 1 for a fault.
std::string Check(const fs::path& root, int expected) {
  std::ostringstream out;
  EXPECT_EQ(CheckContent(root, out), expected) << out.str();
  return out.str();
}

class ContentCheck : public SceneFixture {};

// The summary is compared as a whole, so adding a scene, prefab, texture, mesh or material to the
// fixture town means changing the numbers here.
TEST_F(ContentCheck, AValidFolderIsSummed) {
  EXPECT_EQ(Check(FixturePath("town"), 0),
            "content is valid: 2 scenes (0 not in the build list), 2 prefabs, 0 level files, 2 "
            "textures, 2 meshes, 1 materials\n");
}

TEST_F(ContentCheck, TheFirstFaultIsReportedWithItsFileAndPath) {
  const std::string kEmpty = R"({"objects": []})";
  // The error is the complete output including its newline, so a second reported fault would also
  // fail the case. The label only tells the cases apart when one fails.
  struct Case {
    const char* what;
    Files files;
    const char* error;
  };
  // Indexes in the reported paths count from 0, so the repeat in ["A", "A"] is /scenes/1. Some
  // cases pair an empty build list, itself a fault, with a bad prefab or asset file; their
  // expected text shows that those files are reported ahead of the empty list. The Doorway cases
  // each break one thing: where "sign" is the fault, "leadsTo" names the listed scene A, and where
  // "leadsTo" is the fault, "sign" points at a real Signboard.
  const Case cases[] = {
      {"no build list", {{"scenes/A.json", kEmpty}}, "content/build.json: cannot be read\n"},
      {"a scene listed twice",
       {{"build.json", R"({"scenes": ["A", "A"]})"}, {"scenes/A.json", kEmpty}},
       "content/build.json: /scenes/1: \"A\" is listed twice\n"},
      {"a listed scene without a file",
       {{"build.json", R"({"scenes": ["A", "Ghost"]})"}, {"scenes/A.json", kEmpty}},
       "content/build.json: /scenes/1: no scene file content/scenes/Ghost.json\n"},
      {"an empty build list",
       {{"build.json", R"({"scenes": []})"}},
       "content/build.json: /scenes: the build list names no scene, so the game has nothing to "
       "open\n"},
      {"a listed scene that is a folder",
       {{"build.json", R"({"scenes": ["A", "B"]})"},
        {"scenes/A.json", kEmpty},
        {"scenes/B.json/inside.json", kEmpty}},
       "content/build.json: /scenes/1: content/scenes/B.json is not a regular file\n"},
      {"a faulty prefab",
       {{"build.json", R"({"scenes": []})"},
        {"prefabs/Bad.json", R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})"}},
       "content/prefabs/Bad.json: /objects/0/components/0/type: unknown component type \"Nope\"\n"},
      {"a prefab with two roots",
       {{"build.json", R"({"scenes": []})"},
        {"prefabs/Twins.json", R"({"objects": [{"name": "A"}, {"name": "B"}]})"}},
       "content/prefabs/Twins.json: /objects: a prefab holds exactly one root object, not 2\n"},
      {"a faulty scene outside the build list",
       {{"build.json", R"({"scenes": ["A"]})"},
        {"scenes/A.json", kEmpty},
        {"scenes/Draft.json", R"({"objects": [{"name": "X", "layer": "Lava"}]})"}},
       "content/scenes/Draft.json: /objects/0/layer: no layer named \"Lava\"\n"},
      {"a scene name outside the build list",
       {{"build.json", R"({"scenes": ["A"]})"},
        {"scenes/A.json",
         R"({"objects": [{"name": "Sign", "components": [{"type": "Signboard"}]},
                         {"name": "Exit", "components": [
                           {"type": "Doorway", "sign": "#Sign", "leadsTo": "Menu"}]}]})"}},
       "content/scenes/A.json: /objects/1/components/0/leadsTo: no scene \"Menu\" in the build "
       "list\n"},
      {"a required reference left empty",
       {{"build.json", R"({"scenes": ["A"]})"},
        {"scenes/A.json",
         R"({"objects": [{"name": "Exit", "components": [
               {"type": "Doorway", "sign": null, "leadsTo": "A"}]}]})"}},
       "content/scenes/A.json: /objects/0/components/0/sign: sign cannot be left empty: the "
       "Doorway does not work without it\n"},
      {"a required reference left out",
       {{"build.json", R"({"scenes": ["A"]})"},
        {"scenes/A.json",
         R"({"objects": [{"name": "Exit", "components": [{"type": "Doorway", "leadsTo": "A"}]}]})"}},
       "content/scenes/A.json: /objects/0/components/0: Doorway needs its \"sign\": it does not "
       "work without it\n"},
      {"a faulty asset",
       {{"build.json", R"({"scenes": []})"},
        {"assets.json", R"({"materials": {"P": {"color": "red"}}})"}},
       "content/assets.json: /materials/P/color: expected a colour (\"#RRGGBB\", \"#RRGGBBAA\" or "
       "[r, g, b, a] from 0 to 1), got \"red\"\n"},
  };
  for (const Case& c : cases) {
    // Assets are shared between cases, so what one case loaded must be gone before the next. The
    // folder is built inside the loop and is therefore removed before the next case begins.
    Assets::Clear();
    TemporaryContent content(c.files);
    EXPECT_EQ(Check(content.root(), 1), c.error) << c.what;
  }
}

// A scene whose levels come from files: each level's object goes under "Levels", its reward
// into the director's prices and the object itself into its level list.
const std::string kLevelScene = R"({"levels": {"files": "tour",
      "objects": {"level": {"under": "Levels"}},
      "lists": {"level": ["Director/LevelDirector.Levels"],
                "price": ["Director/LevelDirector.Prices"]}},
    "objects": [{"name": "Director", "components": [{"type": "LevelDirector"}]},
                {"name": "Levels"}]})";

// Builds the text of one level file from an index counting from 0, while file names count from 1.
// Level(1) gives {"level": {"name": "L1"}, "price": 200} and belongs in tour-2.json. The extra
// text lands just before the closing brace, so it has to start with its own comma.
std::string Level(int index, const std::string& extra = "") {
  return R"({"level": {"name": "L)" + std::to_string(index) + R"("}, "price": )" +
         std::to_string(100 * (index + 1)) + extra + "}";
}

TEST_F(ContentCheck, LevelFilesJoinTheirSceneInNumberOrder) {
  Assets::Clear();
  TemporaryContent content({{"build.json", R"({"scenes": ["A"]})"},
                            {"scenes/A.json", kLevelScene},
                            {"levels/tour-2.json", Level(1)},
                            {"levels/tour-1.json", Level(0)},
                            {"levels/tour-10.json", Level(9)},
                            {"levels/tour-3.json", Level(2)},
                            {"levels/tour-4.json", Level(3)},
                            {"levels/tour-5.json", Level(4)},
                            {"levels/tour-6.json", Level(5)},
                            {"levels/tour-7.json", Level(6)},
                            {"levels/tour-8.json", Level(7)},
                            {"levels/tour-9.json", Level(8)}});
  EXPECT_EQ(Check(content.root(), 0),
            "content is valid: 1 scenes (0 not in the build list), 0 prefabs, 10 level files, 0 "
            "textures, 0 meshes, 0 materials\n");
  InstallSceneFiles(engine_, content.root());
  ASSERT_TRUE(engine_.Scenes().LoadNow("A"));
  Engine& engine = engine_;
  const auto& director = *engine.ActiveScene()->Find("Director")->GetComponent<LevelDirector>();
  // This has to stop the test on failure, because the loop below indexes both lists up to 9.
  ASSERT_EQ(director.Levels.Count(), 10);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(director.Prices[i], 100 * (i + 1)) << i;
    // Comparing addresses shows that the list refers to the object standing in the scene and not
    // to a copy. The path also proves that the object was placed under "Levels", as the scene's
    // "under" key asks.
    EXPECT_EQ(&director.Levels[i].Get(), engine.ActiveScene()->Find("Levels/L" + std::to_string(i)))
        << "tour-10.json comes after tour-9.json, not after tour-1.json";
  }
}

TEST_F(ContentCheck, ASceneTakesSeveralFamiliesOfLevelFiles) {
  // Here "levels" is a list of sections, where kLevelScene has a single one. Each family is
  // numbered from 1 on its own, so two tour files and one race file fit together.
  const std::string scene = R"({"levels": [
        {"files": "tour", "lists": {"price": ["Director/LevelDirector.Prices"]}},
        {"files": "race", "lists": {"quote": ["Director/LevelDirector.Quotes"]}}],
      "objects": [{"name": "Director", "components": [{"type": "LevelDirector"}]}]})";
  Files files = {{"build.json", R"({"scenes": ["A"]})"},
                 {"scenes/A.json", scene},
                 {"levels/tour-1.json", R"({"price": 10})"},
                 {"levels/tour-2.json", R"({"price": 20})"},
                 {"levels/race-1.json", R"({"quote": "Go"})"}};
  {
    Assets::Clear();
    TemporaryContent content(files);
    // The returned summary is dropped on purpose; the result code of 0 is still verified inside
    // Check.
    Check(content.root(), 0);
    InstallSceneFiles(engine_, content.root());
    ASSERT_TRUE(engine_.Scenes().LoadNow("A"));
    const auto& director = *engine_.ActiveScene()->Find("Director")->GetComponent<LevelDirector>();
    ASSERT_EQ(director.Prices.Count(), 2);
    EXPECT_EQ(director.Prices[1], 20);
    ASSERT_EQ(director.Quotes.Count(), 1);
    EXPECT_EQ(director.Quotes[0], "Go");
    // The scene is unloaded while its content folder still exists. The director reference points
    // into that scene and must not be used after this line.
    engine_.Scenes().UnloadAll();
  }
  // The scene does take a "price", but only from the tour files. The race file offering one must
  // be refused, and the message lists just the race family's own part, "quote".
  files["levels/race-1.json"] = R"({"quote": "Go", "price": 5})";
  Assets::Clear();
  TemporaryContent content(files);
  EXPECT_EQ(Check(content.root(), 1),
            "content/levels/race-1.json: /price: no scene takes a part \"price\" (they take "
            "quote)\n")
      << "each family's parts are its own";
}

// Covers faults of the level files themselves and of the scene's "levels" section. A bad value is
// traced to the level file and the path inside it, while a bad section is traced to the scene
// file.
TEST_F(ContentCheck, AFaultyLevelFileIsNamedWithItsPath) {
  struct Case {
    const char* what;
    Files files;
    const char* error;
  };
  const Files scene = {{"build.json", R"({"scenes": ["A"]})"}, {"scenes/A.json", kLevelScene}};
  // Adds files to the common scene. A map insert keeps entries that already exist, so this cannot
  // replace build.json or scenes/A.json; cases that need a different scene spell out their whole
  // map instead.
  auto with = [&](Files extra) {
    Files files = scene;
    files.insert(extra.begin(), extra.end());
    return files;
  };
  // In the case of a list the scene also fills, Prices starts as [7] and the one level file adds
  // 1, which makes 2 entries for 1 file. The lists must match the number of level files, or an
  // index would no longer mean the same level in each of them.
  const Case cases[] = {
      {"no level file at all", with({}),
       "content/levels/tour-1.json: no such file: a scene takes its levels from it\n"},
      {"a gap in the numbers",
       with({{"levels/tour-1.json", Level(0)}, {"levels/tour-3.json", Level(2)}}),
       "content/levels/tour-3.json: there is no tour-2.json before it: the levels are numbered "
       "from 1 without gaps\n"},
      {"a number with a leading zero",
       with({{"levels/tour-1.json", Level(0)}, {"levels/tour-02.json", Level(1)}}),
       "content/levels/tour-02.json: a level file is numbered tour-N.json, N from 1\n"},
      {"a part the scene takes is missing",
       with({{"levels/tour-1.json", Level(0)},
             {"levels/tour-2.json", R"({"level": {"name": "L1"}})"}}),
       "content/levels/tour-2.json: no \"price\": content/scenes/A.json takes one from every level "
       "file\n"},
      {"a misspelt part no scene takes",
       with({{"levels/tour-1.json", Level(0, R"(, "prize": 5)")}}),
       "content/levels/tour-1.json: /prize: no scene takes a part \"prize\" (they take level, "
       "price)\n"},
      {"a faulty value in a level's list",
       with({{"levels/tour-1.json", R"({"level": {"name": "L0"}, "price": "free"})"}}),
       "content/levels/tour-1.json: /price: expected a whole number, got \"free\"\n"},
      {"a faulty object deep in a level",
       with(
           {{"levels/tour-1.json",
             R"({"level": {"name": "L0", "children": [{"name": "Gate", "layer": "Lava"}]}, "price": 1})"}}),
       "content/levels/tour-1.json: /level/children/0/layer: no layer named \"Lava\"\n"},
      {"a level file that is not an object", with({{"levels/tour-1.json", "[1, 2]"}}),
       "content/levels/tour-1.json: expected an object of the level's parts, got a list\n"},
      {"a list the scene also fills itself",
       {{"build.json", R"({"scenes": ["A"]})"},
        {"scenes/A.json",
         R"({"levels": {"files": "tour", "lists": {"price": ["Director/LevelDirector.Prices"]}},
            "objects": [{"name": "Director", "components": [{"type": "LevelDirector", "Prices": [7]}]}]})"},
        {"levels/tour-1.json", R"({"price": 1})"}},
       "content/scenes/A.json: /levels/lists/price/0: Director/LevelDirector.Prices holds entries "
       "for 2 levels, but there are 1 level files: every list of the levels needs one per level\n"},
      {"a list on an object the scene does not write",
       {{"build.json", R"({"scenes": ["A"]})"},
        {"scenes/A.json",
         R"({"levels": {"files": "tour", "lists": {"price": ["Boss/LevelDirector.Prices"]}}, "objects": []})"},
        {"levels/tour-1.json", R"({"price": 1})"}},
       "content/scenes/A.json: /levels/lists/price/0: no object \"Boss\" written in the scene (the "
       "level files' parts go into objects the scene itself writes)\n"},
      {"a misspelt key of the section",
       {{"build.json", R"({"scenes": ["A"]})"},
        {"scenes/A.json", R"({"levels": {"files": "tour", "list": {}}, "objects": []})"}},
       "content/scenes/A.json: /levels/list: unknown key \"list\" (known: files, objects, "
       "lists)\n"},
  };
  for (const Case& c : cases) {
    Assets::Clear();
    TemporaryContent content(c.files);
    EXPECT_EQ(Check(content.root(), 1), c.error) << c.what;
  }
}

// Builds the scene directly through SceneFile, with no content folder in play. The text itself is
// the valid kLevelScene, so the refusal comes from the missing folder alone. The name given to
// Build is what starts the message.
TEST_F(ContentCheck, ASceneWithLevelFilesNeedsItsContentFolder) {
  Clock clock;
  Scene scene("alone", -1, clock);
  scene.BeginBuilding();
  try {
    SceneFile::Build(scene, SceneFile::Parse(kLevelScene, "alone.json"), "alone.json");
    FAIL() << "built without its level files";
  } catch (const SceneError& error) {
    EXPECT_STREQ(error.what(), "alone.json: /levels: level files are read from a content folder");
  }
}

TEST_F(ContentCheck, TheShippedAssetsAndPrefabsLoad) {
  const char* shipped = std::getenv("DRIVETOWN_CONTENT");
  // Skipping leaves the test here, so the null pointer never reaches ContentFolder below.
  if (shipped == nullptr) GTEST_SKIP() << "DRIVETOWN_CONTENT is not set";
  // This load has to come before the lookup of "Road", which reads what it put into Assets.
  EXPECT_NO_THROW(AssetLibrary::Load(ContentFolder(shipped)));
  EXPECT_NO_THROW(ContentFolder(shipped).ReadBuildList());
  EXPECT_NE(Assets::Find<Material>("Road"), nullptr);
}

// With no folder to look into, the message shows the path exactly as it was given, not shortened
// to "content" as in the other errors.
TEST_F(ContentCheck, AMissingFolderIsAnError) {
  EXPECT_EQ(Check("/nonexistent/content", 1), "/nonexistent/content: no such content folder\n");
}

// Sets an environment variable for one test and puts back what was there.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const std::string& value) : name_(name) {
    const char* before = std::getenv(name);
    // The old value is copied before setenv runs, because the pointer from getenv may no longer be
    // valid once the variable changes.
    if (before) saved_ = before;
    // Kept apart from saved_ so that a variable that was unset is removed again, and not left
    // behind set to an empty value.
    hadValue_ = before != nullptr;
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedEnvironment() {
    if (hadValue_) {
      ::setenv(name_, saved_.c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  // Only the pointer is stored, so the name must outlive this object. A string literal does.
  const char* name_;
  std::string saved_;
  bool hadValue_ = false;
};

TEST_F(ContentCheck, TheContentRootComesFromTheEnvironment) {
  TemporaryContent content(Files{{"build.json", "{\"scenes\": []}"}});
  // Declared after the folder, so it is destroyed first: the variable is put back before the
  // folder it names is deleted.
  ScopedEnvironment configured("DRIVETOWN_CONTENT", content.root().string());
  EXPECT_EQ(ContentFolder::Locate(), content.root());
}

// The places are tried in order; a place the player named must hold the content.
TEST_F(ContentCheck, LocateTakesTheFirstPlaceWithABuildList) {
  TemporaryContent first(Files{{"build.json", "{\"scenes\": []}"}});
  TemporaryContent second(Files{{"build.json", "{\"scenes\": []}"}});
  // This folder exists and has a scene file but no build.json, which is what Locate goes by.
  TemporaryContent empty(Files{{"scenes/A.json", "{}"}});
  using Place = ContentFolder::Place;
  struct Case {
    const char* what;
    // A Place is a label for messages, a folder, and an optional flag that is true when the player
    // chose the place.
    std::vector<Place> places;
    fs::path found;  // empty: an error that holds every string of `named`
    std::vector<std::string> named;
  };
  // The flag changes the outcome for the same folder. Without it, the folder lacking build.json is
  // passed over and the second is found; with it, the search ends in an error although the second
  // place would do.
  const std::vector<Case> cases = {
      {"first of two", {{"a", first.root()}, {"b", second.root()}}, first.root(), {}},
      {"places without a folder are skipped", {{"a", ""}, {"b", second.root()}}, second.root(), {}},
      {"a folder without build.json is passed over",
       {{"a", empty.root()}, {"b", second.root()}},
       second.root(),
       {}},
      {"a chosen folder without content is an error, not a fallback",
       {{"--content", empty.root(), true}, {"b", second.root()}},
       "",
       {"--content", empty.root().string(), "no build.json"}},
      {"none found names every place looked in, and why some were not",
       {{"--content", "", true},
        {"the build tree", "/nonexistent/a"},
        {"the installed prefix", empty.root()}},
       "",
       {"--content: not given", "the build tree: /nonexistent/a",
        "the installed prefix: " + empty.root().string()}},
  };
  for (const Case& c : cases) {
    if (!c.found.empty()) {
      EXPECT_EQ(ContentFolder::Locate(c.places), c.found) << c.what;
      continue;
    }
    try {
      ContentFolder::Locate(c.places);
      // A non-fatal failure, so the remaining cases still run when one wrongly finds a folder.
      ADD_FAILURE() << c.what << ": no error";
    } catch (const std::runtime_error& failure) {
      // Only fragments are looked for, so the wording around the labels and paths is free to
      // change.
      for (const std::string& part : c.named) {
        EXPECT_NE(std::string(failure.what()).find(part), std::string::npos)
            << c.what << ": " << failure.what();
      }
    }
  }
}

}  // namespace
}  // namespace engine::testing
