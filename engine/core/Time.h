#pragma once

#include <cstdint>

namespace engine {

// The game's view of the running engine's clock.
class Time {
 public:
  // Seconds of game time the current frame (or fixed step) covers.
  static float DeltaTime();
  static float UnscaledDeltaTime();
  static float FixedDeltaTime();
  static float TimeScale();
  // 1 is normal speed, 0 freezes scaled time, physics and delayed calls.
  static void SetTimeScale(float scale);
  // Scaled game time since the engine started.
  static double Now();
  static double RealTimeSinceStartup();
  static uint64_t FrameCount();
};

}  // namespace engine
