#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

class ZebraCrossing;

// A pedestrian of a zebra crossing, with a trigger of their own. Leaving the collider tagged
// "Crossing" that covers the road means they are across; the player's car driving into them
// stops the car dead, sounds the accident, plays the fall and fails the level 3 seconds later.
class Crossing : public engine::Behaviour {
 public:
  static constexpr double kFailSeconds = 3.0;

  engine::Ref<engine::Animator> WalkAnimation;
  engine::Ref<ZebraCrossing> cross;
  bool hit = false;

  static void Reflect(engine::TypeBuilder<Crossing>& b);

  // Between the pavements: drivers wait while anyone is.
  bool onRoad() const { return onRoad_; }
  // Set off and not yet across, on the road or still stepping towards it.
  bool OnTheWay() const;

  // Someone about to step off the pavement holds back while a town car that cannot stop
  // comes over the crossing.
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  engine::Routine Accident();

  bool onRoad_ = false;
  bool across_ = false;
  bool waiting_ = false;
};

}  // namespace game
