#pragma once

#include "engine/core/Behaviour.h"

namespace game {

// On a verdict object: books its coins into the level's rewards each time it is shown.
class reward : public engine::Behaviour {
 public:
  int coins = 1000;

  static void Reflect(engine::TypeBuilder<reward>& b);
  void OnEnable() override;
};

// On a verdict object: books its (negative) coins into the level's fines each time it is shown.
class fine : public engine::Behaviour {
 public:
  int coins = -500;

  static void Reflect(engine::TypeBuilder<fine>& b);
  void OnEnable() override;
};

}  // namespace game
