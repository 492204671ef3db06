#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace game {

// A boom gate with an officer beside it: while the player's car is inside the gate's zone the
// boom stands open and the officer salutes. Every entry and exit acts again.
class Barrier : public engine::Behaviour {
 public:
  // The officer's animator, set in the scene; the gate's own is taken at start-up.
  engine::Ref<engine::Animator> policewoman;

  static void Reflect(engine::TypeBuilder<Barrier>& b);

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  void Open(bool open);

  engine::Ref<engine::Animator> animator;
};

}  // namespace game
