#pragma once

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

// One goal on a level's route. Passing it plays its sound, starts its animation, shows its
// effect (child 1), brings the next goal to life, turns the guide arrow to it, and removes this
// checkpoint 2 seconds later. Only the first checkpoint of a level is active at the start.
class Checkpoint : public engine::Behaviour {
 public:
  // The level's first checkpoint: the first one woken in the running scene.
  static engine::Ref<Checkpoint> Instance;

  engine::Ref<engine::AudioSource> sound;
  // The next checkpoint or the level's finish point, inactive until this one is passed.
  engine::Ref<engine::GameObject> Next;

  static void Reflect(engine::TypeBuilder<Checkpoint>& b);

  void Awake() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  // Delayed call: the passed checkpoint leaves the road.
  void wait();

  engine::Ref<engine::Animator> animator;
  // Passed once: driving back through it in its last 2 seconds must not turn the arrow back
  // to a goal that may already be behind the car.
  bool passed_ = false;
};

}  // namespace game
