#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"

namespace game {

// The splash screen's percentage counter: runs a text from 0% to "100%" over `duration`
// seconds of game time, once per creation.
class TextProgress : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> textObject;
  // Seconds from 0% to "100%"; 0 or less shows "100%" at once.
  float duration = 2.0f;

  // "37%": the whole-number percentage of a fraction of the way, clamped to 0..1.
  static std::string Percentage(double fraction);

  void Start() override;

  static void Reflect(engine::TypeBuilder<TextProgress>& b);

 private:
  engine::Routine DisplayPercentage();

  // The frame times summed since the counter started; it decides when the count is over, while
  // the figure shown comes from the game clock. The two advance together.
  float timer_ = 0.0f;
};

}  // namespace game
