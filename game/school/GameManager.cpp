/*
 * Sets up one Driving School level from the menu's selections and then answers the buttons of the
 * run. Start needs its order: the level number is settled first, then the car is created, and only
 * after that can it be placed through Player::Instance. Ending the run is left to RunController,
 * which reaches this level's car, coins, failure cause and completion key through the overrides at
 * the end.
 */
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
#include "game/school/SlowMotion.h"
#include "game/settings/SettingsManager.h"
#include "game/settings/VisualSettingsManager.h"

namespace game {

engine::Ref<GameManager> GameManager::Instance;

void GameManager::Reflect(engine::TypeBuilder<GameManager>& b) {
  // RunController::Reflect declares the base's fields and operations, so only what the school adds
  // is listed below.
  b.Inherit<RunController>();
  engine::Field(b, "Levels", &GameManager::Levels);
  engine::Field(b, "StartPositions", &GameManager::StartPositions);
  engine::Field(b, "Points", &GameManager::Points);
  engine::Field(b, "Players", &GameManager::Players);
  engine::Field(b, "SeatbeltReward", &GameManager::SeatbeltReward);
  engine::Field(b, "SeatbeltFine", &GameManager::SeatbeltFine);
  engine::Field(b, "LeftButton", &GameManager::LeftButton);
  engine::Field(b, "RightButton", &GameManager::RightButton);
  engine::Field(b, "Traffic", &GameManager::Traffic);
  engine::Field(b, "Tutorial", &GameManager::Tutorial);
  engine::Field(b, "reward", &GameManager::reward);
  b.Op("Pause", &GameManager::Pause)
      .Op("Resume", &GameManager::Resume)
      .Op("Next", &GameManager::Next)
      .Op("Seatbelt", &GameManager::Seatbelt)
      .Op("ControlsON", &GameManager::ControlsON)
      .Op("Up", &GameManager::Up)
      .Op("Left", &GameManager::Left)
      .Op("Right", &GameManager::Right)
      .Op("SeatBeltWait", &GameManager::SeatBeltWait);
}

void GameManager::Awake() {
  engine::RegisterInstance(Instance, *this);
}

void GameManager::Start() {
  // The test level overwrites the shared selection itself, so Next, the result panels and the
  // completion key follow it too.
  if (Testing) MainMenuSelections::LevelNo = TestLevel;
  const int level = MainMenuSelections::LevelNo;
  engine::Time::SetTimeScale(1.0f);
  // The driving controls steer as the settings say, even when the settings were chosen in an
  // earlier run of the game.
  SettingsManager::ApplyStoredControls();
  Levels[level]->SetActive(true);

  // The car registers itself as Player::Instance while it is created.
  engine::Instantiate(*Players[GarageSelections::PlayerNo]);
  Music->SetVolume(engine::Prefs::GetFloat(keys::kMusic));
  engine::Transform& car = Player::Instance->transform();
  const engine::Transform& start = StartPositions[level]->transform();
  car.SetPosition(start.position());
  car.SetRotation(start.rotation());

  // Level 0 shows the tutorial instead of the engine start object and the traffic.
  if (level != 0) {
    EngineStart->SetActive(true);
    // A slow machine can lighten the town: the settings say how many of the scene's cars drive.
    Traffic->SetAmount(VisualSettingsManager::TrafficAmount(Traffic->amount));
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
  // Zero stops game time, so a wait such as the one in ControlWait holds until Resume.
  engine::Time::SetTimeScale(0.0f);
}

void GameManager::Resume() {
  PausePanel->SetActive(false);
  // Back to the speed the level had: a teaching prompt still up keeps its slow motion.
  engine::Time::SetTimeScale(SlowMotion::SpeedAfter(scene(), nullptr));
  WithAds([](ads::AdsManager& ads) {
    ads.HideBannerTopLeft();
    ads.HideBannerBottomLeft();
  });
}

void GameManager::Next() {
  // Passed by reference: with 10 levels, number 8 becomes 9 and the scene reloads, while 9 stays
  // as it is and the menu loads.
  NextOf(MainMenuSelections::LevelNo, Levels.Count());
}

void GameManager::Seatbelt() {
  Player& car = *Player::Instance;
  // Player also sets this flag when the belt fine shows, so a run shows either the reward or the
  // fine, and a second press does nothing.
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
  if (runEnded()) co_return;
  Controls->SetActive(true);
}

void GameManager::Up() {
  // Down in RunController is the counterpart and sets the drag to 0.
  CarBody().SetDrag(0.5f);
}

// Child 1 of each button is its highlight. With Left lit, pressing Right lights Right and clears
// Left; pressing Right again leaves both dark.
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

void GameManager::IndicatorCancelled(vehicle::Side side) {
  engine::GameObject* button = (side == vehicle::Side::Left ? LeftButton : RightButton).TryGet();
  if (button != nullptr) button->GetChild(1).SetActive(false);
}

engine::Rigidbody& GameManager::CarBody() {
  // Player::Start fills `rb`, so this must not be called before the car has started.
  return *Player::Instance->rb;
}

RunController::FailCause GameManager::failCause() const {
  // Without a car there is no cause to report, and the caller gets None.
  const Player* car = Player::Instance.TryGet();
  return car != nullptr ? car->failCause() : FailCause::None;
}

std::string GameManager::CompletionKey() const {
  // Built from the current LevelNo, so it must be read before NextOf raises that number.
  return keys::Family(keys::kLevels, MainMenuSelections::LevelNo);
}

}  // namespace game
