/*
 * Runs the first-launch set-up against a fresh store and against stores that already hold choices,
 * then checks the saved settings and the vibration switch kept in memory. The first-run key
 * decides whether defaults are written; the switch follows the stored vibration key either way.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Prefs.h"
#include "game/core/FirstRun.h"
#include "game/core/Keys.h"
#include "game/core/Selections.h"

namespace game {
namespace {

class FirstRunTest : public ::testing::Test {
 protected:
  // The switch is static and outlives each test's engine, so it is put back here.
  void TearDown() override { SettingsSelections::Vibration = false; }
};

TEST_F(FirstRunTest, AFreshStoreGetsTheDefaultsOnceAndVibrationOn) {
  engine::Engine engine;  // an empty in-memory store
  FirstRun::Apply();
  EXPECT_EQ(engine::Prefs::GetInt(keys::kFirst), 1);
  EXPECT_FLOAT_EQ(engine::Prefs::GetFloat(keys::kSound), 0.75f);
  EXPECT_FLOAT_EQ(engine::Prefs::GetFloat(keys::kMusic), 0.5f);
  EXPECT_FLOAT_EQ(engine::Prefs::GetFloat(keys::kButtonSensitivity), 10.0f);
  EXPECT_FLOAT_EQ(engine::Prefs::GetFloat(keys::kTiltSensitivity), 4.0f);
  EXPECT_TRUE(SettingsSelections::Vibration);
  // Apply has already set the first-run key to 1, so a second write is refused.
  EXPECT_FALSE(FirstRun::WriteDefaults());
}

TEST_F(FirstRunTest, ALaterRunKeepsThePlayersChoices) {
  struct Case {
    const char* what;
    int first;
    int vibration;
    bool written;
    float music;
    bool vibrates;
  };
  // A stored vibration of 1 means off. In the third row the first-run key is 0, so music goes from
  // 0.2 to 0.5 while the stored vibration survives.
  for (const Case& c : {Case{"music turned down, vibration off", 1, 1, false, 0.2f, false},
                        Case{"music turned down, vibration on", 1, 0, false, 0.2f, true},
                        Case{"first run with vibration stored off", 0, 1, true, 0.5f, false}}) {
    SCOPED_TRACE(c.what);
    engine::Engine engine;
    engine::Prefs::SetInt(keys::kFirst, c.first);
    engine::Prefs::SetFloat(keys::kMusic, 0.2f);
    engine::Prefs::SetInt(keys::kVibration, c.vibration);
    EXPECT_EQ(FirstRun::WriteDefaults(), c.written);
    FirstRun::Apply();
    EXPECT_FLOAT_EQ(engine::Prefs::GetFloat(keys::kMusic), c.music);
    EXPECT_EQ(SettingsSelections::Vibration, c.vibrates);
  }
}

}  // namespace
}  // namespace game
