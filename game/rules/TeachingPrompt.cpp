#include "game/rules/TeachingPrompt.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/scene/Fields.h"

namespace game {

void TeachingPrompt::Reflect(engine::TypeBuilder<TeachingPrompt>& b) {
  b.Op("used", &TeachingPrompt::used);
}

bool TeachingPrompt::Paused() {
  return engine::Time::TimeScale() == 0.0f;
}

void TeachingPrompt::Teach() {
  Prompt().SetActive(true);
  co = StartRoutine(ScaleTime());
  if (pace_.autoDismiss) StartRoutine(DismissAfterDelay(static_cast<float>(kDismissDelay)));
}

void TeachingPrompt::used() {
  if (co.IsValid()) StopRoutine(co);
  times = 1;
  co = StartRoutine(ScaleTime());
  Prompt().SetActive(false);
}

engine::Routine TeachingPrompt::ScaleTime() {
  const bool restore = times != 0;
  const float target = restore ? 1.0f : pace_.slowScale;
  const float start = engine::Time::TimeScale();
  float elapsed = 0.0f;
  while (elapsed < kRampSeconds) {
    // While the game is paused the ramp waits where it is instead of undoing the pause.
    if (!Paused()) {
      elapsed += pace_.realTime ? engine::Time::UnscaledDeltaTime() : engine::Time::DeltaTime();
      engine::Time::SetTimeScale(start +
                                 (target - start) * std::clamp(elapsed / kRampSeconds, 0.0f, 1.0f));
    }
    co_await engine::NextFrame();
  }
  if (!Paused()) engine::Time::SetTimeScale(target);
  if (!restore) co_return;
  if (pace_.realTime) {
    co_await engine::RealSeconds(kRestoreHoldSeconds);
  } else {
    co_await engine::Seconds(kRestoreHoldSeconds);
  }
}

engine::Routine TeachingPrompt::DismissAfterDelay(float delay) {
  co_await engine::RealSeconds(delay);
  if (!Paused()) engine::Time::SetTimeScale(1.0f);
  Prompt().SetActive(false);
  if (co.IsValid()) {
    StopRoutine(co);
    co = {};
    Prompt().SetActive(false);
  }
}

}  // namespace game
