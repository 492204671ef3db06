#include <gtest/gtest.h>

#include "app/lib/CommandLine.h"
#include "app/lib/GameSetup.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/core/Selections.h"
#include "game/school/GameManager.h"
#include "packages/ads/CallLog.h"

namespace app {
namespace {

// The shipped Driving School, level 1, as the window would show it.
class WindowFocus : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    InstallGame(engine_, Options{});
    game::MainMenuSelections::LevelNo = 1;
    ASSERT_TRUE(engine_.Scenes().LoadNow("GamePlay"));
    engine_.RunFrames(2, 1.0 / 60.0);
    ads::CallLog::Clear();
  }
  void TearDown() override {
    engine_.Scenes().UnloadAll();
    engine::Time::SetTimeScale(1.0f);
    engine::Log::SetEcho(true);
  }
  engine::GameObject& PausePanel() { return *game::GameManager::Instance->PausePanel; }

  engine::Engine engine_;
};

TEST_F(WindowFocus, LosingFocusPausesTheRunOnceAndComingBackLeavesThePauseToThePlayer) {
  OnWindowFocus(false);
  EXPECT_TRUE(PausePanel().activeSelf());
  EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
  const size_t calls = ads::CallLog::Calls().size();
  OnWindowFocus(false);  // already paused: no second pause, no second banners
  EXPECT_EQ(ads::CallLog::Calls().size(), calls);
  OnWindowFocus(true);
  EXPECT_TRUE(PausePanel().activeSelf()) << "the player resumes with the pause panel's button";
}

TEST_F(WindowFocus, OutsideADrivingSchoolRunNothingHappens) {
  ASSERT_TRUE(engine_.Scenes().LoadNow("MainMenu"));
  engine_.RunFrames(2, 1.0 / 60.0);
  OnWindowFocus(false);
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

}  // namespace
}  // namespace app
