/*
 * Turns speeds and a gap into an acceleration held between the hardest braking and the strongest
 * pull, then integrates it over one step. Nothing is remembered between calls, so the caller
 * carries speed and position.
 */
#include "packages/traffic/CarFollowing.h"

#include <algorithm>
#include <cmath>

namespace traffic {

float CarFollowing::Acceleration(float speed, float desiredSpeed, float gap,
                                 float closingSpeed) const {
  const Settings& s = settings_;
  const float free = desiredSpeed > 0.1f ? 1.0f - std::pow(speed / desiredSpeed, 4.0f) : -1.0f;
  if (std::isinf(gap))
    return std::clamp(s.maxAcceleration * free, -s.maxBraking, s.maxAcceleration);
  if (gap <= 0.05f) return -s.maxBraking;
  // With the default settings the square root is 2, so at 10 m/s this is 2.5 + 13 = 15.5 m behind
  // a leader of equal speed and 40.5 m behind a standing one. The max stops a leader that pulls
  // away from shrinking it below the standing gap.
  const float wanted =
      s.standingGap +
      std::max(0.0f, speed * s.timeHeadway +
                         speed * closingSpeed /
                             (2.0f * std::sqrt(s.maxAcceleration * s.comfortableBraking)));
  const float crowd = wanted / gap;
  return std::clamp(s.maxAcceleration * (free - crowd * crowd), -s.maxBraking, s.maxAcceleration);
}

bool CarFollowing::CanStopWithin(float speed, float distance) const {
  // Braking distance is v²/2a: 10 m/s at 8 m/s² needs 6.25 m.
  return speed * speed / (2.0f * settings_.maxBraking) <= distance;
}

CarFollowing::Motion CarFollowing::Step(float speed, float acceleration, float seconds) const {
  float next = speed + acceleration * seconds;
  if (next < 0.0f) {
    // Stops within the step: only the distance to the stop is covered.
    const float stopTime = acceleration < 0.0f ? speed / -acceleration : 0.0f;
    return Motion{0.0f, speed * stopTime * 0.5f};
  }
  return Motion{next, (speed + next) * 0.5f * seconds};
}

}  // namespace traffic
