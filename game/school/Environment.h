#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/scene/Prefab.h"

namespace game {

// Puts the scene's surroundings in place: at start-up it builds `environment` at the world
// origin and switches its own object off.
class Environment : public engine::Behaviour {
 public:
  engine::Ref<engine::Prefab> environment;

  static void Reflect(engine::TypeBuilder<Environment>& b);
  void Start() override;
};

}  // namespace game
