/*
 * Counts a text up to 100% in a routine that Start launches, rewriting the figure once per frame
 * until the summed frame times reach the duration.
 */
#include "game/menu/TextProgress.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/scene/Fields.h"

namespace game {

std::string TextProgress::Percentage(double fraction) {
  // Clamping first keeps a late frame from showing more than 100%; 0.374 becomes 37.4 and is shown
  // as "37%".
  const double percent = std::clamp(fraction, 0.0, 1.0) * 100.0;
  return std::to_string(std::lround(percent)) + "%";
}

void TextProgress::Start() {
  StartRoutine("DisplayPercentage", DisplayPercentage());
}

engine::Routine TextProgress::DisplayPercentage() {
  const double startTime = engine::Time::Now();
  while (true) {
    // Tested before the division below, so a duration of 0 ends the routine here and never becomes
    // a divisor.
    if (timer_ >= duration) {
      textObject->SetText("100%");
      co_return;
    }
    textObject->SetText(Percentage((engine::Time::Now() - startTime) / duration));
    co_await engine::NextFrame();
    timer_ += engine::Time::DeltaTime();
  }
}

void TextProgress::Reflect(engine::TypeBuilder<TextProgress>& b) {
  engine::RequiredField(b, "textObject", &TextProgress::textObject);
  engine::Field(b, "duration", &TextProgress::duration);
}

}  // namespace game
