#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/core/EngineFixture.h"

namespace engine::testing {
namespace {

// The steps of a scene load among the scene's own callbacks, as a developer's timeline hears
// them: built cold at the load, or ahead of it.
class SceneLoadSteps : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    Recorder::defaultJournal = &journal_;
    engine_.Scenes().SetTimeline([this](std::string_view step) { journal_.emplace_back(step); });
    engine_.Scenes().RegisterBuilder("Menu", [this](Scene& s) {
      journal_.push_back("building");
      s.CreateObject("Title").AddComponent<Recorder>();
    });
    engine_.Scenes().RegisterBuilder("Broken", [this](Scene& s) {
      journal_.push_back("building");
      s.CreateObject("Half").AddComponent<Recorder>();
      throw std::runtime_error("Broken.json: /objects/0: no such thing");
    });
  }
  void TearDown() override {
    engine_.Scenes().SetTimeline({});
    EngineFixture::TearDown();
    Recorder::defaultJournal = nullptr;
  }

  std::vector<std::string> journal_;
};

TEST_F(SceneLoadSteps, EachStepOfALoadIsHeardInItsPlace) {
  engine_.Scenes().LoadScene("Menu");
  Frames(1);
  const std::vector<std::string> expected = {
      "scene \"Menu\" loading",
      "building",
      "scene \"Menu\" built",
      "Title.Awake",
      "Title.OnEnable",
      "scene \"Menu\" awake",
      "Title.Start",
      "scene \"Menu\" started",
      "Title.Update",
  };
  EXPECT_EQ(journal_, expected);
  // Later frames of the same scene are no steps of its load.
  journal_.clear();
  Frames(1);
  EXPECT_EQ(journal_, std::vector<std::string>{"Title.Update"});
}

TEST_F(SceneLoadSteps, ARefusedSceneIsNeverSaidToBeBuilt) {
  engine_.Scenes().LoadScene("Broken");
  Frames(1);
  // The scene that stays had been opened before the first frame, which starts it.
  const std::vector<std::string> expected = {"scene \"Broken\" loading", "building",
                                             "scene \"Test\" started"};
  EXPECT_EQ(journal_, expected);
  EXPECT_EQ(engine_.ActiveScene()->name(), "Test");
}

// Built ahead, a scene sleeps beside the active one; its load wakes it as a cold load would
// have, without building it again.
TEST_F(SceneLoadSteps, ASceneBuiltAheadSleepsUntilItsLoadWakesIt) {
  ASSERT_TRUE(engine_.Scenes().Prepare("Menu"));
  EXPECT_TRUE(engine_.Scenes().IsPrepared("Menu"));
  Frames(2);
  EXPECT_EQ(engine_.ActiveScene()->name(), "Test");
  EXPECT_EQ(engine_.ActiveScene()->Find("Title"), nullptr);
  const std::vector<std::string> ahead = {"building", "scene \"Menu\" built ahead",
                                          "scene \"Test\" started"};
  EXPECT_EQ(journal_, ahead);

  journal_.clear();
  engine_.Scenes().LoadScene("Menu");
  Frames(1);
  const std::vector<std::string> woken = {
      "scene \"Menu\" loading", "Title.Awake", "Title.OnEnable",
      "scene \"Menu\" awake",   "Title.Start", "scene \"Menu\" started",
      "Title.Update",
  };
  EXPECT_EQ(journal_, woken);
  EXPECT_EQ(engine_.ActiveScene()->name(), "Menu");
  EXPECT_NE(engine_.ActiveScene()->Find("Title"), nullptr);
  EXPECT_FALSE(engine_.Scenes().IsPrepared("Menu"));

  // It served one load: the next is built afresh.
  journal_.clear();
  engine_.Scenes().LoadScene("Menu");
  Frames(1);
  EXPECT_EQ(journal_.at(1), "building");
}

TEST_F(SceneLoadSteps, ALoadOfAnotherSceneDropsTheOneBuiltAhead) {
  ASSERT_TRUE(engine_.Scenes().Prepare("Menu"));
  engine_.Scenes().LoadScene("Other");
  Frames(1);
  EXPECT_FALSE(engine_.Scenes().IsPrepared("Menu"));
  journal_.clear();
  engine_.Scenes().LoadScene("Menu");
  Frames(1);
  EXPECT_EQ(journal_.at(1), "building");
  // Nothing of the dropped one ever woke: one Title, once.
  EXPECT_EQ(std::count(journal_.begin(), journal_.end(), "Title.Awake"), 1);
}

// What cannot be built ahead says nothing then; its load is refused with the error, as a cold
// load of it is.
TEST_F(SceneLoadSteps, ASceneThatCannotBeBuiltAheadIsRefusedWhenLoaded) {
  EXPECT_FALSE(engine_.Scenes().Prepare("Broken"));
  EXPECT_FALSE(engine_.Scenes().Prepare("Nowhere"));
  EXPECT_FALSE(engine_.Scenes().IsPrepared("Broken"));
  EXPECT_TRUE(Log::Captured().empty());
  engine_.Scenes().LoadScene("Broken");
  Frames(1);
  EXPECT_EQ(engine_.ActiveScene()->name(), "Test");
  EXPECT_TRUE(Log::Saw("Scene \"Broken\" was refused: Broken.json: /objects/0: no such thing",
                       LogLevel::Error));
  EXPECT_EQ(std::count(journal_.begin(), journal_.end(), "Half.Awake"), 0);
}

}  // namespace
}  // namespace engine::testing
