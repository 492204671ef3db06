#include "packages/vehicle/TurnSignal.h"

#include "engine/math/MathUtil.h"

namespace vehicle {

namespace {
constexpr float kPeriod = 1.0f / TurnSignal::kBlinksPerSecond;
}

void TurnSignal::SetOn(bool on) {
  if (on && !on_) phase_ = 0.0f;
  on_ = on;
}

void TurnSignal::Advance(float seconds) {
  if (!on_ || !(seconds > 0.0f)) return;
  phase_ = engine::Repeat(phase_ + seconds, kPeriod);
}

bool TurnSignal::LampLit() const {
  return on_ && phase_ < kPeriod * 0.5f;
}

}  // namespace vehicle
