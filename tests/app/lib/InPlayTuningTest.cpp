#include <gtest/gtest.h>

#include "app/lib/CommandLine.h"
#include "app/lib/GameSetup.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/core/Selections.h"
#include "packages/vehicle/CarController.h"
#include "tests/app/lib/ShippedGame.h"

namespace app {
namespace {

using vehicle::Axle;

// The shipped scenes on a store holding the garage's suspension: the player's car drives on it
// from one second after the start, each value held to the in-play slider's range.
using InPlayTuning = ShippedGame<>;

TEST_F(InPlayTuning, TheSavedSuspensionReachesTheCarClampedToTheSliders) {
  const struct {
    const char* key;
    float saved;
    Axle axle;
    bool camber;
    float applied;
  } cases[] = {
      {"FS", 0.4f, Axle::Front, false, 0.4f},
      {"RS", 0.9f, Axle::Rear, false, 0.45f},  // beyond the slider: its top
      {"FC", -3.0f, Axle::Front, true, -3.0f},
      {"RC", -20.0f, Axle::Rear, true, -8.0f},  // beyond the slider: its bottom
  };
  for (const auto& c : cases) engine::Prefs::SetFloat(c.key, c.saved);
  game::MainMenuSelections::LevelNo = 1;
  game::MainMenuSelections::MissionNo = 0;
  game::GarageSelections::PlayerNo = 1;
  // The lessons and both kinds of mission carry the same panel.
  for (const char* scene : {"GamePlay", "Parking", "OneTouch"}) {
    SCOPED_TRACE(scene);
    ASSERT_TRUE(engine_.Scenes().LoadNow(scene));
    engine_.RunFor(0.8, 0.02);
    const vehicle::CarController* car =
        vehicle::CarController::ActivePlayer(*engine_.ActiveScene());
    ASSERT_NE(car, nullptr);
    EXPECT_NE(car->SuspensionDistance(Axle::Front), 0.4f)
        << "nothing is applied before the panel's second has passed";
    engine_.RunFor(0.4, 0.02);
    for (const auto& c : cases) {
      SCOPED_TRACE(c.key);
      EXPECT_FLOAT_EQ(c.camber ? car->Camber(c.axle) : car->SuspensionDistance(c.axle), c.applied);
    }
  }
}

TEST_F(InPlayTuning, AFreshStoreKeepsTheCarsOwnSuspension) {
  game::MainMenuSelections::LevelNo = 1;
  game::GarageSelections::PlayerNo = 0;
  ASSERT_TRUE(engine_.Scenes().LoadNow("GamePlay"));
  engine_.RunFor(0.5, 0.02);
  const vehicle::CarController* car = vehicle::CarController::ActivePlayer(*engine_.ActiveScene());
  ASSERT_NE(car, nullptr);
  const float front = car->SuspensionDistance(Axle::Front);
  const float rear = car->SuspensionDistance(Axle::Rear);
  engine_.RunFor(1.0, 0.02);
  // Missing keys read 0, which the sliders hold at their bottom: the cars' own ride height.
  EXPECT_FLOAT_EQ(car->SuspensionDistance(Axle::Front), front);
  EXPECT_FLOAT_EQ(car->SuspensionDistance(Axle::Rear), rear);
  EXPECT_FLOAT_EQ(car->Camber(Axle::Front), 0.0f);
}

}  // namespace
}  // namespace app
