#pragma once

namespace game {

// The garage's components: the shop, the showroom camera, the car models' paint and spoilers.
void RegisterGarageComponents();

}  // namespace game
