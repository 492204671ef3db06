#include <stdexcept>
#include <string>
#include <vector>

#include "tests/core/EngineFixture.h"

namespace engine::testing {
namespace {

// A developer's timeline of a scene load hears each step where it happens among the scene's
// own callbacks, so the times it prints split the load where they say they do.
class SceneTimeline : public EngineFixture {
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

TEST_F(SceneTimeline, EachStepOfALoadIsHeardInItsPlace) {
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

TEST_F(SceneTimeline, ARefusedSceneIsNeverSaidToBeBuilt) {
  engine_.Scenes().LoadScene("Broken");
  Frames(1);
  // The scene that stays had been opened before the first frame, which starts it.
  const std::vector<std::string> expected = {"scene \"Broken\" loading", "building",
                                             "scene \"Test\" started"};
  EXPECT_EQ(journal_, expected);
  EXPECT_EQ(engine_.ActiveScene()->name(), "Test");
}

}  // namespace
}  // namespace engine::testing
