#pragma once

namespace vehicle {

enum class Side { Left, Right };

// One side's turn signal: switched on and off by the driver, and while on its lamps blink.
// The lamp lights the moment the signal goes on, so a tap shows at once.
class TurnSignal {
 public:
  static constexpr float kBlinksPerSecond = 1.5f;

  bool IsOn() const { return on_; }
  void SetOn(bool on);
  void Toggle() { SetOn(!on_); }

  // Moves the blink on by `seconds` of game time.
  void Advance(float seconds);
  // Whether the lamps are lit right now: never while off, the first half of every blink while on.
  bool LampLit() const;

 private:
  bool on_ = false;
  float phase_ = 0.0f;  // seconds into the current blink
};

}  // namespace vehicle
