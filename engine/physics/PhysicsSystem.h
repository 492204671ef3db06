#pragma once

#include "engine/core/EngineSystem.h"

namespace engine {

// Steps the active scene's physics world in every fixed step, right after FixedUpdate, and
// sends its trigger and collision callbacks. Add one to the engine:
// engine.AddSystem(std::make_unique<engine::PhysicsSystem>()).
class PhysicsSystem final : public EngineSystem {
 public:
  void FixedStep(Scene& scene, double step) override;
};

}  // namespace engine
