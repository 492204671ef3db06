#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/scene/List.h"

namespace game {

// The spoiler set of a car model, in the showroom and in play: when the car is made it shows
// the spoiler saved under "SpoilerNo" (one choice for every car). The models sit hidden in the
// car; entry 0 is the free default.
class Spoiler : public engine::Behaviour {
 public:
  // The first set made while no live one is registered; statics outlive scene loads.
  static inline engine::Ref<Spoiler> instance;

  engine::List<engine::Ref<engine::GameObject>> spoilers;

  void Awake() override;

  static void Reflect(engine::TypeBuilder<Spoiler>& b);
};

}  // namespace game
