#include "game/school/FinishPoint.h"

#include "engine/scene/Fields.h"
#include "game/core/Ads.h"
#include "game/core/Selections.h"
#include "game/school/ArrowFace.h"
#include "game/school/GameManager.h"
#include "game/school/Player.h"
#include "game/school/PlayerZone.h"
#include "game/school/StartTutorial.h"
#include "game/settings/MusicManager.h"
#include "packages/tween/Tween.h"
#include "packages/vehicle/DriveCamera.h"

namespace game {

void FinishPoint::Reflect(engine::TypeBuilder<FinishPoint>& b) {
  engine::Field(b, "POS", &FinishPoint::POS);
}

void FinishPoint::OnTriggerEnter(engine::Collider& other) {
  if (!IsPlayerCar(other)) return;
  GameManager& level = *GameManager::Instance;
  // Arriving after the run failed, or arriving again, changes nothing.
  if (!level.EndRun()) return;
  Player& car = *Player::Instance;
  if (MainMenuSelections::LevelNo == 0) StartTutorial::Instance->gameObject().SetActive(false);
  engine::GameObject& camera = *level.DriveCamera;
  engine::Ref<vehicle::DriveCamera>(camera.GetComponent<vehicle::DriveCamera>())
      ->SetMode(vehicle::CameraMode::ThirdPerson);
  gameObject().GetChild(1).SetActive(false);
  ArrowFace::Instance->gameObject().SetActive(false);
  level.TakeControls(10.0f);
  car.Interior->SetActive(false);
  car.Body->SetActive(true);
  PlayerReachedFinish(car.transform());
  MusicManager::instance->PauseTrack();
  level.Drums->Play();
  level.Music->Stop();
  StartRoutine("Wait", Wait());
}

void FinishPoint::PlayerReachedFinish(engine::Transform& player) {
  const engine::Vec3 pose{POS->position().x, player.position().y, transform().position().z};
  tween::Tween::Move(player, pose, kPoseSeconds);
  tween::Tween::RotateLocal(player, POS->eulerAngles(), kPoseSeconds);
}

engine::Routine FinishPoint::Wait() {
  co_await engine::Seconds(kEffectAfter);
  gameObject().GetChild(2).SetActive(true);
  co_await engine::Seconds(kNoticeAfter - kEffectAfter);
  GameManager& level = *GameManager::Instance;
  level.CommercialBreak->SetActive(true);
  co_await engine::Seconds(kPanelAfter - kNoticeAfter);
  WithAds([](ads::AdsManager& ads) { ads.ShowInterstitial(); });
  level.CommercialBreak->SetActive(false);
  // The panel books the run's cash as it shows, and with it, in the same unit, the key that
  // records the level as completed.
  level.CompletePanel->SetActive(true);
}

}  // namespace game
