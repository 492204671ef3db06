#pragma once

#include <gtest/gtest.h>

#include "app/lib/CommandLine.h"
#include "app/lib/GameSetup.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/core/Selections.h"

namespace app {

// The shipped game installed on a quiet engine, as the program installs it. Each test leaves the
// process as it found it: no scene, normal speed, the menu's and the garage's first choices.
template <class Base = ::testing::Test>
class ShippedGame : public Base {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    InstallGame(engine_, Options{});
  }
  void TearDown() override {
    engine_.Scenes().UnloadAll();
    engine::Time::SetTimeScale(1.0f);
    game::MainMenuSelections::LevelNo = 0;
    game::MainMenuSelections::MissionNo = 0;
    game::GarageSelections::PlayerNo = 0;
    engine::Log::SetEcho(true);
  }

  engine::Engine engine_;
};

}  // namespace app
