#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Prefs.h"
#include "game/core/Keys.h"
#include "packages/ads/CallLog.h"
#include "tests/game/menu/MenuFixture.h"

namespace game::testing {
namespace {

using PlayThrough = MenuFixture;

// The way a player takes on every launch: the splash, the title panel, the garage, the modes,
// the Driving School list and a level that the last session completed the level before of.
TEST_F(PlayThrough, FromTheSplashIntoTheSecondDrivingSchoolLevel) {
  engine::Prefs::SetInt(keys::Family(keys::kLevels, 0), 1);
  ASSERT_TRUE(engine_.Scenes().LoadNow(engine_.Scenes().BuildList().front()));
  engine_.RunFor(3.0, kFrame);
  ASSERT_EQ(SceneName(), "MainMenu");

  for (const char* button : {"Canvas/Menu/Play", "Canvas/Garage/Select",
                             "Canvas/ModePanel/DrivingSchool", "Canvas/LevelSelection/Level2"}) {
    SCOPED_TRACE(button);
    ASSERT_TRUE(Object(button).activeInHierarchy()) << "the button is on screen";
    Press(button);
    engine_.RunFor(0.7, kFrame);
  }
  EXPECT_EQ(MainMenu::LevelNo, 1);
  EXPECT_TRUE(Shown("Canvas/CommercialBreak"));
  engine_.RunFor(3.0, kFrame);
  EXPECT_EQ(SceneName(), "GamePlay");
  EXPECT_EQ(ads::CallLog::Calls(),
            (std::vector<std::string>{"ShowBannerTop", "HideAllBanners", "ShowInterstitial",
                                      "ShowBannerTopLeft", "ShowRectangleBannerTopRight"}));
}

// A locked entry swallows the press: nothing is chosen and the list stays.
TEST_F(PlayThrough, ALockedEntryCannotBeChosen) {
  OpenMenu();
  ShowOnly("LevelSelection");
  Press("Canvas/LevelSelection/Level3");
  engine_.RunFor(3.5, kFrame);
  EXPECT_EQ(MainMenu::LevelNo, 0);
  EXPECT_TRUE(Shown("Canvas/LevelSelection"));
  EXPECT_FALSE(Shown("Canvas/CommercialBreak"));
  EXPECT_EQ(SceneName(), "MainMenu");
}

}  // namespace
}  // namespace game::testing
