/*
 * Builds one DriverInput from the bound keys and one from the pad's axes, then merges them with
 * DriverInput::Strongest. The key side keeps its ramps between calls, so Read belongs once in a
 * frame: a second call would move the ramps on twice. ThrottleAsked and BrakeAsked look past the
 * ramps at the raw input and need no instance, which lets MobileControls ask them directly.
 */
#include "packages/vehicle/KeyboardDriver.h"

#include <cmath>

#include "engine/input/Input.h"
#include "engine/math/MathUtil.h"
#include "packages/vehicle/KeyBindings.h"

namespace vehicle {

namespace {
using engine::GamepadAxis;
using engine::Input;
}  // namespace

DriverInput KeyboardDriver::Read(float seconds, float speedKmh) {
  DriverInput keys;
  keys.throttle = throttle_.Update(KeyBindings::Held(Control::Throttle), kKeyPedalRate, seconds);
  keys.brake = brake_.Update(KeyBindings::Held(Control::Brake), kKeyPedalRate, seconds);
  // Left and right held together cancel to 0, so the wheel goes back to straight.
  const float wanted = (KeyBindings::Held(Control::SteerRight) ? 1.0f : 0.0f) -
                       (KeyBindings::Held(Control::SteerLeft) ? 1.0f : 0.0f);
  // At 45 km/h, forwards or in reverse, fade is 0.5: 1.85 per second turning in, 4.5 coming back.
  const float fade = engine::InverseLerp(0.0f, kSteerFadeSpeed, std::fabs(speedKmh));
  // Turning in: towards the held side, from straight or from the other side's lock.
  const bool turningIn = wanted != 0.0f && (steer_ * wanted >= 0.0f || std::fabs(steer_) < 1e-4f);
  // From -0.5 with right held, the back rate applies until the wheel reaches the middle.
  const float rate = turningIn ? engine::Lerp(kSteerInRate, kSteerInRateAtSpeed, fade)
                               : engine::Lerp(kSteerBackRate, kSteerBackRateAtSpeed, fade);
  const float step = seconds > 0.0f ? rate * seconds : 0.0f;
  steer_ = engine::MoveTowards(steer_, wanted, step);
  keys.steer = steer_;
  keys.handbrake = KeyBindings::Held(Control::Handbrake);
  keys.boost = KeyBindings::Held(Control::Boost);

  DriverInput pad;
  pad.throttle = Input::GetGamepadAxis(GamepadAxis::RightTrigger);
  pad.brake = Input::GetGamepadAxis(GamepadAxis::LeftTrigger);
  const float stick = Input::GetGamepadAxis(GamepadAxis::LeftX);
  pad.steer = std::fabs(stick) < Input::kStickDeadZone ? 0.0f : stick;
  return DriverInput::Strongest(keys, pad).Clamped();
}

bool KeyboardDriver::ThrottleAsked() {
  return KeyBindings::Held(Control::Throttle) ||
         Input::GetGamepadAxis(GamepadAxis::RightTrigger) > kTriggerAtRest;
}

bool KeyboardDriver::BrakeAsked() {
  return KeyBindings::Held(Control::Brake) ||
         Input::GetGamepadAxis(GamepadAxis::LeftTrigger) > kTriggerAtRest;
}

void KeyboardDriver::Release() {
  steer_ = 0.0f;
  throttle_.Release();
  brake_.Release();
}

}  // namespace vehicle
