#pragma once

#include "packages/vehicle/ButtonAxis.h"
#include "packages/vehicle/DriverInput.h"

namespace vehicle {

// Driving from a desktop: arrows or WASD, space for the handbrake, shift for boost; a gamepad's
// triggers, left stick, south button (handbrake) and east button (boost). Keys are ramped like
// on-screen buttons so a tap of the arrow does not yank the wheel.
class KeyboardDriver {
 public:
  static constexpr float kKeySteerRate = 4.0f;  // full lock per second
  static constexpr float kKeyPedalRate = 6.0f;

  // Reads the keys and pad of the running frame; `seconds` moves the key ramps on.
  DriverInput Read(float seconds);

 private:
  ButtonAxis left_;
  ButtonAxis right_;
  ButtonAxis throttle_;
  ButtonAxis brake_;
};

}  // namespace vehicle
