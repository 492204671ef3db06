/*
 * Decides when the car counts as parked and then ends the mission. Both trigger callbacks lead to
 * Arrive, which measures the car against the pose with LinedUp and lets EndRun admit a single
 * arrival. The controls are then taken away, the car is drawn into the pose unless the spot is a
 * Level5 one, and the shared finish sequence runs as a routine.
 */
#include "game/parking/ParkingPoint.h"

#include <cmath>

#include "engine/math/MathUtil.h"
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
  Arrive(other);
}

void ParkingPoint::OnTriggerStay(engine::Collider& other) {
  Arrive(other);
}

bool ParkingPoint::LinedUp(const engine::Transform& car, bool* backedIn) const {
  const engine::Transform& pose = *POS;
  const engine::Vec3 off = car.position() - RunController::PoseSpot(car, pose, transform());
  engine::Vec3 ahead = pose.Forward();
  // Height is dropped and the length restored to 1, so the dot products below are distances along
  // the ground even if the pose is tilted.
  ahead.y = 0.0f;
  ahead = ahead.Normalized();
  // A quarter turn of ahead in the ground plane: (0, 0, 1) gives (1, 0, 0).
  const engine::Vec3 across{ahead.z, 0.0f, -ahead.x};
  if (std::fabs(engine::Vec3::Dot(off, across)) > kLinedUpAcross) return false;
  if (std::fabs(engine::Vec3::Dot(off, ahead)) > kLinedUpAlong) return false;
  engine::Vec3 nose = car.Forward();
  nose.y = 0.0f;
  const float alignment = engine::Vec3::Dot(nose.Normalized(), ahead);
  // Written only after both distance tests pass, and even when the angle then fails, so callers
  // may use it only if the result is true.
  if (backedIn != nullptr) *backedIn = alignment < 0.0f;
  // The absolute value accepts both directions. The cosine of 15 degrees is about 0.966: a car
  // turned by 10 degrees (0.985) or 170 degrees (-0.985) passes, one turned by 20 degrees (0.940)
  // does not.
  return std::fabs(alignment) >= std::cos(kLinedUpDegrees * engine::kDeg2Rad);
}

void ParkingPoint::Arrive(engine::Collider& other) {
  if (!IsPlayerCar(other)) return;
  ParkingPlayer* player = ParkingPlayer::Instance.TryGet();
  bool backedIn = false;
  if (player == nullptr || !LinedUp(player->transform(), &backedIn)) return;
  Gameplay& run = *Gameplay::Instance;
  // Arriving after the mission failed, or arriving again, changes nothing.
  if (!run.EndRun()) return;
  // CompletionKey throws while no family is set, so this comes before the finish sequence is
  // started.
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
  PlayerReachedFinish(car.transform(), backedIn);
  run.PlayFanfare();
  StartRoutine("Wait", Wait());
}

void ParkingPoint::PlayerReachedFinish(engine::Transform& player, bool backedIn) {
  RunController::DrawIntoPose(player, *POS, transform(), backedIn);
}

engine::Routine ParkingPoint::Wait() {
  // The last argument is the gap between the two time marks, 11 - 1 = 10 seconds.
  return RunController::FinishSequence(
      *Gameplay::Instance, gameObject(),
      Level5 ? RunController::FinishEnding::CameraStops : RunController::FinishEnding::Effect,
      kNoticeAfter - kEffectAfter);
}

}  // namespace game
