#include "game/parking/ParkingPoint.h"

#include "engine/scene/Fields.h"
#include "game/core/Keys.h"
#include "game/parking/Gameplay.h"
#include "game/parking/ParkingPlayer.h"
#include "game/school/PlayerZone.h"
#include "packages/vehicle/DriveCamera.h"

namespace game {

void ParkingPoint::Reflect(engine::TypeBuilder<ParkingPoint>& b) {
  engine::Field(b, "POS", &ParkingPoint::POS);
  engine::Field(b, "Onetouch", &ParkingPoint::Onetouch);
  engine::Field(b, "Level5", &ParkingPoint::Level5);
}

void ParkingPoint::OnTriggerEnter(engine::Collider& other) {
  if (!IsPlayerCar(other)) return;
  Gameplay& run = *Gameplay::Instance;
  // Arriving after the mission failed, or arriving again, changes nothing.
  if (!run.EndRun()) return;
  run.SetCompletionFamily(Onetouch ? keys::kOneTouch : keys::kMissions);
  if (Level5) {
    gameObject().GetChild(1).SetActive(false);
    // The story's end draws the car into no pose, but it stands where it is as at any spot:
    // left with its own drag, a car that arrived at speed coasted on out of the picture.
    run.TakeControls(kParkedDrag);
    StartRoutine("Wait", Wait());
    return;
  }
  ParkingPlayer& car = *ParkingPlayer::Instance;
  run.DriveCamera->GetComponent<vehicle::DriveCamera>()->SetMode(vehicle::CameraMode::ThirdPerson);
  gameObject().GetChild(1).SetActive(false);
  run.TakeControls(kParkedDrag);
  car.Interior->SetActive(false);
  car.Body->SetActive(true);
  PlayerReachedFinish(car.transform());
  run.PlayFanfare();
  StartRoutine("Wait", Wait());
}

void ParkingPoint::PlayerReachedFinish(engine::Transform& player) {
  RunController::DrawIntoPose(player, *POS, transform());
}

engine::Routine ParkingPoint::Wait() {
  return RunController::FinishSequence(
      *Gameplay::Instance, gameObject(),
      Level5 ? RunController::FinishEnding::CameraStops : RunController::FinishEnding::Effect,
      kNoticeAfter - kEffectAfter);
}

}  // namespace game
