#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/rules/TeachingPrompt.h"

namespace game {

class GameManager;

// Guards the approach to a turn: when the car leaves the zone, the indicator for the turn's
// side must be on. If it is, the check switches it off again, as a driver does once round the
// corner. Checks marked `tutorial` show the teaching prompt on entry, in a real-time variant
// that dismisses itself after 3 seconds. The zone judges once and then removes itself.
class IndicatorChecker : public TeachingPrompt {
 public:
  static constexpr double kVerdictSeconds = 3.0;

  bool LeftTurn = false;
  // Consulted only when `LeftTurn` is not set.
  bool RightTurn = false;
  bool tutorial = false;
  engine::Ref<engine::GameObject> UsedBlinker;
  engine::Ref<engine::GameObject> BlinkerNotUsed;
  engine::Ref<engine::GameObject> Tutorial;

  IndicatorChecker()
      : TeachingPrompt(Pace{.slowScale = 0.5f, .realTime = true, .autoDismiss = true}) {}

  static void Reflect(engine::TypeBuilder<IndicatorChecker>& b);

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
  // Delayed call: clears the verdicts and removes the check.
  void off();

  engine::GameObject& Prompt() override { return *Tutorial; }

 private:
  void HandleIndicatorCheck();
  void HandleTurn(engine::GameObject& button, void (GameManager::*turnAction)());

  // Whether this zone is keeping the car's signals from cancelling themselves.
  bool holding_ = false;
};

}  // namespace game
