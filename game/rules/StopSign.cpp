#include "game/rules/StopSign.h"

#include "engine/physics/BoxCollider.h"
#include "engine/scene/Fields.h"
#include "game/school/Player.h"
#include "game/school/PlayerZone.h"

namespace game {

void StopSign::Reflect(engine::TypeBuilder<StopSign>& b) {
  b.Inherit<TeachingPrompt>();
  engine::RequiredField(b, "SignFollowed", &StopSign::SignFollowed);
  engine::RequiredField(b, "SignNotFollowed", &StopSign::SignNotFollowed);
  engine::RequiredField(b, "Tutorial", &StopSign::Tutorial);
  b.Op("off", &StopSign::off);
}

void StopSign::OnTriggerEnter(engine::Collider& other) {
  if (!IsPlayerCar(other)) return;
  PlayerIn = true;
  Teach();
}

void StopSign::OnTriggerStay(engine::Collider& other) {
  if (!IsPlayerCar(other)) return;
  // Judged at the first standing step only: a car that waits on in the zone must not have its
  // reward shown, and booked, over and over.
  if (!PlayerIn) return;
  if (Player::Instance->gameObject().GetComponent<vehicle::CarController>()->CurrentSpeed() >
      kStandingKmh) {
    return;
  }
  PlayerIn = false;
  SignFollowed->SetActive(true);
  Invoke(&StopSign::off, kVerdictSeconds);
}

void StopSign::OnTriggerExit(engine::Collider& other) {
  if (!IsPlayerCar(other)) return;
  if (PlayerIn) SignNotFollowed->SetActive(true);
  Invoke(&StopSign::off, kVerdictSeconds);
  LeaveLine();
  // The slow motion and the prompt stay until the prompt's button is pressed.
  gameObject().GetComponent<engine::BoxCollider>()->SetEnabled(false);
}

void StopSign::off() {
  SignNotFollowed->SetActive(false);
  SignFollowed->SetActive(false);
}

}  // namespace game
