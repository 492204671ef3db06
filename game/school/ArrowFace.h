#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Quat.h"

namespace game {

// The guide arrow: turns, at a limited speed and without overshooting, to face whatever goal of
// the route is live. It must start after the level's root is active, as it takes the level's
// first checkpoint as its first goal.
class ArrowFace : public engine::Behaviour {
 public:
  static engine::Ref<ArrowFace> Instance;

  // The goal pointed at: a checkpoint or the finish point.
  engine::Ref<engine::Transform> cam;
  // Degrees per second at the most.
  float rotationSpeed = 5.0f;

  static void Reflect(engine::TypeBuilder<ArrowFace>& b);

  void Start() override;
  void FixedUpdate() override;

 private:
  engine::Quat targetRotation;
};

}  // namespace game
