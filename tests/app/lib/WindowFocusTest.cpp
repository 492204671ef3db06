/*
 * Checks how a window focus change acts on a running Driving School level and on the main menu.
 * The fixture loads the level, runs two frames and only then empties the ads call log, so the log
 * length compared later covers just the focus events. The tests call OnWindowFocus directly and
 * read the result from the pause panel and the global time scale.
 */
#include <gtest/gtest.h>

#include "app/lib/CommandLine.h"
#include "app/lib/GameSetup.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/core/Selections.h"
#include "game/school/GameManager.h"
#include "packages/ads/CallLog.h"
#include "tests/app/lib/ShippedGame.h"

namespace app {
namespace {

// The shipped Driving School, level 1, as the window would show it.
class WindowFocus : public ShippedGame<> {
 protected:
  void SetUp() override {
    ShippedGame::SetUp();
    game::MainMenuSelections::LevelNo = 1;
    ASSERT_TRUE(engine_.Scenes().LoadNow("GamePlay"));
    engine_.RunFrames(2, 1.0 / 60.0);
    ads::CallLog::Clear();
  }
  // Goes through the manager's static Instance, so it may be called only while a level is loaded.
  engine::GameObject& PausePanel() { return *game::GameManager::Instance->PausePanel; }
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
