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
  // From the driver's seat the eye sits just under that place, where the arrow would fill the
  // windscreen: there it stands further down the road, a little higher, and looks the size the
  // other views show it.
  float cockpitHeight = 2.2f;
  float cockpitAhead = 10.0f;

  static void Reflect(engine::TypeBuilder<ArrowMount>& b);

  void LateUpdate() override;
};

}  // namespace game
