/*
 * Derives the aspect from the clock alone, so there is no state to advance and equal times give
 * equal answers.
 */
#include "packages/traffic/TimedSignal.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/Time.h"

namespace traffic {

TimedSignal::TimedSignal(float greenSeconds, float redSeconds, float offsetSeconds)
    : green_(greenSeconds), red_(redSeconds), offset_(offsetSeconds) {
  if (!(green_ > 0.0f) || !(red_ > 0.0f)) {
    throw std::invalid_argument("A timed signal needs positive green and red times");
  }
}

bool TimedSignal::IsRed() const {
  return IsRedAt(engine::Time::Now());
}

bool TimedSignal::IsRedAt(double seconds) const {
  const double cycle = static_cast<double>(green_) + red_;
  double phase = std::fmod(seconds + offset_, cycle);
  // fmod keeps the sign of its first operand: with 12 s phases, a sum of -2 becomes 22, which is
  // red.
  if (phase < 0.0) phase += cycle;
  return phase >= green_;
}

}  // namespace traffic
