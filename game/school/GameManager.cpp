#include "game/school/GameManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Prefs.h"
#include "engine/core/Registered.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Fields.h"
#include "game/core/Ads.h"
#include "game/core/Keys.h"
#include "game/core/Selections.h"
#include "game/school/Player.h"

namespace game {

engine::Ref<GameManager> GameManager::Instance;

void GameManager::Reflect(engine::TypeBuilder<GameManager>& b) {
  engine::Field(b, "Testing", &GameManager::Testing);
  engine::Field(b, "TestLevel", &GameManager::TestLevel);
  engine::Field(b, "Levels", &GameManager::Levels);
  engine::Field(b, "StartPositions", &GameManager::StartPositions);
  engine::Field(b, "Points", &GameManager::Points);
  engine::Field(b, "Players", &GameManager::Players);
  engine::Field(b, "CompletePanel", &GameManager::CompletePanel);
  engine::Field(b, "PausePanel", &GameManager::PausePanel);
  engine::Field(b, "FailPanel", &GameManager::FailPanel);
  engine::Field(b, "Controls", &GameManager::Controls);
  engine::Field(b, "EngineStart", &GameManager::EngineStart);
  engine::Field(b, "DriveCamera", &GameManager::DriveCamera);
  engine::Field(b, "CommercialBreak", &GameManager::CommercialBreak);
  engine::Field(b, "Dashboard", &GameManager::Dashboard);
  engine::Field(b, "SeatbeltReward", &GameManager::SeatbeltReward);
  engine::Field(b, "SeatbeltFine", &GameManager::SeatbeltFine);
  engine::Field(b, "LeftButton", &GameManager::LeftButton);
  engine::Field(b, "RightButton", &GameManager::RightButton);
  engine::Field(b, "Traffic", &GameManager::Traffic);
  engine::Field(b, "Tutorial", &GameManager::Tutorial);
  engine::Field(b, "Music", &GameManager::Music);
  engine::Field(b, "Drums", &GameManager::Drums);
  engine::Field(b, "LevelReward", &GameManager::LevelReward);
  engine::Field(b, "fine", &GameManager::fine);
  engine::Field(b, "reward", &GameManager::reward);
  b.Op("Pause", &GameManager::Pause)
      .Op("Resume", &GameManager::Resume)
      .Op("Restart", &GameManager::Restart)
      .Op("Next", &GameManager::Next)
      .Op("Home", &GameManager::Home)
      .Op("Seatbelt", &GameManager::Seatbelt)
      .Op("ControlsON", &GameManager::ControlsON)
      .Op("Up", &GameManager::Up)
      .Op("Down", &GameManager::Down)
      .Op("Left", &GameManager::Left)
      .Op("Right", &GameManager::Right)
      .Op("Fail", &GameManager::Fail)
      .Op("HomeWait", &GameManager::HomeWait)
      .Op("SeatBeltWait", &GameManager::SeatBeltWait)
      .Op("FailAd", &GameManager::FailAd)
      .Op("Failed", &GameManager::Failed);
}

void GameManager::Awake() {
  engine::RegisterInstance(Instance, *this);
}

void GameManager::Start() {
  if (Testing) MainMenuSelections::LevelNo = TestLevel;
  const int level = MainMenuSelections::LevelNo;
  engine::Time::SetTimeScale(1.0f);
  Levels[level]->SetActive(true);

  // The car registers itself as Player::Instance while it is created.
  engine::Instantiate(*Players[GarageSelections::PlayerNo]);
  Music->SetVolume(engine::Prefs::GetFloat(keys::kMusic));
  engine::Transform& car = Player::Instance->transform();
  const engine::Transform& start = StartPositions[level]->transform();
  car.SetPosition(start.position());
  car.SetRotation(start.rotation());

  if (level != 0) {
    EngineStart->SetActive(true);
    Traffic->gameObject().SetActive(true);
  } else {
    Tutorial->SetActive(true);
  }
  WithAds([](ads::AdsManager& ads) { ads.HideAllBanners(); });
}

void GameManager::Pause() {
  WithAds([](ads::AdsManager& ads) {
    ads.ShowBannerTopLeft();
    ads.ShowRectangleBannerBottomLeft();
  });
  PausePanel->SetActive(true);
  engine::Time::SetTimeScale(0.0f);
}

void GameManager::Resume() {
  PausePanel->SetActive(false);
  engine::Time::SetTimeScale(1.0f);
  WithAds([](ads::AdsManager& ads) {
    ads.HideBannerTopLeft();
    ads.HideBannerBottomLeft();
  });
}

void GameManager::Restart() {
  engine::Engine::Current().Scenes().LoadScene(scene().buildIndex());
}

void GameManager::Next() {
  WithAds([](ads::AdsManager& ads) { ads.HideAllBanners(); });
  if (MainMenuSelections::LevelNo >= Levels.Count() - 1) {
    engine::Engine::Current().Scenes().LoadScene("MainMenu");
    return;
  }
  ++MainMenuSelections::LevelNo;
  engine::Engine::Current().Scenes().LoadScene(scene().buildIndex());
}

void GameManager::Home() {
  engine::Time::SetTimeScale(1.0f);
  WithAds([](ads::AdsManager& ads) { ads.HideAllBanners(); });
  CommercialBreak->SetActive(true);
  Invoke(&GameManager::HomeWait, 3.0);
}

void GameManager::HomeWait() {
  WithAds([](ads::AdsManager& ads) { ads.ShowInterstitial(); });
  engine::Engine::Current().Scenes().LoadScene("MainMenu");
}

void GameManager::Seatbelt() {
  Player& car = *Player::Instance;
  if (car.seatbelt) return;
  SeatbeltReward->SetActive(true);
  Invoke(&GameManager::SeatBeltWait, 2.0);
  car.seatbelt = true;
}

void GameManager::SeatBeltWait() {
  SeatbeltReward->SetActive(false);
}

void GameManager::ControlsON() {
  StartRoutine("ControlWait", ControlWait());
}

engine::Routine GameManager::ControlWait() {
  co_await engine::Seconds(2.0);
  // An engine started just before the run ended gives no controls back to a car that has
  // failed or finished.
  if (runEnded_) co_return;
  Controls->SetActive(true);
}

void GameManager::Up() {
  Player::Instance->rb->SetDrag(0.5f);
}

void GameManager::Down() {
  Player::Instance->rb->SetDrag(0.0f);
}

void GameManager::ToggleIndicator(engine::GameObject& pressed, engine::GameObject& other) {
  engine::GameObject& marker = pressed.GetChild(1);
  if (marker.activeSelf()) {
    marker.SetActive(false);
    return;
  }
  marker.SetActive(true);
  other.GetChild(1).SetActive(false);
}

void GameManager::Left() {
  ToggleIndicator(*LeftButton, *RightButton);
}

void GameManager::Right() {
  ToggleIndicator(*RightButton, *LeftButton);
}

void GameManager::Fail() {
  // The health bar asks every step while it is empty: the run fails once.
  if (!EndRun()) return;
  TakeControls(5.0f);
  Invoke(&GameManager::FailAd, 3.0);
}

bool GameManager::EndRun() {
  if (runEnded_) return false;
  runEnded_ = true;
  return true;
}

void GameManager::TakeControls(float drag) {
  Controls->SetActive(false);
  Player::Instance->rb->SetDrag(drag);
}

void GameManager::FailAd() {
  WithAds([](ads::AdsManager& ads) { ads.HideAllBanners(); });
  CommercialBreak->SetActive(true);
  Invoke(&GameManager::Failed, 3.0);
}

void GameManager::Failed() {
  WithAds([](ads::AdsManager& ads) {
    ads.ShowInterstitial();
    ads.ShowBannerTopLeft();
    ads.ShowRectangleBannerBottomLeft();
  });
  CommercialBreak->SetActive(false);
  FailPanel->SetActive(true);
}

}  // namespace game
