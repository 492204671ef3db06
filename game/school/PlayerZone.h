#pragma once

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/core/Tags.h"

namespace game {

// Checkpoints, the finish and the rule checks react only to the player's car: colliders whose
// object carries the "Player" tag. Traffic and pedestrians pass through unnoticed.
inline bool IsPlayerCar(const engine::Collider& other) {
  return other.gameObject().CompareTag(tags::kPlayer);
}

}  // namespace game
