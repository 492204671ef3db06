#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

namespace game {

// A hint that belongs to a stretch of road: each time its object is shown it hides itself again
// after `seconds` of game time, so an instruction about a light or a turn the car has left
// behind does not ride along to the finish. A pause holds the count.
class HideAfter : public engine::Behaviour {
 public:
  float seconds = 8.0f;

  void OnEnable() override;

  static void Reflect(engine::TypeBuilder<HideAfter>& builder);

 private:
  engine::Routine Countdown();
};

}  // namespace game
