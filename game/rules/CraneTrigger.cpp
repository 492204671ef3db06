/*
 * Holds the car for a fixed time: entry starts the crane's animator, adds drag and hides the
 * controls, and a delayed call to wait ends all three.
 */
#include "game/rules/CraneTrigger.h"

#include "engine/scene/Fields.h"
#include "game/parking/Gameplay.h"
#include "game/parking/ParkingPlayer.h"
#include "game/school/PlayerZone.h"

namespace game {

void CraneTrigger::Reflect(engine::TypeBuilder<CraneTrigger>& b) {
  engine::Field(b, "anim", &CraneTrigger::anim);
  b.Op("wait", &CraneTrigger::wait);
}

void CraneTrigger::OnTriggerEnter(engine::Collider& other) {
  if (!IsPlayerCar(other)) return;
  anim->SetEnabled(true);
  // Needs a car that has already started, since ParkingPlayer::Start fetches rb.
  ParkingPlayer::Instance->rb->SetDrag(kHoldDrag);
  Gameplay::Instance->Controls->SetActive(false);
  Invoke(&CraneTrigger::wait, kHoldSeconds);
}

void CraneTrigger::wait() {
  anim->SetEnabled(false);
  ParkingPlayer::Instance->rb->SetDrag(0.0f);
  Gameplay::Instance->Controls->SetActive(true);
}

}  // namespace game
