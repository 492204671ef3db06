/*
 * Checks that level files merge into a scene as if they had been written there by hand, and that
 * one more level file reaches the game's lists and its menu. The first test builds a full scene
 * file and its split form side by side, turns both into JSON trees and names the first path where
 * they part. The later tests point the game at a temporary content folder, load real scenes from
 * it and run two frames before reading them. The chosen level and the stored progress are
 * process-wide state, so they are set before the scene that reads them is loaded.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "app/lib/CommandLine.h"
#include "app/lib/GameSetup.h"
#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/scene/ContentFolder.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/menu/MainMenu.h"
#include "game/school/GameManager.h"
#include "game/school/ResultPanels.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kFixtures = fs::path(DRIVETOWN_FIXTURES) / "levels";

// An object tree as its author would write it once every prefab is expanded: names, tags,
// layers, active flags, poses, and each component's type, enabled flag and every field that
// reads back.
json Tree(const engine::GameObject& object) {
  // Poses are local, so a parent that has moved differs at its own entry and not again at each
  // descendant.
  json tree = {{"name", object.Name()},
               {"tag", object.tag()},
               {"layer", object.layer()},
               {"active", object.activeSelf()},
               {"position", engine::WriteValue(object.transform().localPosition())},
               {"rotation", engine::WriteValue(object.transform().localRotation())},
               {"scale", engine::WriteValue(object.transform().localScale())}};
  json& components = tree["components"] = json::array();
  for (const auto& component : object.Components()) {
    json written = {{"type", component->Type().name}, {"enabled", component->enabled()}};
    // Fields that are not scene fields, or that give no value when written, are left out of the
    // tree, so the comparison says nothing about them.
    for (const auto& info : component->Type().fields) {
      const auto* field = dynamic_cast<const engine::SceneField*>(info.get());
      if (field == nullptr) continue;
      if (auto value = field->Write(*component)) written[field->name()] = *value;
    }
    components.push_back(std::move(written));
  }
  json& children = tree["children"] = json::array();
  // Children keep their order, so two scenes with the same objects in another sibling order count
  // as different.
  for (const auto& child : object.Children()) children.push_back(Tree(*child));
  return tree;
}

// A scene that never goes live, for comparing what two forms of one scene build.
struct Scratch {
  // Building is begun and never ended here, so what is built stays among the waiting roots, which
  // is where Roots looks.
  Scratch() : scene("scratch", -1, clock) { scene.BeginBuilding(); }
  json Roots() const {
    json roots = json::array();
    for (const auto& root : scene.WaitingRoots()) roots.push_back(Tree(*root));
    return roots;
  }
  // Declared before the scene, which is handed it on construction: members are built in this order
  // and destroyed in reverse, so the clock outlives the scene.
  engine::Clock clock;
  engine::Scene scene;
};

class LevelFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::Log::ClearCapture();
  }
  void TearDown() override {
    engine_.Scenes().UnloadAll();
    // The time scale is static, so a value left by one test's scene would carry over into the next
    // test.
    engine::Time::SetTimeScale(1.0f);
    engine::Log::SetEcho(true);
  }
  engine::Engine engine_;
};

// The first path at which two trees differ, for a failure message a person can act on.
std::string FirstDifference(const json& a, const json& b, const std::string& at = "") {
  // Types are compared before values, which is stricter than json's own ==: an integer 1 and a
  // float 1.0 are equal there but differ here.
  if (a.type() != b.type()) return at + ": " + a.dump() + " vs " + b.dump();
  if (a.is_object()) {
    // Keys come in alphabetical order, so a difference inside "children" is reported before one in
    // the parent's own "components" or "position".
    for (const auto& [key, value] : a.items()) {
      if (!b.contains(key)) return at + "/" + key + ": only in the first";
      if (std::string d = FirstDifference(value, b[key], at + "/" + key); !d.empty()) return d;
    }
    // Shared keys were compared above; this pass only finds those that the first tree lacks.
    for (const auto& [key, value] : b.items()) {
      if (!a.contains(key)) return at + "/" + key + ": only in the second";
    }
    return "";
  }
  if (a.is_array()) {
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
      // Named items appear by name, quotes included, and others by index, giving paths such as
      // /"Levels"/children/"Level0"/components/2/enabled.
      const std::string here =
          at + "/" + (a[i].contains("name") ? a[i]["name"].dump() : std::to_string(i));
      if (std::string d = FirstDifference(a[i], b[i], here); !d.empty()) return d;
    }
    // Lengths are compared last so that the report points at the place of the change: A, B, C
    // against A, C fails at the second item, not with "3 vs 2 items".
    if (a.size() != b.size()) {
      return at + ": " + std::to_string(a.size()) + " vs " + std::to_string(b.size()) + " items";
    }
    return "";
  }
  return a == b ? "" : at + ": " + a.dump() + " vs " + b.dump();
}

// The Driving School as one scene file, written out in full, and the same scene split into
// level files with prefab instances (both kept as they were when the game made the change)
// build the same objects with the same fields.
TEST_F(LevelFiles, OneSceneFileAndLevelFilesBuildTheSameObjects) {
  InstallGame(engine_, Options{});
  const engine::ContentFolder split(kFixtures / "split");
  // Prefabs are registered under their file name without the extension, before the split scene is
  // built, because its instances need them while building.
  for (const fs::path& path : split.PrefabFiles()) {
    engine::Assets::Add<engine::Prefab>(
        path.stem().string(), std::make_shared<engine::Prefab>(
                                  engine::SceneFile::Read(path, path.string()), path.string()));
  }

  Scratch written;
  const fs::path oneFile = kFixtures / "one-file" / "GamePlay.json";
  engine::SceneFile::Build(written.scene, engine::SceneFile::Read(oneFile, oneFile.string()),
                           oneFile.string());
  Scratch merged;
  const fs::path scene = split.ScenePath("GamePlay");
  // Only this build is given the content folder, from which the level files are merged in; the
  // one-file scene has to stand on its own.
  engine::SceneFile::Build(merged.scene, engine::SceneFile::Read(scene, scene.string()),
                           scene.string(), {}, &split);

  const json before = written.Roots();
  const json after = merged.Roots();
  // Two empty lists would compare equal, so both builds failing to produce objects must not pass.
  ASSERT_GT(before.size(), 5u);
  EXPECT_EQ(FirstDifference(before, after), "");
  EXPECT_TRUE(before == after);
}

// The shipped content with one more level file: a folder of links to the shipped files, and
// the seventh level beside the six.
class SeventhLevel : public LevelFiles {
 protected:
  void SetUp() override {
    LevelFiles::SetUp();
    const fs::path shipped = engine::ContentFolder::Locate();
    // The process id keeps test processes that run at the same time out of each other's folder; a
    // leftover under the same id is removed first, as creating a link over an existing one fails.
    root_ = fs::temp_directory_path() / ("drivetown-seventh-" + std::to_string(getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "levels");
    // "levels" is missing from this list on purpose: it is a real directory here, since a link
    // would put the seventh level into the shipped content.
    for (const char* each : {"assets.json", "build.json", "sounds.json", "scenes", "prefabs"}) {
      if (fs::exists(shipped / each))
        fs::create_symlink(fs::absolute(shipped / each), root_ / each);
    }
    for (const auto& entry : fs::directory_iterator(shipped / "levels")) {
      fs::create_symlink(fs::absolute(entry.path()), root_ / "levels" / entry.path().filename());
    }
    fs::copy_file(kFixtures / "school-7.json", root_ / "levels" / "school-7.json");
    Options options;
    options.content = root_.string();
    // The game is installed last, once the folder it is pointed at is complete.
    InstallGame(engine_, options);
  }
  void TearDown() override {
    // Scenes are unloaded while their files still exist. Removing the folder then deletes the
    // links themselves, not the shipped files they point to.
    LevelFiles::TearDown();
    fs::remove_all(root_);
  }
  // Throws on an unknown path, so the test fails with the path in its message instead of
  // dereferencing null.
  engine::GameObject& Object(const std::string& path) {
    engine::GameObject* object = engine_.ActiveScene()->Find(path);
    if (object == nullptr) throw std::runtime_error("no object \"" + path + "\"");
    return *object;
  }
  fs::path root_;
};

TEST_F(SeventhLevel, JoinsEveryListOfTheDrivingSchool) {
  // Levels count from zero, so 6 is the seventh.
  game::MainMenuSelections::LevelNo = 6;
  ASSERT_TRUE(engine_.Scenes().LoadNow("GamePlay"));
  engine_.RunFrames(2, 1.0 / 60.0);
  const game::GameManager& manager = *game::GameManager::Instance;
  ASSERT_EQ(manager.Levels.Count(), 7);
  EXPECT_EQ(manager.StartPositions.Count(), 7);
  EXPECT_EQ(manager.LevelReward.Count(), 7);
  EXPECT_EQ(manager.LevelReward[6], 3500);
  // Addresses are compared: the list must refer to the very object in the scene, not to one that
  // looks like it.
  EXPECT_EQ(&manager.Levels[6].Get(), &Object("Levels/Level6"));
  EXPECT_EQ(&manager.StartPositions[6].Get(), &Object("Levels/Level6/Start"));
  EXPECT_TRUE(Object("Levels/Level6").activeSelf()) << "the chosen seventh level is played";
  EXPECT_FALSE(Object("Levels/Level5").activeSelf());
  const auto* complete = Object("Canvas/CompletePanel").GetComponent<game::CompletePanel>();
  const auto* fail = Object("Canvas/FailPanel").GetComponent<game::FailPanel>();
  ASSERT_EQ(complete->Qoute.Count(), 7);
  EXPECT_EQ(complete->Qoute[6], "A seventh lesson: the same streets, one more time.");
  EXPECT_EQ(fail->Qoute.Count(), 7);
}

// The menu's list grows by the seventh entry, locked until the sixth level is done, and the
// progress shown is a share of six entries: never past 100%.
struct Progress {
  std::vector<int> completed;  // indices whose "Levels" key holds 1
  const char* percent;
  float slider;
};

class SeventhLevelProgress : public SeventhLevel, public ::testing::WithParamInterface<Progress> {};

TEST_P(SeventhLevelProgress, ShowsInTheMenu) {
  for (int index : GetParam().completed) engine::Prefs::SetInt("Levels" + std::to_string(index), 1);
  ASSERT_TRUE(engine_.Scenes().LoadNow("MainMenu"));
  engine_.RunFrames(2, 1.0 / 60.0);
  game::MainMenu& menu = *Object("MainMenu").GetComponent<game::MainMenu>();
  // Six buttons serve seven levels: the last one, index 5, is the Level7 entry.
  ASSERT_EQ(menu.LevelButtons.Count(), 6);
  engine::GameObject& seventh = *menu.LevelButtons[5];
  EXPECT_EQ(&seventh, &Object("Canvas/LevelSelection/Level7"));
  EXPECT_EQ(seventh.GetChild(0).GetComponent<engine::Text>()->text(), "Level 7");
  const std::vector<int>& done = GetParam().completed;
  // Index 5 is the sixth level. With 0 to 4 done the seventh stays locked at 83%; with 5 alone
  // done it is open.
  const bool open = std::find(done.begin(), done.end(), 5) != done.end();
  EXPECT_EQ(seventh.GetComponent<engine::Button>()->interactable(), open);
  EXPECT_EQ(seventh.GetChild(3).activeSelf(), !open) << "the lock marker";
  EXPECT_EQ(menu._School->text(), GetParam().percent);
  EXPECT_FLOAT_EQ(menu.SchoolSlider->value(), GetParam().slider);
  EXPECT_FLOAT_EQ(menu.SchoolSlider->maxValue(), 6.0f);
  EXPECT_EQ(Object("Canvas/LevelSelection")
                .GetChild(Object("Canvas/LevelSelection").ChildCount() - 1)
                .Name(),
            "Back")
      << "the entries stand before the list's own buttons";
}

// Progress follows the highest completed index plus one, not the number of keys set: index 0 gives
// 1 of 6, shown as 17%, and index 5 alone gives 6 of 6, the same 100% as all six.
INSTANTIATE_TEST_SUITE_P(Completed, SeventhLevelProgress,
                         ::testing::Values(Progress{{}, "0%", 0.0f}, Progress{{0}, "17%", 1.0f},
                                           Progress{{0, 1, 2}, "50%", 3.0f},
                                           Progress{{0, 1, 2, 3, 4}, "83%", 5.0f},
                                           Progress{{0, 1, 2, 3, 4, 5}, "100%", 6.0f},
                                           Progress{{5}, "100%", 6.0f}));

}  // namespace
}  // namespace app
