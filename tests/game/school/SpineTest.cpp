/*
 * Checks the course of a run from start-up to its end: what a level shows, pausing and leaving,
 * the indicator and belt buttons, damage, failing, and the cash a finished run pays. Tests open
 * the fixture's scene, call GameManager or put colliders on the car, advance frames and then read
 * visible objects, global state and the ads call log. Many delays are checked from both sides,
 * with one look just before and one just after. Scene changes take effect on a later frame, so
 * tests run frames before they read the new scene.
 */
#include <climits>
#include <utility>
#include <vector>

#include "engine/core/Prefs.h"
#include "engine/core/Time.h"
#include "tests/game/school/SchoolFixture.h"

namespace game::testing {
namespace {

using Calls = std::vector<std::string>;

class Spine : public SchoolFixture {};

// One level and what its start must show: level 0 gets the tutorial, the others the engine prompt
// together with traffic.
struct StartCase {
  int level;
  bool tutorial;
  bool engineStart;
  bool traffic;
};

class SpineStart : public SchoolFixture, public ::testing::WithParamInterface<StartCase> {};

TEST_P(SpineStart, ActivatesTheLevelPlacesTheCarAndShowsTutorialOrPromptWithTraffic) {
  const StartCase& c = GetParam();
  engine::Time::SetTimeScale(0.0f);  // a pause left over from the last scene
  Open(c.level);
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Shown(("Levels/Level" + std::to_string(i)).c_str()), i == c.level) << i;
  }
  EXPECT_EQ(Shown("Canvas/Tutorial"), c.tutorial);
  EXPECT_EQ(Shown("Canvas/EngineStart"), c.engineStart);
  EXPECT_EQ(Shown("Traffic"), c.traffic);
  ASSERT_TRUE(Player::Instance.IsAlive());
  const engine::Vec3 start{10.0f * static_cast<float>(c.level), 0.5f, 0};
  // Open has already run a frame, so the car may have moved slightly; 0.1 is far below the 10
  // units between start positions.
  EXPECT_LT(engine::Vec3::Distance(car().transform().position(), start), 0.1f);
  EXPECT_TRUE(car().gameObject().GetComponent<vehicle::CarController>()->enabled());
}

INSTANTIATE_TEST_SUITE_P(Levels, SpineStart,
                         ::testing::Values(StartCase{0, true, false, false},
                                           StartCase{1, false, true, true},
                                           StartCase{2, false, true, true}));

TEST_F(Spine, StartUpHidesAllBanners) {
  MainMenuSelections::LevelNo = 1;
  // Loads the scene directly, because Open would clear the call this test looks for.
  ASSERT_TRUE(engine_.Scenes().LoadNow("GamePlay"));
  Frames(1);
  EXPECT_EQ(ads::CallLog::Last(1), (Calls{"HideAllBanners"}));
}

TEST_F(Spine, TestingPlaysTheTestLevelAndLeavesTheSelectionThere) {
  engine_.Scenes().RegisterBuilder("Testing", [this](engine::Scene& s) {
    engine_.Scenes().SetBuildList({"MainMenu", "GamePlay", "Testing"});
    (void)s;
  });
  MainMenuSelections::LevelNo = 0;
  ASSERT_TRUE(engine_.Scenes().LoadNow("GamePlay"));
  // Set between the load and the first frame, since start-up on that frame picks the level.
  GameManager::Instance->Testing = true;
  GameManager::Instance->TestLevel = 2;
  Frames(1);
  EXPECT_EQ(MainMenuSelections::LevelNo, 2);
  EXPECT_TRUE(Shown("Levels/Level2"));
}

TEST_F(Spine, PauseAndResumeStopTimeAndAskForTheirBanners) {
  Open(1);
  manager().Pause();
  EXPECT_TRUE(Shown("Canvas/PausePanel"));
  EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
  EXPECT_EQ(ads::CallLog::Last(2), (Calls{"ShowBannerTopLeft", "ShowRectangleBannerBottomLeft"}));
  manager().Resume();
  EXPECT_FALSE(Shown("Canvas/PausePanel"));
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
  EXPECT_EQ(ads::CallLog::Last(2), (Calls{"HideBannerTopLeft", "HideBannerBottomLeft"}));
}

TEST_F(Spine, HomeFromThePauseShowsTheBreakThenTheInterstitialAndTheMenu) {
  Open(1);
  manager().Pause();
  // Drops the two banner calls of the pause, so the log holds only what Home causes.
  ads::CallLog::Clear();
  manager().Home();
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f) << "the break must run even from the pause";
  EXPECT_TRUE(Shown("Canvas/CommercialBreak"));
  EXPECT_EQ(ads::CallLog::Calls(), (Calls{"HideAllBanners"}));
  // The break lasts 3 s: at 2.9 s no load is pending, at 3.1 s the interstitial has been asked for
  // and one more frame brings the menu.
  Seconds(2.9);
  EXPECT_FALSE(engine_.Scenes().HasPendingLoad());
  Seconds(0.2);
  EXPECT_EQ(ads::CallLog::Calls(), (Calls{"HideAllBanners", "ShowInterstitial"}));
  Frames(1);
  EXPECT_EQ(scene().name(), "MainMenu");
}

TEST_F(Spine, NextGoesUpALevelAndFromTheLastLevelBackToTheMenu) {
  Open(1);
  // Level index 1 becomes 2, the last of the three. A further Next has no level to go to and opens
  // the menu.
  manager().Next();
  Frames(2);
  EXPECT_EQ(MainMenuSelections::LevelNo, 2);
  EXPECT_EQ(scene().name(), "GamePlay");
  EXPECT_TRUE(Shown("Levels/Level2"));
  ads::CallLog::Clear();
  manager().Next();
  EXPECT_EQ(ads::CallLog::Calls(), (Calls{"HideAllBanners"}));
  Frames(1);
  EXPECT_EQ(scene().name(), "MainMenu");
  EXPECT_EQ(MainMenuSelections::LevelNo, 2) << "the last level stays selected";
}

TEST_F(Spine, RestartKeepsTheLevelAndStartsTheCountersAgain) {
  Open(2);
  // Non-zero values, so the zeros after Restart show that the counters were started again.
  manager().reward = 1500;
  manager().fine = -500;
  manager().Restart();
  Frames(2);
  EXPECT_EQ(MainMenuSelections::LevelNo, 2);
  EXPECT_EQ(manager().reward, 0);
  EXPECT_EQ(manager().fine, 0);
  EXPECT_TRUE(Shown("Levels/Level2"));
}

struct IndicatorCase {
  // Applied in order, starting with both markers off.
  std::vector<const char*> presses;
  bool leftOn;
  bool rightOn;
};

class Indicators : public SchoolFixture, public ::testing::WithParamInterface<IndicatorCase> {};

TEST_P(Indicators, AtMostOneMarkerIsOn) {
  Open(1);
  for (const char* press : GetParam().presses) {
    // Wrapped in std::string to compare the text; == on two const char pointers would compare
    // addresses.
    std::string(press) == "Left" ? manager().Left() : manager().Right();
  }
  // MarkerOn rather than Shown, because the engine prompt hides the controls in level 1 and Shown
  // would be false for both.
  EXPECT_EQ(MarkerOn("Canvas/Controls/Left/On"), GetParam().leftOn);
  EXPECT_EQ(MarkerOn("Canvas/Controls/Right/On"), GetParam().rightOn);
}

// A second press of the same side turns it off, and the other side takes over: Right three times
// goes on, off, on.
INSTANTIATE_TEST_SUITE_P(Presses, Indicators,
                         ::testing::Values(IndicatorCase{{"Left"}, true, false},
                                           IndicatorCase{{"Left", "Left"}, false, false},
                                           IndicatorCase{{"Left", "Right"}, false, true},
                                           IndicatorCase{{"Right", "Left"}, true, false},
                                           IndicatorCase{
                                               {"Right", "Right", "Right"}, false, true}));

TEST_F(Spine, ControlsComeTwoSecondsAfterTheEngineStarts) {
  Open(1);
  manager().Controls->SetActive(false);
  manager().ControlsON();
  Seconds(1.9);
  EXPECT_FALSE(Shown("Canvas/Controls"));
  Seconds(0.2);
  EXPECT_TRUE(Shown("Canvas/Controls"));
}

TEST_F(Spine, DragButtonsSetTheCarsDrag) {
  Open(1);
  manager().Up();
  EXPECT_FLOAT_EQ(car().rb->drag(), 0.5f);
  manager().Down();
  EXPECT_FLOAT_EQ(car().rb->drag(), 0.0f);
}

// A trigger zone tagged as the game's seat-belt check, around the car.
engine::GameObject& SeatBeltZone(engine::Scene& scene, engine::Vec3 at) {
  engine::GameObject& zone = scene.CreateObject("SeatBeltCheck");
  zone.SetTag("SeatBelt");
  zone.transform().SetPosition(at);
  engine::BoxCollider& box = zone.AddComponent<engine::BoxCollider>();
  box.SetSize({6, 4, 6});
  // A trigger reports the car's overlap without pushing it away.
  box.SetIsTrigger(true);
  return zone;
}

TEST_F(Spine, ABeltFastenedInTimeIsRewardedOnceAndTheCheckJustCloses) {
  Open(1);
  manager().Seatbelt();
  // The second press must add nothing, so the reward stays 1000 instead of 2000.
  manager().Seatbelt();
  EXPECT_EQ(manager().reward, 1000);
  EXPECT_TRUE(Shown("Verdicts/SeatbeltReward"));
  Seconds(2.1);
  EXPECT_FALSE(Shown("Verdicts/SeatbeltReward"));
  engine::GameObject& zone = SeatBeltZone(scene(), car().transform().position());
  // Gives the physics step time to report the overlap. With the belt on, the zone is switched off
  // and no fine is booked.
  Frames(3);
  EXPECT_FALSE(zone.activeSelf());
  EXPECT_EQ(manager().fine, 0);
}

TEST_F(Spine, ReachingTheCheckUnbeltedIsFinedAndTheBeltThenCountsAsFastened) {
  Open(1);
  engine::GameObject& zone = SeatBeltZone(scene(), car().transform().position());
  Frames(3);
  EXPECT_EQ(manager().fine, -500);
  EXPECT_TRUE(Shown("Verdicts/SeatbeltFine"));
  EXPECT_TRUE(car().seatbelt) << "the belt counts as fastened from the fine on";
  // The fine has already set the belt flag, so a press must earn nothing, neither now nor after
  // the fine has gone.
  manager().Seatbelt();
  EXPECT_EQ(manager().reward, 0) << "no reward while the fine shows";
  EXPECT_FALSE(Shown("Verdicts/SeatbeltReward"));
  Seconds(2.1);
  EXPECT_FALSE(Shown("Verdicts/SeatbeltFine"));
  EXPECT_TRUE(car().seatbelt);
  EXPECT_FALSE(zone.activeSelf());
  manager().Seatbelt();
  EXPECT_EQ(manager().reward, 0) << "no reward after the fine";
}

TEST_F(Spine, FiveTrafficHitsFailTheRunAndTheFailPanelFollowsSixSecondsLater) {
  // SetUp turns vibration off, so it is switched on here for the log to show it.
  SettingsSelections::Vibration = true;
  Open(1);
  const engine::Vec3 at = car().transform().position();
  // Spaced 0.2 apart, from 0 to 0.8 units off the car's position, all five boxes overlap it on the
  // first step and take the health from 5 to 0.
  for (int i = 0; i < 5; ++i) TrafficCarAt(at + engine::Vec3{0, 0, 0.2f * static_cast<float>(i)});
  Frames(1);
  EXPECT_EQ(HealthBar::health, 0);
  EXPECT_FLOAT_EQ(HealthBar::instance->healthBar->value(), 0.0f);
  EXPECT_TRUE(engine::Log::Saw("Vibrate"));
  Frames(1);  // the health bar's check on the next physics step
  EXPECT_FALSE(Shown("Canvas/Controls"));
  EXPECT_FLOAT_EQ(car().rb->drag(), 5.0f);
  // Timeline from the failure: the break is absent at 2.9 s and up at 3.1 s; the panel is absent
  // at 5.9 s and up at 6.1 s, when the break is gone.
  Seconds(2.9);
  EXPECT_FALSE(Shown("Canvas/CommercialBreak"));
  Seconds(0.2);
  EXPECT_TRUE(Shown("Canvas/CommercialBreak"));
  EXPECT_EQ(ads::CallLog::Last(1), (Calls{"HideAllBanners"}));
  Seconds(2.8);
  EXPECT_FALSE(Shown("Canvas/FailPanel"));
  Seconds(0.2);
  EXPECT_TRUE(Shown("Canvas/FailPanel"));
  EXPECT_FALSE(Shown("Canvas/CommercialBreak"));
  EXPECT_EQ(ads::CallLog::Last(3),
            (Calls{"ShowInterstitial", "ShowBannerTopLeft", "ShowRectangleBannerBottomLeft"}));
  EXPECT_EQ(TextOf("Canvas/FailPanel/Level"), "2");
  EXPECT_EQ(TextOf("Canvas/FailPanel/Quote"), "Green means go.");
  EXPECT_EQ(engine::Prefs::GetInt("Cash"), 0) << "a failed run earns and costs nothing";
}

TEST_F(Spine, HitsWithoutVibrationCostHealthButDoNotVibrate) {
  Open(1);
  TrafficCarAt(car().transform().position());
  Frames(1);
  EXPECT_EQ(HealthBar::health, 4);
  // The health value drops on the step of the hit; the text is read a frame later.
  Frames(1);
  EXPECT_EQ(TextOf("Canvas/Controls/Health/HealthText"), "4");
  EXPECT_FALSE(engine::Log::Saw("Vibrate"));
}

TEST_F(Spine, AFailZoneEmptiesTheBarAtOnce) {
  Open(1);
  engine::GameObject& zone = scene().CreateObject("River");
  zone.SetTag("Fail");
  zone.transform().SetPosition(car().transform().position());
  engine::BoxCollider& box = zone.AddComponent<engine::BoxCollider>();
  box.SetSize({6, 4, 6});
  box.SetIsTrigger(true);
  Frames(2);
  // One contact takes all 5 points, where a traffic hit takes one.
  EXPECT_EQ(HealthBar::health, 0);
  EXPECT_FLOAT_EQ(HealthBar::instance->healthBar->value(), 0.0f);
}

struct FailReasonCase {
  const char* name;
  int hits;    // traffic hits before the river, if any
  bool river;  // then the car leaves the road into a fatal zone
  const char* reason;
};

TEST_F(Spine, TheFailPanelSaysWhatEmptiedTheHealthBar) {
  const FailReasonCase cases[] = {
      {"five hits", 5, false, "Five crashes with traffic"},
      {"the river", 0, true, "Drove into the river"},
      {"four hits, then the river", 4, true, "Drove into the river"},
  };
  for (const FailReasonCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Loads a fresh scene for each case, so the bar is full again.
    Open(1);
    const engine::Vec3 at = car().transform().position();
    for (int i = 0; i < c.hits; ++i) {
      TrafficCarAt(at + engine::Vec3{0, 0, 0.2f * static_cast<float>(i)});
    }
    // Lets the hits count before the river appears. Four hits leave 5 - 4 = 1 point, so the river
    // is what empties the bar and its reason is the one shown.
    Frames(2);
    if (c.river) {
      engine::GameObject& zone = scene().CreateObject("River");
      zone.SetTag("Fail");
      zone.transform().SetPosition(at);
      engine::BoxCollider& box = zone.AddComponent<engine::BoxCollider>();
      box.SetSize({6, 4, 6});
      box.SetIsTrigger(true);
      Frames(2);
    }
    Seconds(6.5);
    ASSERT_TRUE(Shown("Canvas/FailPanel"));
    EXPECT_EQ(TextOf("Canvas/FailPanel/Reason"), c.reason);
    EXPECT_EQ(TextOf("Canvas/FailPanel/Quote"), "Green means go.") << "the quote stays";
  }
}

TEST_F(Spine, ATutorialZoneWithoutATutorialIsLoggedAndTheRunGoesOn) {
  Open(1);
  // Level 1 keeps the tutorial object inactive, so there is no instance for the zone to call.
  engine::GameObject& zone = scene().CreateObject("TutorialZone");
  zone.SetTag("Tutorial");
  zone.transform().SetPosition(car().transform().position());
  engine::BoxCollider& box = zone.AddComponent<engine::BoxCollider>();
  box.SetSize({6, 4, 6});
  box.SetIsTrigger(true);
  Frames(3);
  EXPECT_TRUE(engine::Log::Saw("StartTutorial was never set", engine::LogLevel::Error));
  EXPECT_EQ(HealthBar::health, 5);
}

// Rewards and fines are coin amounts, fines negative. The total is the level reward plus both
// sums, and endCash is startCash plus the total, kept within int.
struct CashCase {
  int level;
  std::vector<int> rewards;
  std::vector<int> fines;
  int startCash;
  const char* earned;
  const char* fine;
  const char* total;
  int endCash;
};

class CompleteRun : public SchoolFixture, public ::testing::WithParamInterface<CashCase> {};

TEST_P(CompleteRun, ThePanelShowsTheBreakdownAndAddsTheTotalOnce) {
  const CashCase& c = GetParam();
  engine::Prefs::SetInt("Cash", c.startCash);
  Open(c.level);
  // Verdict objects booking as the rule checks show them.
  for (int coins : c.rewards) {
    engine::GameObject& verdict = scene().CreateObject("Verdict");
    // A verdict books when it becomes active, so it is created inactive and gets its coins before
    // it is shown.
    verdict.SetActive(false);
    verdict.AddComponent<reward>().coins = coins;
    verdict.SetActive(true);
  }
  for (int coins : c.fines) {
    engine::GameObject& verdict = scene().CreateObject("Verdict");
    verdict.SetActive(false);
    verdict.AddComponent<fine>().coins = coins;
    verdict.SetActive(true);
  }
  ads::CallLog::Clear();
  // Shows the panel directly, without driving to the finish; showing it is what pays.
  manager().CompletePanel->SetActive(true);
  Frames(1);
  EXPECT_EQ(TextOf("Canvas/CompletePanel/Level"), std::to_string(c.level + 1));
  // Mirrors the rewards Build sets: 1000, 2000 and 3000 for levels 0 to 2.
  EXPECT_EQ(TextOf("Canvas/CompletePanel/LevelReward"), std::to_string(1000 * (c.level + 1)));
  EXPECT_EQ(TextOf("Canvas/CompletePanel/Earned"), c.earned);
  EXPECT_EQ(TextOf("Canvas/CompletePanel/Fine"), c.fine);
  EXPECT_EQ(TextOf("Canvas/CompletePanel/Total"), c.total);
  EXPECT_EQ(engine::Prefs::GetInt("Cash"), c.endCash);
  EXPECT_EQ(engine::Prefs::GetInt("Levels" + std::to_string(c.level)), 1)
      << "the panel records the level together with its cash";
  EXPECT_EQ(ads::CallLog::Calls(), (Calls{"ShowBannerTopLeft", "ShowRectangleBannerBottomLeft"}));
  // Hiding and showing the panel again does not pay twice.
  manager().CompletePanel->SetActive(false);
  manager().CompletePanel->SetActive(true);
  Frames(1);
  EXPECT_EQ(engine::Prefs::GetInt("Cash"), c.endCash);
}

// Third row worked through: 1000 - 3 * 500 = -500, and 200 - 500 = -300. Fourth: 3000 + 1000 =
// 4000, which added to INT_MAX - 10 would overflow.
INSTANTIATE_TEST_SUITE_P(Runs, CompleteRun,
                         ::testing::Values(
                             // Level reward 2000, the belt rewarded, one red light run.
                             CashCase{1, {1000}, {-500}, 0, "1000", "-500", "2500", 2500},
                             // No verdicts: the total is the level reward.
                             CashCase{0, {}, {}, 300, "0", "0", "1000", 1300},
                             // Fines beyond the rewards lower the cash, below 0 if need be.
                             CashCase{0, {}, {-500, -500, -500}, 200, "0", "-1500", "-500", -300},
                             // The cash saturates instead of wrapping round.
                             CashCase{2, {1000}, {}, INT_MAX - 10, "1000", "0", "4000", INT_MAX}));

TEST_F(Spine, AVerdictShownTwiceBooksTwiceAndShownWhileShownBooksOnce) {
  Open(1);
  std::vector<std::pair<const engine::GameObject*, int>> told;
  // Records the bookings in order, with the object that made each.
  manager().onBooked.AddListener(
      [&](const engine::GameObject& by, int coins) { told.emplace_back(&by, coins); });
  engine::GameObject& verdict = *manager().SeatbeltReward;
  engine::GameObject& fined = *manager().SeatbeltFine;
  verdict.SetActive(true);
  // Already active, so this changes nothing and books nothing; only the switch off and on below
  // books the second 1000.
  verdict.SetActive(true);
  EXPECT_EQ(manager().reward, 1000);
  verdict.SetActive(false);
  verdict.SetActive(true);
  fined.SetActive(true);
  EXPECT_EQ(manager().reward, 2000);
  EXPECT_EQ(manager().fine, -500);
  // Whoever follows the run hears of each booking as it is made, with what booked it.
  using Told = std::vector<std::pair<const engine::GameObject*, int>>;
  EXPECT_EQ(told, (Told{{&verdict, 1000}, {&verdict, 1000}, {&fined, -500}}));
}

TEST_F(Spine, WithoutAnAdsComponentTheBreakStillShowsForThreeSeconds) {
  // Build reads this flag, so it has to be cleared before Open.
  withAds_ = false;
  Open(1);
  manager().Home();
  EXPECT_TRUE(Shown("Canvas/CommercialBreak"));
  Seconds(3.1);
  Frames(1);
  EXPECT_EQ(scene().name(), "MainMenu");
  EXPECT_TRUE(ads::CallLog::Calls().empty());
}

TEST_F(Spine, ABadSelectionIsLoggedWithTheListInsteadOfCrashing) {
  // Build fills three levels, so valid indices are 0 to 2.
  MainMenuSelections::LevelNo = 7;
  ASSERT_TRUE(engine_.Scenes().LoadNow("GamePlay"));
  Frames(1);
  EXPECT_TRUE(engine::Log::Saw("Levels[7] is outside the list of 3", engine::LogLevel::Error));
  Frames(5);  // and the game goes on
}

}  // namespace
}  // namespace game::testing
