/*
 * Static shortcuts that read the current engine's clock on each call and hold no state of their
 * own. Apart from the fixed step, which is a constant, they need a current engine.
 */
#include "engine/core/Time.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

namespace {
const Clock& ClockOf() {
  return Engine::Current().clock();
}
}  // namespace

float Time::DeltaTime() {
  return static_cast<float>(ClockOf().deltaTime);
}
float Time::UnscaledDeltaTime() {
  return static_cast<float>(ClockOf().unscaledDeltaTime);
}
float Time::FixedDeltaTime() {
  return static_cast<float>(Clock::kFixedDeltaTime);
}
float Time::TimeScale() {
  return static_cast<float>(ClockOf().timeScale);
}
void Time::SetTimeScale(float scale) {
  // Negative scales become 0, so -0.5 freezes scaled time instead of running it backwards.
  Engine::Current().clock().timeScale = std::max(0.0f, scale);
}
double Time::Now() {
  return ClockOf().time;
}
double Time::RealTimeSinceStartup() {
  return ClockOf().realTime;
}
uint64_t Time::FrameCount() {
  return ClockOf().frame;
}

}  // namespace engine
