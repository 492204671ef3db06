#include "engine/physics/PhysicsSystem.h"

#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void PhysicsSystem::FixedStep(Scene& scene, double step) {
  // A scene without colliders or bodies never made a world, and has nothing to step.
  if (auto* world = scene.FindService<PhysicsWorld>()) world->Step(step);
}

}  // namespace engine
