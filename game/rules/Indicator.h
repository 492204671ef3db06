#pragma once

#include "engine/core/Behaviour.h"

namespace game {

// Marks a car's turn-signal lamp group, so the scene says which objects are indicators.
class Indicator : public engine::Behaviour {
 public:
  static void Reflect(engine::TypeBuilder<Indicator>& b);
};

}  // namespace game
