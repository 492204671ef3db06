#pragma once

namespace game {

// The mission scenes' components: the controller, the ground, the car and its spot.
void RegisterParkingComponents();

}  // namespace game
