#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Random.h"
#include "engine/physics/Rigidbody.h"
#include "game/school/RunController.h"
#include "packages/vehicle/CarController.h"

namespace game {

// The mission car: enables its controller and pays for what it hits. Obstacles and other
// cars cost a point of the shared health bar, a warning sound, a flash, a face and, 2.5 s
// later, a fine; a fire zone empties the bar with the same feedback, a zone tagged "Fail"
// empties it silently.
class ParkingPlayer : public engine::Behaviour {
 public:
  static constexpr int kCrashFine = 200;
  static constexpr double kFeedbackSeconds = 2.5;

  static engine::Ref<ParkingPlayer> Instance;

  engine::Ref<engine::GameObject> Interior;
  engine::Ref<engine::GameObject> Body;
  engine::Ref<engine::Rigidbody> rb;

  static void Reflect(engine::TypeBuilder<ParkingPlayer>& b);

  void Awake() override;
  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnCollisionEnter(const engine::Collision& collision) override;

  // Delayed call: books one crash's fine and clears the feedback of every crash so far.
  void noteOff();

  RunController::FailCause failCause() const { return failCause_; }

 private:
  void Crash(engine::AudioSource& sound);
  void CrashEffects();
  // A fatal zone: the bar empties at once.
  void EmptyHealth();

  engine::Ref<vehicle::CarController> carController;
  engine::Random random_{0x5eed};
  RunController::FailCause failCause_ = RunController::FailCause::None;
};

}  // namespace game
