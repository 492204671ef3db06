#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace game {

// A crane in a mission that swings over the car as it drives in: for 15 s of game time the
// crane moves, the driving controls are hidden and the car is held back by drag. Each entry
// runs the whole sequence and schedules its own end; leaving the zone ends nothing.
class CraneTrigger : public engine::Behaviour {
 public:
  static constexpr double kHoldSeconds = 15.0;
  static constexpr float kHoldDrag = 1.0f;

  engine::Ref<engine::Animator> anim;

  static void Reflect(engine::TypeBuilder<CraneTrigger>& b);

  void OnTriggerEnter(engine::Collider& other) override;

 private:
  void wait();
};

}  // namespace game
