/*
 * Drives two animators from one trigger zone. Entry and exit of the player's car both go through
 * Open, which gives the boom and the officer the same state, so neither can act without the other.
 */
#include "game/rules/Barrier.h"

#include "engine/core/GameObject.h"
#include "engine/scene/Fields.h"
#include "game/school/PlayerZone.h"

namespace game {

void Barrier::Reflect(engine::TypeBuilder<Barrier>& b) {
  engine::Field(b, "policewoman", &Barrier::policewoman);
}

void Barrier::Start() {
  animator = engine::Ref<engine::Animator>(gameObject().GetComponent<engine::Animator>());
}

void Barrier::OnTriggerEnter(engine::Collider& other) {
  if (IsPlayerCar(other)) Open(true);
}

void Barrier::OnTriggerExit(engine::Collider& other) {
  if (IsPlayerCar(other)) Open(false);
}

void Barrier::Open(bool open) {
  animator->SetBool("Open", open);
  policewoman->SetBool("Salute", open);
}

}  // namespace game
