/*
 * Steps a splash scene frame by frame and checks its percentage counter and its delayed move to
 * another scene. Most scene tests build their scene from JSON text through the scene file parser,
 * and the last one loads the shipped splash instead. Loading runs no frame, so the first frame a
 * test runs is the start-up at time zero, and n seconds have passed in frame 60n + 1. That extra
 * frame explains the frame counts used below.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/Text.h"
#include "game/menu/TextProgress.h"
#include "tests/game/menu/MenuFixture.h"

namespace game::testing {
namespace {

// A splash scene as its author writes one: a counter running for `duration` seconds and a
// loader that moves on to "Next" after `delay` seconds.
std::string SplashFile(float duration, float delay) {
  // The numbers are spliced in bare, so they parse as JSON numbers: 1.5f becomes 1.500000. Values
  // such as #Loader point at the object of that name in the same file.
  return R"({"objects": [
    {"name": "Loader", "components": [{"type": "SceneLoader"}]},
    {"name": "Counter", "components": [{"type": "Text", "text": "before"}]},
    {"name": "Splash", "components": [
      {"type": "Loading", "loadingScreen": "#Loader", "scenename": "Next", "delaytime": )" +
         std::to_string(delay) + R"(},
      {"type": "TextProgress", "textObject": "#Counter", "duration": )" +
         std::to_string(duration) + R"(}]}]})";
}

class SplashTest : public MenuFixture {
 protected:
  void OpenSplash(float duration, float delay) {
    engine_.Scenes().RegisterBuilder("Next", [](engine::Scene& scene) { scene.CreateObject("N"); });
    const std::string file = SplashFile(duration, delay);
    // The lambda keeps its own copy of the text because the builder stays registered after this
    // function's local string is gone.
    engine_.Scenes().RegisterBuilder("TestSplash", [file](engine::Scene& scene) {
      engine::SceneFile::Build(scene, engine::SceneFile::Parse(file, "splash.json"), "splash.json");
    });
    // A failed assertion here leaves only this helper, not the calling test.
    ASSERT_TRUE(engine_.Scenes().LoadNow("TestSplash"));
  }

  std::string Counter() { return TextOf("Counter"); }
  // Runs `frames` frames and gives the counter's text after each.
  std::vector<std::string> CounterFrames(int frames) {
    // Entry i is the text after frame i + 1, which puts it i/60 s after the start-up frame.
    std::vector<std::string> seen;
    for (int i = 0; i < frames; ++i) {
      engine_.Frame(kFrame);
      seen.push_back(Counter());
    }
    return seen;
  }
};

TEST_F(SplashTest, TheCounterClimbsFromZeroToOneHundredOverItsDuration) {
  OpenSplash(2.0f, 10.0f);
  // Entries 0 to 120 span exactly two seconds: entry 30 is 0.5 s of 2 s, so 25%, and entry 60 is 1
  // s, so 50%.
  const std::vector<std::string> seen = CounterFrames(121);
  EXPECT_EQ(seen[0], "0%") << "the first frame";
  EXPECT_EQ(seen[60], "50%") << "one second later";
  EXPECT_EQ(seen[30], "25%");
  EXPECT_EQ(seen[120], "100%") << "two seconds later";
  for (size_t i = 1; i < seen.size(); ++i) {
    // std::stoi stops at the percent sign, so "50%" compares as 50.
    EXPECT_GE(std::stoi(seen[i]), std::stoi(seen[i - 1])) << "frame " << i;
  }
  CounterFrames(30);
  EXPECT_EQ(Counter(), "100%") << "and it stays there";
}

TEST_F(SplashTest, ACounterWithoutDurationShowsOneHundredAtOnce) {
  for (float duration : {0.0f, -1.0f}) {
    SCOPED_TRACE(duration);
    OpenSplash(duration, 10.0f);
    for (const std::string& text : CounterFrames(10)) EXPECT_EQ(text, "100%");
  }
}

TEST(TextProgressPercentage, IsTheWholeNumberOfTheClampedFraction) {
  // The fraction is clamped to 0..1 and then rounded to the nearest percent: 0.494 gives 49.4 and
  // shows 49%, while 0.005 gives 0.5 and shows 1%.
  const std::vector<std::pair<double, std::string>> cases = {
      {0.0, "0%"},  {0.004, "0%"},   {0.005, "1%"}, {0.494, "49%"},
      {0.5, "50%"}, {0.996, "100%"}, {1.7, "100%"}, {-0.3, "0%"}};
  for (const auto& [fraction, text] : cases) {
    EXPECT_EQ(TextProgress::Percentage(fraction), text) << fraction;
  }
}

TEST_F(SplashTest, TheNextSceneIsAskedForWhenTheDelayIsOver) {
  OpenSplash(2.0f, 1.5f);
  // Frame 90 is 89/60 s after the start-up, about 1.48 s; frame 91 is the first to reach 1.5 s.
  engine_.RunFrames(90, kFrame);
  EXPECT_FALSE(Loader().isLoading()) << "1.5 s have not passed in the frame of the start-up";
  EXPECT_TRUE(engine_.Scenes().IsPrepared("Next")) << "built during the wait";
  engine_.Frame(kFrame);
  EXPECT_TRUE(Loader().isLoading());
  EXPECT_EQ(Loader().sceneName(), "Next");
  EXPECT_EQ(Loader().progress(), 1.0f) << "the loading screen has only to wake it";
  // The request and the switch are a frame apart, so the old scene is still there to be asked
  // about its loader.
  engine_.Frame(kFrame);
  EXPECT_EQ(SceneName(), "Next");
}

TEST_F(SplashTest, WithoutADelayTheSceneIsAskedForInTheStartUp) {
  OpenSplash(2.0f, 0.0f);
  engine_.Frame(kFrame);
  EXPECT_TRUE(Loader().isLoading());
  EXPECT_EQ(Loader().sceneName(), "Next");
}

TEST_F(SplashTest, ASplashOpenedWithTheClockStoppedStillCountsAndMovesOn) {
  // The scale is process-wide and is set before the load, so the splash itself has to bring it
  // back to 1.
  engine::Time::SetTimeScale(0.0f);
  OpenSplash(1.0f, 1.0f);
  // One second is reached in frame 61; the limit of 70 leaves some slack and keeps a stuck splash
  // from looping forever. Stopping at the request keeps the splash's objects readable.
  for (int i = 0; i < 70 && !Loader().isLoading(); ++i) engine_.Frame(kFrame);
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
  EXPECT_EQ(Counter(), "100%");
  EXPECT_TRUE(Loader().isLoading());
  engine_.RunFrames(2, kFrame);
  EXPECT_EQ(SceneName(), "Next");
}

// The shipped splash: its counter ends as the menu is asked for, and the menu follows.
TEST_F(SplashTest, TheGameOpensOnTheSplashAndMovesOnToTheMenu) {
  ASSERT_FALSE(engine_.Scenes().BuildList().empty());
  EXPECT_EQ(engine_.Scenes().BuildList().front(), "Splash");
  ASSERT_TRUE(engine_.Scenes().LoadNow("Splash"));
  // Frame 121 is two seconds after the start-up, so both the shipped counter and the delay must
  // end there and not a frame sooner.
  engine_.RunFrames(120, kFrame);
  EXPECT_NE(TextOf("Canvas/Counter"), "100%");
  EXPECT_FALSE(Loader().isLoading());
  engine_.Frame(kFrame);
  EXPECT_EQ(TextOf("Canvas/Counter"), "100%");
  EXPECT_TRUE(Loader().isLoading()) << "the counter's end and the request share a frame";
  engine_.RunFor(1.0, kFrame);
  EXPECT_EQ(SceneName(), "MainMenu");
}

}  // namespace
}  // namespace game::testing
