#pragma once

namespace vehicle {

enum class Side { Left, Right };

// One side's turn signal: switched on and off by the driver, and while on its lamps blink.
// The lamp lights the moment the signal goes on, so a tap shows at once. Like a real car's
// stalk it cancels itself once the car has turned through a corner to its side and the wheel
// has come back straight; a lane change or a bend turns the car too little to cancel it.
class TurnSignal {
 public:
  static constexpr float kBlinksPerSecond = 1.5f;
  // How far the car must have turned to the signal's side since it went on.
  static constexpr float kCancelTurnDegrees = 45.0f;
  // The front wheels count as straight again at this angle to the signal's side or less.
  static constexpr float kStraightWheelDegrees = 4.0f;

  bool IsOn() const { return on_; }
  void SetOn(bool on);
  void Toggle() { SetOn(!on_); }

  // Moves the blink on by `seconds` of game time.
  void Advance(float seconds);
  // Whether the lamps are lit right now: never while off, the first half of every blink while on.
  bool LampLit() const;

  // Follows one step of driving: `turnedDegrees` is how far the heading moved to this signal's
  // side (negative when away from it), `wheelDegrees` the front wheels' angle to that side.
  // Returns true when the signal cancelled itself in this step; with `mayCancel` false the turn
  // is still counted but the signal stays on.
  bool FollowTurn(float turnedDegrees, float wheelDegrees, bool mayCancel = true);

 private:
  bool on_ = false;
  float phase_ = 0.0f;  // seconds into the current blink
  // Degrees the car has turned to this side since the signal went on; turning the other way
  // first (swinging out before a corner) does not put it in debt.
  float turned_ = 0.0f;
};

}  // namespace vehicle
