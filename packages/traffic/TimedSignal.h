#pragma once

#include "packages/traffic/TrafficSignal.h"

namespace traffic {

// A signal that runs on its own clock: green, then red, over and over, on the running engine's
// scaled game time. Opposite approaches of a crossing take the same cycle with an offset of
// half a cycle. Used where no game light drives a stop line (the demo town, junction lanes).
class TimedSignal : public TrafficSignal {
 public:
  // Throws std::invalid_argument unless both phases are positive.
  TimedSignal(float greenSeconds, float redSeconds, float offsetSeconds = 0.0f);

  bool IsRed() const override;
  // At a given game time, for callers that keep their own clock.
  bool IsRedAt(double seconds) const;

 private:
  float green_;
  float red_;
  float offset_;
};

}  // namespace traffic
