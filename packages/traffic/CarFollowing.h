#pragma once

namespace traffic {

// How a traffic car keeps its distance: it speeds up towards its lane's limit, and eases off
// for whatever is ahead (a car, or a red stop line treated as a car standing on the line) so
// that it settles a safe gap behind it. Smooth and collision-free for any sane leader.
class CarFollowing {
 public:
  struct Settings {
    float maxAcceleration = 1.6f;     // m/s²
    float comfortableBraking = 2.5f;  // m/s²
    float maxBraking = 8.0f;          // m/s²; also what "too late to stop" is judged by
    float standingGap = 2.5f;         // m between bumpers when stopped
    float timeHeadway = 1.3f;         // s of travel kept as gap when moving
  };

  CarFollowing() = default;
  explicit CarFollowing(Settings settings) : settings_(settings) {}

  // The acceleration for a car at `speed` wanting `desiredSpeed`, `gap` metres of bumper to
  // bumper behind something closing in at `closingSpeed` (own speed minus its speed). A gap of
  // Lane::kNone means a free road.
  float Acceleration(float speed, float desiredSpeed, float gap, float closingSpeed) const;
  // Whether a car can still stop before a line `distance` ahead without exceeding its hardest
  // braking; a light that turns red closer than that is driven through.
  bool CanStopWithin(float speed, float distance) const;

  // Speed and distance after one step at the acceleration above; speed never goes negative.
  struct Motion {
    float speed;
    float travelled;
  };
  Motion Step(float speed, float acceleration, float seconds) const;

  const Settings& settings() const { return settings_; }

 private:
  Settings settings_;
};

}  // namespace traffic
