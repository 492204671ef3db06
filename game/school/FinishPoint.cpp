/*
 * Turns the car's arrival at the trigger into the end of a level. The handler first claims the
 * ending through EndRun, then makes the immediate changes in one call. What comes later runs in
 * the Wait routine, which hands over to RunController's shared finish sequence.
 */
#include "game/school/FinishPoint.h"

#include "engine/scene/Fields.h"
#include "game/core/Ads.h"
#include "game/core/Selections.h"
#include "game/school/ArrowFace.h"
#include "game/school/GameManager.h"
#include "game/school/Player.h"
#include "game/school/PlayerZone.h"
#include "game/school/StartTutorial.h"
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
  // Level 0 is the one GameManager starts with the tutorial, so StartTutorial is touched only
  // there.
  if (MainMenuSelections::LevelNo == 0) StartTutorial::Instance->gameObject().SetActive(false);
  engine::GameObject& camera = *level.DriveCamera;
  engine::Ref<vehicle::DriveCamera>(camera.GetComponent<vehicle::DriveCamera>())
      ->SetMode(vehicle::CameraMode::ThirdPerson);
  gameObject().GetChild(1).SetActive(false);
  ArrowFace::Instance->gameObject().SetActive(false);
  level.TakeControls(10.0f);
  // The camera is outside now, so the cabin gives way to the full body.
  car.Interior->SetActive(false);
  car.Body->SetActive(true);
  PlayerReachedFinish(car.transform());
  level.PlayFanfare();
  StartRoutine("Wait", Wait());
}

void FinishPoint::PlayerReachedFinish(engine::Transform& player) {
  RunController::DrawIntoPose(player, *POS, transform());
}

engine::Routine FinishPoint::Wait() {
  // The hold is 7 - 1 = 6 seconds, which puts the notice 7 seconds after arrival and the panel at
  // 10.
  return RunController::FinishSequence(*GameManager::Instance, gameObject(),
                                       RunController::FinishEnding::Effect,
                                       kNoticeAfter - kEffectAfter);
}

}  // namespace game
