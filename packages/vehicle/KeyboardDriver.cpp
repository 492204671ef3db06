#include "packages/vehicle/KeyboardDriver.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"

namespace vehicle {

namespace {
using engine::GamepadAxis;
using engine::GamepadButton;
using engine::Input;
using engine::Key;

bool Either(Key a, Key b) {
  return Input::GetKey(a) || Input::GetKey(b);
}
}  // namespace

DriverInput KeyboardDriver::Read(float seconds) {
  DriverInput keys;
  keys.throttle = throttle_.Update(Either(Key::UpArrow, Key::W), kKeyPedalRate, seconds);
  keys.brake = brake_.Update(Either(Key::DownArrow, Key::S), kKeyPedalRate, seconds);
  keys.steer = right_.Update(Either(Key::RightArrow, Key::D), kKeySteerRate, seconds) -
               left_.Update(Either(Key::LeftArrow, Key::A), kKeySteerRate, seconds);
  keys.handbrake = Input::GetKey(Key::Space);
  keys.boost = Either(Key::LeftShift, Key::RightShift);

  DriverInput pad;
  pad.throttle = Input::GetGamepadAxis(GamepadAxis::RightTrigger);
  pad.brake = Input::GetGamepadAxis(GamepadAxis::LeftTrigger);
  float stick = Input::GetGamepadAxis(GamepadAxis::LeftX);
  pad.steer = std::fabs(stick) < Input::kStickDeadZone ? 0.0f : stick;
  pad.handbrake = Input::GetGamepadButton(GamepadButton::South);
  pad.boost = Input::GetGamepadButton(GamepadButton::East);
  return DriverInput::Strongest(keys, pad).Clamped();
}

}  // namespace vehicle
