/*
 * Follows a pedestrian over the road with a few flags. Entering the collider with the crossing tag
 * puts them on the road; leaving it marks them as across and tells the zebra crossing. Until they
 * reach the road, Update can freeze the walk by disabling its animator. Contact with the player's
 * car starts Accident, which holds the car still and fails the level after a delay.
 */
#include "game/rules/Crossing.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Fields.h"
#include "game/core/Tags.h"
#include "game/rules/ZebraCrossing.h"
#include "game/school/GameManager.h"
#include "game/school/Player.h"
#include "game/school/PlayerZone.h"

namespace game {

void Crossing::Reflect(engine::TypeBuilder<Crossing>& b) {
  engine::RequiredField(b, "WalkAnimation", &Crossing::WalkAnimation);
  engine::Field(b, "cross", &Crossing::cross);
}

void Crossing::OnTriggerEnter(engine::Collider& other) {
  if (other.gameObject().CompareTag(tags::kCrossing)) onRoad_ = true;
  // Once hit is set, further contacts with the car start no second accident.
  if (!IsPlayerCar(other) || hit) return;
  StartRoutine(Accident());
}

void Crossing::Update() {
  engine::Animator* walk = WalkAnimation.TryGet();
  const ZebraCrossing* zebra = cross.TryGet();
  if (walk == nullptr) return;
  const bool wait = !hit && !onRoad_ && !across_ && walk->GetBool("Walk") && zebra != nullptr &&
                    zebra->TownCarsPassing();
  // Only a change goes further, so the animator is not switched again on every frame.
  if (wait == waiting_) return;
  waiting_ = wait;
  // The walk holds where it is and goes on from there.
  walk->SetEnabled(!wait);
}

engine::Routine Crossing::Accident() {
  hit = true;
  // A held walk has its animator disabled, and the fall could not play on it. Clearing waiting_ as
  // well keeps the flag in step with the animator.
  if (waiting_) {
    waiting_ = false;
    WalkAnimation->SetEnabled(true);
  }
  Player::Instance->rb->SetIsKinematic(true);
  Player::Instance->NoteFailCause(Player::FailCause::Pedestrian);
  if (auto* sound = gameObject().GetComponent<engine::AudioSource>()) sound->SetEnabled(true);
  GameManager& manager = *GameManager::Instance;
  manager.Controls->SetActive(false);
  WalkAnimation->SetBool("Dead", true);
  co_await engine::Seconds(kFailSeconds);
  // A run that already reached the finish is not failed after all.
  if (GameManager::Instance->EndRun()) GameManager::Instance->FailPanel->SetActive(true);
}

bool Crossing::OnTheWay() const {
  if (onRoad_) return true;
  const engine::Animator* walk = WalkAnimation.TryGet();
  return !across_ && walk != nullptr && walk->GetBool("Walk");
}

void Crossing::OnTriggerExit(engine::Collider& other) {
  if (!other.gameObject().CompareTag(tags::kCrossing)) return;
  onRoad_ = false;
  // Someone who was hit does not count as having crossed, so the zebra crossing is not told.
  if (hit) return;
  across_ = true;
  // The crossing may have cleared itself away already.
  if (ZebraCrossing* zebra = cross.TryGet()) zebra->CharacterPassed();
}

}  // namespace game
