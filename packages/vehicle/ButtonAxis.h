#pragma once

namespace vehicle {

// A held button read as a pedal: it travels towards full while held and back to rest when let
// go, at the button sensitivity's rate, so a quick tap gives a light touch.
class ButtonAxis {
 public:
  // Moves the axis for one step; sensitivity is full travel per second (0 never moves).
  float Update(bool held, float sensitivity, float seconds);
  float value() const { return value_; }
  void Release() { value_ = 0.0f; }

 private:
  float value_ = 0.0f;
};

}  // namespace vehicle
