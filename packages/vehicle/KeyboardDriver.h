#pragma once

#include "packages/vehicle/ButtonAxis.h"
#include "packages/vehicle/DriverInput.h"

namespace vehicle {

// Driving from a desktop with the keys and pad buttons of KeyBindings; a gamepad's triggers and
// left stick steer and drive as well. Keys are ramped like on-screen buttons so a tap of the
// arrow does not yank the wheel, and a released steering key brings the wheel back to straight:
// the faster the car, the gentler the turn in and the quicker the return.
class KeyboardDriver {
 public:
  // Full lock per second when turning in, at a standstill and at kSteerFadeSpeed and above.
  static constexpr float kSteerInRate = 2.5f;
  static constexpr float kSteerInRateAtSpeed = 1.2f;
  // Full lock back to straight per second once the key is let go.
  static constexpr float kSteerBackRate = 3.0f;
  static constexpr float kSteerBackRateAtSpeed = 6.0f;
  static constexpr float kSteerFadeSpeed = 90.0f;  // km/h
  static constexpr float kKeyPedalRate = 6.0f;

  // Reads the keys and pad of the running frame; `seconds` moves the key ramps on, at the car's
  // speed in km/h.
  DriverInput Read(float seconds, float speedKmh);
  // Lets every key ramp go, as if no key had been held.
  void Release();

  // A worn trigger may rest a little above nothing: below this it asks for no pedal.
  static constexpr float kTriggerAtRest = 0.05f;
  // Whether a key or the pad's trigger asks for the accelerator, or the brake, this frame.
  static bool ThrottleAsked();
  static bool BrakeAsked();

 private:
  float steer_ = 0.0f;
  ButtonAxis throttle_;
  ButtonAxis brake_;
};

}  // namespace vehicle
