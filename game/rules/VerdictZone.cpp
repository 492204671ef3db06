/*
 * Shows the object that a derived class returns from Verdict() and hides it by a delayed call, so
 * both calls must yield the same object.
 */
#include "game/rules/VerdictZone.h"

#include "engine/physics/Collider.h"
#include "game/school/PlayerZone.h"

namespace game {

void VerdictZone::Reflect(engine::TypeBuilder<VerdictZone>& b) {
  b.Op("off", &VerdictZone::off);
}

void VerdictZone::OnTriggerEnter(engine::Collider& other) {
  if (!IsPlayerCar(other)) return;
  Verdict().SetActive(true);
  Invoke(&VerdictZone::off, kShownSeconds);
}

void VerdictZone::off() {
  Verdict().SetActive(false);
}

}  // namespace game
