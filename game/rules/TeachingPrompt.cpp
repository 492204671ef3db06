#include "game/rules/TeachingPrompt.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/scene/Fields.h"

namespace game {

void TeachingPrompt::Reflect(engine::TypeBuilder<TeachingPrompt>& b) {
  b.Op("used", &TeachingPrompt::used);
}

std::optional<float> TeachingPrompt::HeldTimeScale() const {
  if (!holding_) return std::nullopt;
  return pace_.slowScale;
}

void TeachingPrompt::Teach() {
  if (waiting_) return;
  if (OtherPromptUp()) {
    waiting_ = true;
    waitingSince_ = engine::Time::RealTimeSinceStartup();
    return;
  }
  Show();
}

void TeachingPrompt::Show() {
  waiting_ = false;
  // No other prompt is up now, but another check's ramp may still be restoring normal speed, or
  // a check whose car has left may still hold the slow motion: this prompt takes it over, so
  // only one check writes the time scale.
  for (TeachingPrompt* check : scene().FindComponents<TeachingPrompt>()) {
    if (check == this) continue;
    check->holding_ = false;
    if (check->co.IsValid()) check->StopRoutine(check->co);
    check->co = {};
  }
  holding_ = true;
  if (co.IsValid()) StopRoutine(co);
  Prompt().SetActive(true);
  co = StartRoutine(ScaleTime());
  if (pace_.autoDismiss) StartRoutine(DismissAfterDelay(static_cast<float>(kDismissDelay)));
}

bool TeachingPrompt::OtherPromptUp() {
  for (TeachingPrompt* check : scene().FindComponents<TeachingPrompt>()) {
    if (check != this && check->Prompt().activeInHierarchy()) return true;
  }
  return false;
}

bool TeachingPrompt::HandOn() {
  TeachingPrompt* next = nullptr;
  for (TeachingPrompt* check : scene().FindComponents<TeachingPrompt>()) {
    if (check == this || !check->waiting_) continue;
    if (next == nullptr || check->waitingSince_ < next->waitingSince_) next = check;
  }
  if (next == nullptr) return false;
  next->Show();
  return true;
}

void TeachingPrompt::used() {
  if (co.IsValid()) StopRoutine(co);
  co = {};
  times = 1;
  // Pressed while waiting in line (its card never showed): the slow motion is another's.
  if (waiting_) {
    waiting_ = false;
    return;
  }
  const bool held = holding_;
  holding_ = false;
  Prompt().SetActive(false);
  if (held && HandOn()) return;
  co = StartRoutine(ScaleTime());
}

void TeachingPrompt::Retire() {
  waiting_ = false;
  if (!holding_) return;
  holding_ = false;
  if (co.IsValid()) StopRoutine(co);
  co = {};
  Prompt().SetActive(false);
  if (!HandOn()) End(scene(), this);
}

float TeachingPrompt::RampTarget(bool restore) const {
  // A restore goes back to the slow motion another part still holds (a tutorial zone's, say),
  // which may begin or end while the ramp runs.
  return restore ? SpeedAfter(scene(), this) : pace_.slowScale;
}

engine::Routine TeachingPrompt::ScaleTime() {
  const bool restore = times != 0;
  const float start = engine::Time::TimeScale();
  float elapsed = 0.0f;
  while (elapsed < kRampSeconds) {
    // While the game is paused the ramp waits where it is instead of undoing the pause.
    if (!Paused()) {
      elapsed += pace_.realTime ? engine::Time::UnscaledDeltaTime() : engine::Time::DeltaTime();
      engine::Time::SetTimeScale(start + (RampTarget(restore) - start) *
                                             std::clamp(elapsed / kRampSeconds, 0.0f, 1.0f));
    }
    co_await engine::NextFrame();
  }
  if (!Paused()) engine::Time::SetTimeScale(RampTarget(restore));
  if (!restore) co_return;
  if (pace_.realTime) {
    co_await engine::RealSeconds(kRestoreHoldSeconds);
  } else {
    co_await engine::Seconds(kRestoreHoldSeconds);
  }
}

engine::Routine TeachingPrompt::DismissAfterDelay(float delay) {
  co_await engine::RealSeconds(delay);
  const bool held = holding_;
  holding_ = false;
  // Dismissed early and the slow motion handed on: it is the next prompt's now.
  if (held || !OtherPromptUp()) End(scene(), this);
  Prompt().SetActive(false);
  if (co.IsValid()) {
    StopRoutine(co);
    co = {};
  }
  if (held) HandOn();
}

}  // namespace game
