/*
 * Runs one mission from the choices held in the menu selections. Start switches on the mission and
 * the car at the chosen indexes, then moves the car to the start position of the same index. Pause
 * and Resume work as a pair on the controls, the pause panel, the banners and the time scale. The
 * cause of a failure is read from the car, while the completion key combines the mission number
 * with a list family that has to be set before the key is asked for.
 */
#include "game/parking/Gameplay.h"

#include <stdexcept>

#include "engine/core/Prefs.h"
#include "engine/core/Registered.h"
#include "engine/core/Time.h"
#include "engine/scene/Fields.h"
#include "game/core/Ads.h"
#include "game/core/Keys.h"
#include "game/core/Selections.h"
#include "game/parking/ParkingPlayer.h"
#include "game/settings/SettingsManager.h"

namespace game {

engine::Ref<Gameplay> Gameplay::Instance;

void Gameplay::Reflect(engine::TypeBuilder<Gameplay>& b) {
  b.Inherit<RunController>();
  engine::Field(b, "Missions", &Gameplay::Missions);
  engine::Field(b, "StartPositions", &Gameplay::StartPositions);
  engine::Field(b, "Players", &Gameplay::Players);
  engine::Field(b, "Emojis", &Gameplay::Emojis);
  engine::Field(b, "BloodScreen", &Gameplay::BloodScreen);
  engine::Field(b, "warning", &Gameplay::warning);
  engine::Field(b, "alarm", &Gameplay::alarm);
  b.Op("Pause", &Gameplay::Pause)
      .Op("Resume", &Gameplay::Resume)
      .Op("Next", &Gameplay::Next)
      .Op("Up", &Gameplay::Up);
}

void Gameplay::Awake() {
  engine::RegisterInstance(Instance, *this);
}

void Gameplay::Start() {
  // The test level is written into the shared selection itself, so Next and CompletionKey, which
  // read it again later, work on the same mission.
  if (Testing) MainMenuSelections::MissionNo = TestLevel;
  const int mission = MainMenuSelections::MissionNo;
  // Pause sets the time scale to 0, so a run begins by setting it to normal speed.
  engine::Time::SetTimeScale(1.0f);
  // The driving controls steer as the settings say, even when chosen in an earlier run.
  SettingsManager::ApplyStoredControls();
  Missions[mission]->SetActive(true);
  // The cars stand in the scene already; the chosen one registers as it wakes.
  Players[GarageSelections::PlayerNo]->SetActive(true);
  Music->SetVolume(engine::Prefs::GetFloat(keys::kMusic));
  // Instance is filled by ParkingPlayer::Awake, so this must stay below the activation of the
  // chosen car.
  engine::Transform& car = ParkingPlayer::Instance->transform();
  const engine::Transform& start = StartPositions[mission]->transform();
  car.SetPosition(start.position());
  car.SetRotation(start.rotation());
  WithAds([](ads::AdsManager& ads) { ads.HideAllBanners(); });
}

void Gameplay::Pause() {
  Controls->SetActive(false);
  PausePanel->SetActive(true);
  WithAds([](ads::AdsManager& ads) { ads.ShowBannerTopLeft(); });
  engine::Time::SetTimeScale(0.0f);
}

void Gameplay::Resume() {
  // A failed or finished mission gives no controls back to its car.
  if (!runEnded()) Controls->SetActive(true);
  PausePanel->SetActive(false);
  engine::Time::SetTimeScale(1.0f);
  WithAds([](ads::AdsManager& ads) {
    ads.HideBannerTopLeft();
    ads.HideBannerBottomLeft();
  });
}

void Gameplay::Next() {
  NextOf(MainMenuSelections::MissionNo, Missions.Count());
}

void Gameplay::Up() {
  CarBody().SetDrag(1.0f);
}

engine::Rigidbody& Gameplay::CarBody() {
  // The car fetches rb in its Start, so it must have started, not just woken, before this is
  // called.
  return *ParkingPlayer::Instance->rb;
}

RunController::FailCause Gameplay::failCause() const {
  // With no car registered the answer is None, where a plain dereference would have nothing to
  // read.
  const ParkingPlayer* car = ParkingPlayer::Instance.TryGet();
  return car != nullptr ? car->failCause() : FailCause::None;
}

std::string Gameplay::CompletionKey() const {
  // Null means that no spot has claimed the run, so there is no list to credit and no key can be
  // built.
  if (completionFamily_ == nullptr) {
    throw std::logic_error("Gameplay: the mission was completed without reaching a spot");
  }
  return keys::Family(completionFamily_, MainMenuSelections::MissionNo);
}

}  // namespace game
