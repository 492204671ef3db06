#pragma once

#include <cstdint>

namespace engine {

// The engine's notion of time for the current frame. The frame loop owns it; Time reads it.
struct Clock {
  static constexpr double kFixedDeltaTime = 0.02;
  // A long frame (a hitch, a debugger stop) advances the game by at most this much.
  static constexpr double kMaximumDeltaTime = 0.333;
  // Frame lengths such as 0.1 s do not add up exactly in binary; a wait or delayed call that is
  // due "now" must not slip a frame because of it.
  static constexpr double kTimeEpsilon = 1e-7;

  uint64_t frame = 0;
  double timeScale = 1.0;
  double deltaTime = 0.0;          // scaled; the fixed step inside fixed steps
  double unscaledDeltaTime = 0.0;  // real
  double time = 0.0;               // scaled game time since start
  double realTime = 0.0;           // real time since start
  double fixedTime = 0.0;          // game time of the last fixed step
  double fixedAccumulator = 0.0;
  bool inFixedStep = false;
};

}  // namespace engine
