/*
 * Keeps a blink phase and a total of degrees turned while the signal is on; FollowTurn switches it
 * off once the total and the wheel angle both allow it.
 */
#include "packages/vehicle/TurnSignal.h"

#include <cmath>

#include "engine/math/MathUtil.h"

namespace vehicle {

namespace {
constexpr float kPeriod = 1.0f / TurnSignal::kBlinksPerSecond;
}

void TurnSignal::SetOn(bool on) {
  // Only going from off to on starts afresh; switching on again keeps the blink and the counted
  // turn.
  if (on && !on_) {
    phase_ = 0.0f;
    turned_ = 0.0f;
  }
  on_ = on;
}

bool TurnSignal::FollowTurn(float turnedDegrees, float wheelDegrees, bool mayCancel) {
  if (!on_ || !std::isfinite(turnedDegrees)) return false;
  turned_ = std::fmax(0.0f, turned_ + turnedDegrees);
  if (!mayCancel || turned_ < kCancelTurnDegrees || wheelDegrees > kStraightWheelDegrees) {
    return false;
  }
  SetOn(false);
  return true;
}

void TurnSignal::Advance(float seconds) {
  if (!on_ || !(seconds > 0.0f)) return;
  phase_ = engine::Repeat(phase_ + seconds, kPeriod);
}

bool TurnSignal::LampLit() const {
  return on_ && phase_ < kPeriod * 0.5f;
}

}  // namespace vehicle
