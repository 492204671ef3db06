#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/rules/TeachingPrompt.h"

namespace game {

// A stop sign whose zone lies in front of its line: the car must come to a standstill (1 km/h
// or less) somewhere inside before it drives on. Entering shows the teaching prompt in slow
// motion (0.5); the zone judges once per run and switches itself off when the car leaves.
class StopSign : public TeachingPrompt {
 public:
  static constexpr float kStandingKmh = 1.0f;
  static constexpr double kVerdictSeconds = 3.0;

  engine::Ref<engine::GameObject> SignFollowed;
  engine::Ref<engine::GameObject> SignNotFollowed;
  engine::Ref<engine::GameObject> Tutorial;
  // From entry until the car first stands; still set at exit means it never stood.
  bool PlayerIn = false;

  StopSign() : TeachingPrompt(Pace{.slowScale = 0.5f, .realTime = false, .autoDismiss = false}) {}

  static void Reflect(engine::TypeBuilder<StopSign>& b);

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
  // Delayed call: clears the verdict.
  void off();

  engine::GameObject& Prompt() override { return *Tutorial; }
};

}  // namespace game
