#pragma once

#include "engine/core/Behaviour.h"

namespace game {

// Carries the guide arrow with the player's car, above its bonnet, where every driving camera
// sees it. Only the arrow's place follows the car: its heading stays the guide arrow's own, so
// it keeps turning at its own rate towards the live goal while the car turns under it.
class ArrowMount : public engine::Behaviour {
 public:
  // Metres above the car's origin and ahead of it along the road.
  float height = 1.7f;
  float ahead = 3.0f;

  static void Reflect(engine::TypeBuilder<ArrowMount>& b);

  void LateUpdate() override;
};

}  // namespace game
