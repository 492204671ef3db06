#include "game/menu/MainMenu.h"

#include <array>
#include <filesystem>
#include <optional>
#include <utility>

#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefs.h"
#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "game/core/Ads.h"
#include "game/core/Keys.h"
#include "packages/crash/App.h"

namespace game {

namespace {

using Panel = engine::Ref<engine::GameObject>;

// The menu's fixed way through its panels.
constexpr MainMenu::Transition kPlay{"PlayWait", &MainMenu::Menu, &MainMenu::Garage};
constexpr MainMenu::Transition kSetting{"SettingWait", &MainMenu::Menu, &MainMenu::Settings};
constexpr MainMenu::Transition kSettingBack{"SettingBackWait", &MainMenu::Settings,
                                            &MainMenu::Menu};
constexpr MainMenu::Transition kGarageBack{"GarageBackWait", &MainMenu::Garage, &MainMenu::Menu};
constexpr MainMenu::Transition kSelect{"SelectWait", &MainMenu::Garage, &MainMenu::ModePanel};
constexpr MainMenu::Transition kDrivingSchool{"DrivingSchoolWait", &MainMenu::ModePanel,
                                              &MainMenu::LevelSelection};
constexpr MainMenu::Transition kParking{"ParkingWait", &MainMenu::ModePanel,
                                        &MainMenu::MissionSelection};
constexpr MainMenu::Transition kOneTouch{"OneTouchWait", &MainMenu::ModePanel,
                                         &MainMenu::OneTouchSelection};
constexpr MainMenu::Transition kModeBack{"ModeBackWait", &MainMenu::ModePanel, &MainMenu::Garage};
constexpr MainMenu::Transition kLevelBack{"LevelBackWait", &MainMenu::LevelSelection,
                                          &MainMenu::ModePanel};
constexpr MainMenu::Transition kLevelBackParking{"LevelBackParkingWait",
                                                 &MainMenu::MissionSelection, &MainMenu::ModePanel};
constexpr MainMenu::Transition kLevelBackOneTouch{
    "LevelBackOneTouchWait", &MainMenu::OneTouchSelection, &MainMenu::ModePanel};

// The scenes the lists lead to.
constexpr const char* kDrivingSchoolScene = "GamePlay";
constexpr const char* kParkingScene = "Parking";
constexpr const char* kOneTouchScene = "OneTouch";

}  // namespace

void MainMenu::Start() {
  // Writing the cash back makes the key exist from the first visit on.
  engine::Prefs::SetInt(keys::kCash, engine::Prefs::GetInt(keys::kCash));
  engine::Device::Current().SetNeverSleep(true);
  // A level left while paused comes back here at normal speed.
  engine::Time::SetTimeScale(1.0f);

  static const std::array<ListPanel, 3> kLists = {{
      {&MainMenu::LevelButtons, keys::kLevels, 3, &MainMenu::SchoolSlider, &MainMenu::_School},
      {&MainMenu::MissionButtons, keys::kMissions, 1, &MainMenu::ParkingSlider,
       &MainMenu::_Parking},
      {&MainMenu::OneTouchButtons, keys::kOneTouch, 1, &MainMenu::OneTouchSlider,
       &MainMenu::_OneTouch},
  }};
  for (const ListPanel& list : kLists) UnlockPass(list);

  // Sound muted in a level's pause panel always comes back in the menu.
  engine::AudioListener::SetVolume(1.0f);
  Cash->SetText(std::to_string(engine::Prefs::GetInt(keys::kCash)));
  WithAds([](ads::AdsManager& ads) { ads.ShowBannerTop(); });
  ShowCrashNotice();
}

void MainMenu::ShowCrashNotice() {
  engine::Text* notice = CrashNotice.TryGet();
  const std::optional<std::filesystem::path> report = crash::App::UnreadReport();
  if (notice == nullptr || !report) return;
  notice->SetText("Drivetown crashed last time. The report is in " + report->string());
  notice->gameObject().SetActive(true);
}

std::string MainMenu::ProgressText(int completed, int entries) {
  // A share of the lockable entries, to the nearest percent: the last one reads "100%", five
  // entries step by 20, and no length of list can read above 100.
  return std::to_string((completed * 100 + entries / 2) / entries) + "%";
}

void MainMenu::UnlockPass(const ListPanel& list) {
  const engine::List<Panel>& buttons = this->*list.buttons;
  // The slider's range follows the list, however many levels the content holds.
  if (buttons.Count() > 0) (this->*list.slider)->SetMaxValue(static_cast<float>(buttons.Count()));
  for (int i = 0; i < buttons.Count(); ++i) {
    // Only a 1 counts as completed; anything else leaves the entry as the scene authored it.
    if (engine::Prefs::GetInt(keys::Family(list.keyPrefix, i)) != 1) continue;
    engine::GameObject& entry = *buttons[i];
    entry.GetComponent<engine::Button>()->SetInteractable(true);
    entry.GetChild(list.lockMarkerChild).SetActive(false);
    (this->*list.percentage)->SetText(ProgressText(i + 1, buttons.Count()));
    (this->*list.slider)->SetValue(static_cast<float>(i + 1));
  }
}

void MainMenu::StartTransition(const Transition& transition) {
  StartRoutine(transition.routine, SwapPanels(this->*transition.hides, this->*transition.shows));
}

engine::Routine MainMenu::SwapPanels(Panel hides, Panel shows) {
  co_await engine::Seconds(kTransitionSeconds);
  hides->SetActive(false);
  shows->SetActive(true);
}

void MainMenu::Play() {
  StartTransition(kPlay);
}
void MainMenu::Setting() {
  StartTransition(kSetting);
}
void MainMenu::SettingBack() {
  StartTransition(kSettingBack);
}
void MainMenu::GarageBack() {
  StartTransition(kGarageBack);
}
void MainMenu::Select() {
  StartTransition(kSelect);
}
void MainMenu::DrivingSchool() {
  StartTransition(kDrivingSchool);
}
void MainMenu::Parking() {
  StartTransition(kParking);
}
void MainMenu::OneTouch() {
  StartTransition(kOneTouch);
}
void MainMenu::ModeBack() {
  StartTransition(kModeBack);
}
void MainMenu::LevelBack() {
  StartTransition(kLevelBack);
}
void MainMenu::LevelBackParking() {
  StartTransition(kLevelBackParking);
}
void MainMenu::LevelBackOneTouch() {
  StartTransition(kLevelBackOneTouch);
}

void MainMenu::LevelSelect(int level) {
  LevelNo = level;
  StartRoutine("LevelSelectWait", CommercialBreakThen(LevelSelection, kDrivingSchoolScene));
}

void MainMenu::MissionSelect(int mission) {
  MissionNo = mission;
  StartRoutine("MissionSelectWait", CommercialBreakThen(MissionSelection, kParkingScene));
}

void MainMenu::OneTouchSelect(int mission) {
  MissionNo = mission;
  StartRoutine("OneTouchSelectWait", CommercialBreakThen(OneTouchSelection, kOneTouchScene));
}

engine::Routine MainMenu::CommercialBreakThen(Panel list, std::string sceneName) {
  // In the frame of the press: the list goes, so no second entry can be pressed.
  list->SetActive(false);
  CommercialBreak->SetActive(true);
  WithAds([](ads::AdsManager& ads) { ads.HideAllBanners(); });
  co_await engine::Seconds(kCommercialBreakSeconds);
  WithAds([](ads::AdsManager& ads) {
    ads.ShowInterstitial();
    ads.ShowBannerTopLeft();
    ads.ShowRectangleBannerTopRight();
  });
  // The scene is asked for at once; the interstitial is not waited for. The break panel stays
  // up until the new scene replaces the menu.
  loadingScreen_->LoadScene(sceneName);
  // Still here once the loader has given up: the scene was refused, and the player gets the
  // list back instead of a break that never ends.
  while (loadingScreen_->isLoading()) co_await engine::NextFrame();
  CommercialBreak->SetActive(false);
  list->SetActive(true);
}

void MainMenu::OpenUrl(const std::string& url) {
  engine::Device::Current().OpenUrl(url);
}

void MainMenu::Reflect(engine::TypeBuilder<MainMenu>& b) {
  engine::Field(b, "loadingScreen", &MainMenu::loadingScreen_);
  engine::Field(b, "Menu", &MainMenu::Menu);
  engine::Field(b, "ModePanel", &MainMenu::ModePanel);
  engine::Field(b, "LevelSelection", &MainMenu::LevelSelection);
  engine::Field(b, "MissionSelection", &MainMenu::MissionSelection);
  engine::Field(b, "OneTouchSelection", &MainMenu::OneTouchSelection);
  engine::Field(b, "Garage", &MainMenu::Garage);
  engine::Field(b, "Settings", &MainMenu::Settings);
  engine::Field(b, "CommercialBreak", &MainMenu::CommercialBreak);
  engine::Field(b, "CrashNotice", &MainMenu::CrashNotice);
  engine::Field(b, "LevelButtons", &MainMenu::LevelButtons);
  engine::Field(b, "MissionButtons", &MainMenu::MissionButtons);
  engine::Field(b, "OneTouchButtons", &MainMenu::OneTouchButtons);
  engine::Field(b, "Cash", &MainMenu::Cash);
  engine::Field(b, "SchoolSlider", &MainMenu::SchoolSlider);
  engine::Field(b, "ParkingSlider", &MainMenu::ParkingSlider);
  engine::Field(b, "OneTouchSlider", &MainMenu::OneTouchSlider);
  engine::Field(b, "_School", &MainMenu::_School);
  engine::Field(b, "_Parking", &MainMenu::_Parking);
  engine::Field(b, "_OneTouch", &MainMenu::_OneTouch);
  b.Op("Play", &MainMenu::Play)
      .Op("Setting", &MainMenu::Setting)
      .Op("SettingBack", &MainMenu::SettingBack)
      .Op("GarageBack", &MainMenu::GarageBack)
      .Op("Select", &MainMenu::Select)
      .Op("DrivingSchool", &MainMenu::DrivingSchool)
      .Op("Parking", &MainMenu::Parking)
      .Op("OneTouch", &MainMenu::OneTouch)
      .Op("ModeBack", &MainMenu::ModeBack)
      .Op("LevelBack", &MainMenu::LevelBack)
      .Op("LevelBackParking", &MainMenu::LevelBackParking)
      .Op("LevelBackOneTouch", &MainMenu::LevelBackOneTouch)
      .Op("LevelSelect", &MainMenu::LevelSelect)
      .Op("MissionSelect", &MainMenu::MissionSelect)
      .Op("OneTouchSelect", &MainMenu::OneTouchSelect)
      .Op("OpenUrl", &MainMenu::OpenUrl);
}

}  // namespace game
