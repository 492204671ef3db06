/*
 * Opens the main menu scene, presses its buttons and steps time frame by frame, then checks which
 * panels show, what is stored, which advert calls were logged and which scene is asked for. Timed
 * changes are checked twice: one frame before they are due, when nothing may have moved, and on
 * the frame itself. Opening the menu logs a banner call of its own, so tests that measure later
 * advert calls clear the log after opening. Stored progress has to be written before the menu
 * opens, since the unlock pass reads it then. The parameterised suites run the same steps over
 * several lists or stores.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Slider.h"
#include "game/core/Keys.h"
#include "tests/game/menu/MenuFixture.h"

namespace game::testing {
namespace {

using Calls = std::vector<std::string>;

// The panels by their place under the canvas.
const std::string kMenu = "Canvas/Menu";
const std::string kGarage = "Canvas/Garage";
const std::string kSettings = "Canvas/Settings";
const std::string kModePanel = "Canvas/ModePanel";
const std::string kLevels = "Canvas/LevelSelection";
const std::string kMissions = "Canvas/MissionSelection";
const std::string kOneTouch = "Canvas/OneTouchSelection";
const std::string kBreak = "Canvas/CommercialBreak";

// Frames of 1/60 s that make up the 0.6 s of a transition and the 3 s of a commercial break.
constexpr int kTransitionFrames = 36;
// Tests run one frame fewer than this and then a single one: 179 frames are about 2.98 s, still
// inside the break, and the 180th ends it.
constexpr int kBreakFrames = 180;

using MainMenuStartUp = MenuFixture;

// Time scale and volume are set to 0 before opening, as a paused and muted level would leave them,
// so the 1.0 found later must come from the menu.
TEST_F(MainMenuStartUp, AFreshStoreShowsNoCashAndPreparesTheMenu) {
  engine::Time::SetTimeScale(0.0f);
  engine::AudioListener::SetVolume(0.0f);
  OpenMenu();

  EXPECT_EQ(TextOf("Canvas/CashPanel/Amount"), "0");
  // The default of -1 tells a missing key from a stored 0.
  EXPECT_EQ(engine::Prefs::GetInt(keys::kCash, -1), 0)
      << "the cash key is written on the first visit";
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f) << "a level left paused comes back at speed";
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1.0f) << "sound muted in a level comes back";
  EXPECT_TRUE(device_->neverSleep());
  EXPECT_EQ(ads::CallLog::Calls(), Calls{"ShowBannerTop"});

  EXPECT_TRUE(Shown(kMenu));
  for (const std::string& hidden :
       {kGarage, kSettings, kModePanel, kLevels, kMissions, kOneTouch, kBreak}) {
    EXPECT_FALSE(Shown(hidden)) << hidden << " is hidden until the player goes there";
  }
}

// The menu is opened anew for each amount, because the stored cash is set before opening. 1234567
// shows that no thousands separators are added, and -250 that debt is not cut to 0.
TEST_F(MainMenuStartUp, ShowsTheStoredCashAsAPlainNumber) {
  const std::vector<std::pair<int, std::string>> cases = {
      {1234567, "1234567"}, {-250, "-250"}, {5, "5"}};
  for (const auto& [stored, shown] : cases) {
    SCOPED_TRACE(stored);
    engine::Prefs::SetInt(keys::kCash, stored);
    OpenMenu();
    EXPECT_EQ(TextOf("Canvas/CashPanel/Amount"), shown);
    EXPECT_EQ(engine::Prefs::GetInt(keys::kCash), stored) << "writing it back changes nothing";
  }
}

// Adverts are turned off before opening, so the banner call made at start-up is covered too.
TEST_F(MainMenuStartUp, WithoutAnAdsComponentTheMenuStillOpens) {
  ads::SetAdsDisabled(true);
  OpenMenu();
  EXPECT_TRUE(ads::CallLog::Calls().empty());
  EXPECT_EQ(TextOf("Canvas/CashPanel/Amount"), "0");
  EXPECT_TRUE(Shown(kMenu));
}

TEST_F(MainMenuStartUp, TheShowroomStandsBehindThePanels) {
  OpenMenu();
  ASSERT_NE(engine::Camera::main(), nullptr);
  for (const char* part :
       {"Showroom/Floor", "Showroom/Car0/Body", "Showroom/Car0/WheelFrontLeft"}) {
    SCOPED_TRACE(part);
    // A missing component comes back as null, so the ASSERT below stops the test before the mesh
    // is read.
    const auto* drawn = Object(part).GetComponent<engine::MeshRenderer>();
    ASSERT_NE(drawn, nullptr);
    EXPECT_TRUE(drawn->mesh().IsAlive());
    EXPECT_TRUE(drawn->sharedMaterial().IsAlive());
  }
}

using MainMenuNavigation = MenuFixture;

// Calls each operation by name through reflection, without its button, so the names themselves are
// checked as well. The waiting routine is named after the operation: "Play" waits as "PlayWait".
TEST_F(MainMenuNavigation, EachTransitionWaitsUnderItsOwnNameThenSwapsItsTwoPanels) {
  struct Case {
    const char* operation;
    std::string from;
    std::string to;
  };
  const std::vector<Case> cases = {
      {"Play", kMenu, kGarage},
      {"Setting", kMenu, kSettings},
      {"SettingBack", kSettings, kMenu},
      {"GarageBack", kGarage, kMenu},
      {"Select", kGarage, kModePanel},
      {"DrivingSchool", kModePanel, kLevels},
      {"Parking", kModePanel, kMissions},
      {"OneTouch", kModePanel, kOneTouch},
      {"ModeBack", kModePanel, kGarage},
      {"LevelBack", kLevels, kModePanel},
      {"LevelBackParking", kMissions, kModePanel},
      {"LevelBackOneTouch", kOneTouch, kModePanel},
  };
  OpenMenu();
  const engine::TypeInfo& type = engine::TypeOf<MainMenu>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operation);
    const std::string routine = std::string(c.operation) + "Wait";
    // ShowOnly takes the name under the canvas, so the prefix is cut off: "Canvas/Menu" becomes
    // "Menu". Starting each case from its own panel makes the order of the table irrelevant.
    ShowOnly(c.from.substr(std::string("Canvas/").size()));
    ads::CallLog::Clear();

    type.FindOperation(c.operation)->call(*menu_, {});
    // After 35 of the 36 frames the routine still runs and neither panel has changed; the next
    // single frame does the swap and ends it.
    engine_.RunFrames(kTransitionFrames - 1, kFrame);
    EXPECT_TRUE(menu_->IsRoutineRunning(routine));
    EXPECT_TRUE(Shown(c.from));
    EXPECT_FALSE(Shown(c.to));

    engine_.Frame(kFrame);
    EXPECT_FALSE(Shown(c.from));
    EXPECT_TRUE(Shown(c.to));
    EXPECT_FALSE(menu_->IsRoutineRunning(routine));
    EXPECT_TRUE(ads::CallLog::Calls().empty()) << "a transition makes no advert call";
  }
}

// The same wait as above, but started by the real button, which shows that Play is wired to its
// operation.
TEST_F(MainMenuNavigation, PlayShowsTheGarageOnlyAfterSixTenthsOfASecond) {
  OpenMenu();
  Press("Canvas/Menu/Play");
  engine_.RunFrames(kTransitionFrames - 1, kFrame);
  EXPECT_TRUE(Shown(kMenu)) << "the title panel stays up while the press is taken in";
  EXPECT_FALSE(Shown(kGarage));
  engine_.Frame(kFrame);
  EXPECT_FALSE(Shown(kMenu));
  EXPECT_TRUE(Shown(kGarage));
}

// A second press neither cancels nor replaces the first. Settings then Play leaves both target
// panels on screen, since each wait hides the menu and shows its own target. Play twice ends as
// one press would, because the second swap repeats the first.
TEST_F(MainMenuNavigation, TwoPressesWithinTheWaitBothSwap) {
  struct Case {
    const char* name;
    std::vector<std::string> presses;
    std::vector<std::string> shown;
  };
  const std::vector<Case> cases = {
      {"Setting then Play", {"Canvas/Menu/Settings", "Canvas/Menu/Play"}, {kSettings, kGarage}},
      {"Play twice", {"Canvas/Menu/Play", "Canvas/Menu/Play"}, {kGarage}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenMenu();
    for (const std::string& button : c.presses) Press(button);
    engine_.RunFrames(kTransitionFrames, kFrame);
    EXPECT_FALSE(Shown(kMenu));
    for (const std::string& panel : {kGarage, kSettings}) {
      const bool expected = std::find(c.shown.begin(), c.shown.end(), panel) != c.shown.end();
      EXPECT_EQ(Shown(panel), expected) << panel;
    }
  }
}

// Each step starts on the panel where the last one ended, so the steps depend on their order.
// After each, all eight panels are checked: the arrival must show and the other seven must be
// hidden.
TEST_F(MainMenuNavigation, APlayerWalksEveryPanelWithTheSceneButtons) {
  OpenMenu();
  // Each step: the button pressed, then the one panel on screen once its transition is done.
  const std::vector<std::pair<std::string, std::string>> walk = {
      {"Canvas/Menu/Settings", kSettings},
      {"Canvas/Settings/Back", kMenu},
      {"Canvas/Menu/Play", kGarage},
      {"Canvas/Garage/Back", kMenu},
      {"Canvas/Menu/Play", kGarage},
      {"Canvas/Garage/Select", kModePanel},
      {"Canvas/ModePanel/Back", kGarage},
      {"Canvas/Garage/Select", kModePanel},
      {"Canvas/ModePanel/DrivingSchool", kLevels},
      {"Canvas/LevelSelection/Back", kModePanel},
      {"Canvas/ModePanel/Parking", kMissions},
      {"Canvas/MissionSelection/Back", kModePanel},
      {"Canvas/ModePanel/OneTouch", kOneTouch},
      {"Canvas/OneTouchSelection/Back", kModePanel},
  };
  const std::vector<std::string> panels = {kMenu,   kGarage,   kSettings, kModePanel,
                                           kLevels, kMissions, kOneTouch, kBreak};
  for (const auto& [button, arrival] : walk) {
    SCOPED_TRACE(button);
    Press(button);
    engine_.RunFrames(kTransitionFrames, kFrame);
    for (const std::string& panel : panels) EXPECT_EQ(Shown(panel), panel == arrival) << panel;
  }
  // The log was not cleared here, so its last entry is still the banner from opening the menu; a
  // later advert call would have taken its place.
  EXPECT_TRUE(ads::CallLog::Last(1) == Calls{"ShowBannerTop"}) << "walking makes no advert call";
}

TEST_F(MainMenuNavigation, TheLinkButtonOpensItsAddressThroughTheSafeOpener) {
  OpenMenu();
  Press("Canvas/Menu/Link");
  ASSERT_EQ(device_->openedUrls().size(), 1u);
  // rfind with position 0 matches at the very start or not at all, so this is a test of the
  // prefix.
  EXPECT_EQ(device_->openedUrls()[0].rfind("https://", 0), 0u) << device_->openedUrls()[0];

  // Called directly, as no button carries such an address. The count of opened addresses stays at
  // 1 and the address lands in the refused list.
  menu_->OpenUrl("file:///etc/passwd");
  EXPECT_EQ(device_->openedUrls().size(), 1u) << "only web addresses are handed on";
  EXPECT_EQ(device_->refusedUrls(), std::vector<std::string>{"file:///etc/passwd"});
  EXPECT_TRUE(Shown(kMenu)) << "nothing else happens";
}

// The look of one list after the unlock pass.
struct ListLook {
  // Element i stands for the entry numbered i + 2, because the first entry has no lock and is not
  // in the array. With five elements, these are entries 2 to 6.
  std::vector<bool> open;  // interactable, per element of the button array
  // The highest open element counted from 1, not the number of open ones: element 2 alone gives 3.
  // The percentage is that number out of 5, here 60%.
  float slider;
  std::string percentage;
};

struct UnlockCase {
  const char* name;
  std::vector<std::pair<std::string, int>> stored;
  ListLook school;
  ListLook parking;
  ListLook oneTouch;
};

// GoogleTest prints a parameter through this operator, so a failure names the case.
std::ostream& operator<<(std::ostream& out, const UnlockCase& c) {
  return out << c.name;
}

// A list with no progress: elements 0 to 4 locked, slider and percentage at zero. The first entry
// is checked apart from this.
const ListLook kUntouched{{false, false, false, false, false}, 0.0f, "0%"};

class MainMenuUnlockPass : public MenuFixture, public ::testing::WithParamInterface<UnlockCase> {
 protected:
  // Checks one list against its expected look. The first entry must be open whatever the store
  // holds; each further one must be either pressable with its lock hidden or blocked with its lock
  // shown. lockChild is the lock's place among the entry's children, which differs between the
  // lists.
  void ExpectList(const std::string& panel, const char* entryPrefix, int lockChild,
                  const ListLook& look) {
    SCOPED_TRACE(panel);
    EXPECT_EQ(TextOf(panel + "/Percent"), look.percentage);
    EXPECT_FLOAT_EQ(Object(panel + "/Progress").GetComponent<engine::Slider>()->value(),
                    look.slider);
    const std::string first = panel + "/" + entryPrefix + "1";
    EXPECT_TRUE(Object(first).GetComponent<engine::Button>()->interactable())
        << "the first entry is always open";
    for (size_t i = 0; i < look.open.size(); ++i) {
      // i + 2 turns the array index into the entry's number: element 0 is "Level2" in the driving
      // school list.
      engine::GameObject& entry = Object(panel + "/" + entryPrefix + std::to_string(i + 2));
      EXPECT_EQ(entry.GetComponent<engine::Button>()->interactable(), look.open[i]) << i;
      engine::GameObject& lock = entry.GetChild(static_cast<size_t>(lockChild));
      // Guards the child index: if the entry's children were reordered, the next check would look
      // at the wrong object.
      EXPECT_EQ(lock.Name(), "Lock");
      EXPECT_EQ(lock.activeSelf(), !look.open[i]) << i;
    }
  }
};

TEST_P(MainMenuUnlockPass, OpensCompletedEntriesAndShowsTheHighest) {
  // Stored before OpenMenu, because the unlock pass runs as the menu opens.
  for (const auto& [key, value] : GetParam().stored) engine::Prefs::SetInt(key, value);
  OpenMenu();
  // In a level entry the lock is child 3; in the two mission lists it is child 1.
  ExpectList(kLevels, "Level", 3, GetParam().school);
  ExpectList(kMissions, "Mission", 1, GetParam().parking);
  ExpectList(kOneTouch, "Mission", 1, GetParam().oneTouch);
}

// A key's number is the element it opens: "Levels2" opens element 2, the fourth entry, and leaves
// the gaps before it locked. A stored 2 opens nothing, as "ParkingKeyHolding2" shows. In the last
// case "Levels5" lies past the five elements and is ignored, so element 3 is the highest and the
// list shows 4 and 80%.
INSTANTIATE_TEST_SUITE_P(
    Stores, MainMenuUnlockPass,
    ::testing::Values(
        UnlockCase{"FreshStore", {}, kUntouched, kUntouched, kUntouched},
        UnlockCase{"OnlyLevel0",
                   {{"Levels0", 1}},
                   {{true, false, false, false, false}, 1.0f, "20%"},
                   kUntouched,
                   kUntouched},
        UnlockCase{"OnlyLevel2",
                   {{"Levels2", 1}},
                   {{false, false, true, false, false}, 3.0f, "60%"},
                   kUntouched,
                   kUntouched},
        UnlockCase{"ParkingKeyHolding2", {{"Missions1", 2}}, kUntouched, kUntouched, kUntouched},
        UnlockCase{"GapsAndEveryMode",
                   {{"Levels0", 1},
                    {"Levels3", 1},
                    {"Missions4", 1},
                    {"OneTouch0", 1},
                    {"OneTouch1", 1},
                    {"Levels5", 1}},
                   {{true, false, false, true, false}, 4.0f, "80%"},
                   {{false, false, false, false, true}, 5.0f, "100%"},
                   {{true, true, false, false, false}, 2.0f, "40%"}}),
    [](const ::testing::TestParamInfo<UnlockCase>& info) { return std::string(info.param.name); });

// Choosing an entry: the list, the panel shown during the break, the scene it leads to.
struct SelectCase {
  // Also becomes the end of the test's name, so it may hold only letters, digits and underscores.
  const char* name;
  std::string list;
  std::string entry;
  std::string scene;
  // Counted from 0, one less than the number in the entry's name: "Level4" gives 3. The mission
  // number works alike, "Mission6" giving 5, and the number that a list does not use stays 0.
  int levelNo;
  int missionNo;
};

std::ostream& operator<<(std::ostream& out, const SelectCase& c) {
  return out << c.name;
}

class MainMenuSelect : public MenuFixture, public ::testing::WithParamInterface<SelectCase> {
 protected:
  // Opens the menu on the chosen list with every entry unlocked, and presses the entry.
  void Choose() {
    // Five keys in each of the three lists open entries 2 to 6; entry 1 needs none. Without them
    // the chosen entry would be locked and the press would do nothing.
    for (int i = 0; i < 5; ++i) {
      for (const char* prefix : {keys::kLevels, keys::kMissions, keys::kOneTouch}) {
        engine::Prefs::SetInt(keys::Family(prefix, i), 1);
      }
    }
    WithMissionScenes();
    OpenMenu();
    ShowOnly(GetParam().list.substr(std::string("Canvas/").size()));
    // Drops the banner call made on opening, so the log starts with what the press causes.
    ads::CallLog::Clear();
    Press(GetParam().list + "/" + GetParam().entry);
  }
};

// Follows one choice from press to scene. The press stores the number, swaps the list for the
// break and hides the banners at once; the adverts and the loading wait for the last frame of the
// break.
TEST_P(MainMenuSelect, BreakAtOnceThenAdvertsAndTheSceneThreeSecondsLater) {
  const SelectCase& c = GetParam();
  Choose();
  EXPECT_EQ(MainMenu::LevelNo, c.levelNo);
  EXPECT_EQ(MainMenu::MissionNo, c.missionNo);
  EXPECT_FALSE(Shown(c.list)) << "the list goes in the frame of the press";
  EXPECT_TRUE(Shown(kBreak));
  EXPECT_EQ(ads::CallLog::Calls(), Calls{"HideAllBanners"});

  // One frame short of the break: no further advert call and no loading yet.
  engine_.RunFrames(kBreakFrames - 1, kFrame);
  EXPECT_EQ(ads::CallLog::Calls(), Calls{"HideAllBanners"});
  EXPECT_FALSE(Loader().isLoading());

  engine_.Frame(kFrame);
  // The whole log is compared, so the order of the calls counts and an extra one would fail.
  EXPECT_EQ(ads::CallLog::Calls(), (Calls{"HideAllBanners", "ShowInterstitial", "ShowBannerTopLeft",
                                          "ShowRectangleBannerTopRight"}));
  EXPECT_TRUE(Loader().isLoading());
  EXPECT_EQ(Loader().sceneName(), c.scene);
  EXPECT_TRUE(Shown(kBreak)) << "the break stays up until the new scene replaces the menu";
}

// The break lasts just as long without adverts, and the scene must not depend on them.
TEST_P(MainMenuSelect, WithoutAnAdsComponentTheSceneIsStillAskedFor) {
  ads::SetAdsDisabled(true);
  Choose();
  EXPECT_TRUE(Shown(kBreak));
  engine_.RunFrames(kBreakFrames - 1, kFrame);
  EXPECT_FALSE(Loader().isLoading());
  engine_.Frame(kFrame);
  EXPECT_TRUE(Loader().isLoading());
  EXPECT_EQ(Loader().sceneName(), GetParam().scene);
  EXPECT_TRUE(ads::CallLog::Calls().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Lists, MainMenuSelect,
    ::testing::Values(SelectCase{"DrivingSchool", kLevels, "Level4", "GamePlay", 3, 0},
                      SelectCase{"Parking", kMissions, "Mission6", "Parking", 0, 5},
                      SelectCase{"OneTouch", kOneTouch, "Mission2", "OneTouch", 0, 1}),
    [](const ::testing::TestParamInfo<SelectCase>& info) { return std::string(info.param.name); });

using MainMenuChoice = MenuFixture;

// Both lists write one static number, which outlives the reopened menu: the 3 from the second
// choice replaces the 5. Neither choice touches the level number.
TEST_F(MainMenuChoice, ParkingAndOneTouchShareTheMissionNumber) {
  WithMissionScenes();
  OpenMenu();
  menu_->MissionSelect(5);
  EXPECT_EQ(MainMenu::MissionNo, 5);
  OpenMenu();
  menu_->OneTouchSelect(3);
  EXPECT_EQ(MainMenu::MissionNo, 3);
  EXPECT_EQ(MainMenu::LevelNo, 0);
}

TEST_F(MainMenuChoice, ALevelEntryLeadsIntoTheDrivingSchoolScene) {
  OpenMenu();
  ShowOnly("LevelSelection");
  Press("Canvas/LevelSelection/Level1");
  EXPECT_EQ(MainMenu::LevelNo, 0);
  // Four seconds cover the 3 s break and leave time for the scene to load and take over.
  engine_.RunFor(4.0, kFrame);
  EXPECT_EQ(SceneName(), "GamePlay");
}

TEST_F(MainMenuChoice, MissionEntriesKeepTheirNames) {
  OpenMenu();
  EXPECT_EQ(TextOf(kMissions + "/Mission1/Label"), "Mission 1");
  EXPECT_EQ(TextOf(kOneTouch + "/Mission1/Label"), "Mission 1");
}

// A scene that will not build: after the break the player is back on the list, not stranded
// on the break.
class RefusedScene : public MenuFixture, public ::testing::WithParamInterface<SelectCase> {};

// The loading fails inside the builder after the break has begun. The menu must survive that:
// still the current scene, with the list back, the break gone and the loader idle, so the player
// can choose again.
TEST_P(RefusedScene, BringsTheListBackAndHidesTheBreak) {
  const SelectCase& c = GetParam();
  // The builder is put in place before the menu opens and throws when the scene is built, which
  // stands for a damaged scene file.
  engine_.Scenes().RegisterBuilder(
      c.scene, [](engine::Scene&) { throw std::runtime_error("the scene's file is damaged"); });
  OpenMenu();
  ShowOnly(c.list.substr(std::string("Canvas/").size()));
  // Earlier log lines are dropped, so the error found at the end belongs to this load.
  engine::Log::ClearCapture();
  Press(c.list + "/" + c.entry);
  ASSERT_TRUE(Shown(kBreak));
  engine_.RunFor(4.0, kFrame);
  EXPECT_EQ(SceneName(), "MainMenu");
  EXPECT_FALSE(Shown(kBreak));
  EXPECT_TRUE(Shown(c.list));
  EXPECT_FALSE(Loader().isLoading());
  // The scene's name is looked for in quotes, so the message must name the scene that failed.
  EXPECT_TRUE(engine::Log::Saw("\"" + c.scene + "\"", engine::LogLevel::Error));
}

// The two numbers at the end of each case are not read by this suite; they are there because it
// shares SelectCase with the one above.
INSTANTIATE_TEST_SUITE_P(
    Lists, RefusedScene,
    ::testing::Values(SelectCase{"DrivingSchool", kLevels, "Level1", "GamePlay", 0, 0},
                      SelectCase{"Parking", kMissions, "Mission1", "Parking", 0, 0}),
    [](const ::testing::TestParamInfo<SelectCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game::testing
