#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody.h"
#include "game/school/RunController.h"
#include "packages/vehicle/CarController.h"

namespace game {

// The game's hook on the player's car: enables the car controller, reacts to the zones the car
// drives into (seat-belt check, fatal zones, tutorial zones) and takes damage from traffic.
class Player : public engine::Behaviour {
 public:
  static engine::Ref<Player> Instance;

  engine::Ref<engine::GameObject> Interior;
  engine::Ref<engine::GameObject> Body;
  engine::Ref<engine::Rigidbody> rb;
  bool seatbelt = false;

  // What failed the run, for the fail panel to say.
  using FailCause = RunController::FailCause;
  FailCause failCause() const { return failCause_; }
  // The first cause that fails a run is the one the fail panel names.
  void NoteFailCause(FailCause cause) {
    if (failCause_ == FailCause::None) failCause_ = cause;
  }

  static void Reflect(engine::TypeBuilder<Player>& b);
  // A hit the driver should feel: the device vibrates when the player allows it.
  static void Vibrate();

  void Awake() override;
  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnCollisionEnter(const engine::Collision& collision) override;

 private:
  // Each zone the car enters is judged in its own routine.
  engine::Routine Entered(engine::Ref<engine::GameObject> zone);

  engine::Ref<vehicle::CarController> carController;
  FailCause failCause_ = FailCause::None;
};

}  // namespace game
