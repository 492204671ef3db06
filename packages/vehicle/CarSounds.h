#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
struct Collision;
}

namespace vehicle {

class CarController;

// What the car sounds like in one moment, worked out from what it is doing. Kept apart from the
// component so the curves can be checked without a running car.
struct CarSoundLevels {
  float enginePitch = 1.0f;
  float engineVolume = 0.0f;
  float tyreVolume = 0.0f;
  float tyrePitch = 1.0f;
};

// The car as heard: the engine (a looping hum whose pitch follows the revs and whose loudness
// follows the throttle), the tyres squealing under hard braking, a locked handbrake or a slide,
// the indicator ticking with its lamp, and a thump on every hard knock. It listens to the car
// controller on its own object; the sources are set in the scene (the engine and tyre loops on
// sources of their own, because each plays at its own pitch).
class CarSounds : public engine::Behaviour {
 public:
  // Set in the scene.
  engine::Ref<engine::AudioSource> engineSource;  // loops its clip while the car is driven
  engine::Ref<engine::AudioSource> tyreSource;    // loops its clip, silent until the tyres slip
  engine::Ref<engine::AudioSource> effectSource;  // indicator ticks and knocks, at pitch 1
  engine::Ref<engine::AudioClip> tick;            // the indicator lamp lighting
  engine::Ref<engine::AudioClip> tock;            // ... and going out
  engine::Ref<engine::AudioClip> crash;
  // The revs at which the engine clip plays as recorded.
  float referenceRpm = 1200.0f;
  float idleVolume = 0.35f;
  float fullThrottleVolume = 0.8f;
  float tyreVolume = 0.7f;
  // Slowing down harder than this (m/s²) starts the squeal; twice as hard is full.
  float squealDeceleration = 5.5f;
  // Sliding sideways faster than this (m/s) starts the squeal too.
  float squealSlide = 2.5f;
  // Knocks slower than this (m/s, the two bodies' closing speed) make no crash sound.
  float crashSpeed = 2.0f;

  // The levels for a car at `rpm` with `throttle` (0..1), moving forwards at `speed` m/s, slowing
  // by `deceleration` m/s² and sliding sideways at `slide` m/s, with the handbrake `handbrake`.
  CarSoundLevels Levels(float rpm, float throttle, float speed, float deceleration, float slide,
                        bool handbrake) const;

  // How loud the tyres are now, after smoothing (0..1).
  float tyreAmount() const { return tyreAmount_; }

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

  static void Reflect(engine::TypeBuilder<CarSounds>& builder);

 private:
  CarController* Car();
  void StartLoops();
  void SetLoopsPaused(bool paused);

  engine::Ref<CarController> car_;
  float lastSpeed_ = 0.0f;
  bool haveLastSpeed_ = false;
  float engineVolume_ = 0.0f;
  float tyreAmount_ = 0.0f;
  bool leftLamp_ = false;
  bool rightLamp_ = false;
  bool paused_ = false;
  bool started_ = false;
  // Game seconds until another knock may sound: one collision makes several contacts.
  float crashCooldown_ = 0.0f;
};

}  // namespace vehicle
