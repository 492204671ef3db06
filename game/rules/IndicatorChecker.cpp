#include "game/rules/IndicatorChecker.h"

#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Fields.h"
#include "game/school/GameManager.h"
#include "game/school/PlayerZone.h"
#include "packages/vehicle/CarController.h"
#include "packages/vehicle/DashboardButton.h"

namespace game {

void IndicatorChecker::Reflect(engine::TypeBuilder<IndicatorChecker>& b) {
  b.Inherit<TeachingPrompt>();
  engine::Field(b, "LeftTurn", &IndicatorChecker::LeftTurn);
  engine::Field(b, "RightTurn", &IndicatorChecker::RightTurn);
  engine::Field(b, "tutorial", &IndicatorChecker::tutorial);
  engine::RequiredField(b, "UsedBlinker", &IndicatorChecker::UsedBlinker);
  engine::RequiredField(b, "BlinkerNotUsed", &IndicatorChecker::BlinkerNotUsed);
  engine::RequiredField(b, "Tutorial", &IndicatorChecker::Tutorial);
  b.Op("off", &IndicatorChecker::off);
}

namespace {

// The zone can reach partway round the corner: the signal must not cancel itself before the
// check has read it at the exit.
vehicle::CarController* SignallingCar(engine::Collider& other) {
  return other.gameObject().GetComponentInParent<vehicle::CarController>();
}

}  // namespace

void IndicatorChecker::OnTriggerEnter(engine::Collider& other) {
  if (!IsPlayerCar(other)) return;
  if (!holding_) {
    if (vehicle::CarController* car = SignallingCar(other)) {
      car->HoldSignals();
      holding_ = true;
    }
  }
  if (!tutorial) return;
  Teach();
}

void IndicatorChecker::OnTriggerExit(engine::Collider& other) {
  if (!IsPlayerCar(other)) return;
  gameObject().GetComponent<engine::BoxCollider>()->SetEnabled(false);
  HandleIndicatorCheck();
  if (holding_) {
    if (vehicle::CarController* car = SignallingCar(other)) car->ReleaseSignals();
    holding_ = false;
  }
  Invoke(&IndicatorChecker::off, kVerdictSeconds);
  // The slow motion itself runs on until the auto-dismiss.
  if (tutorial) Tutorial->SetActive(false);
  LeaveLine();
}

void IndicatorChecker::HandleIndicatorCheck() {
  GameManager& manager = *GameManager::Instance;
  if (LeftTurn) {
    HandleTurn(*manager.LeftButton, &GameManager::Left);
  } else if (RightTurn) {
    HandleTurn(*manager.RightButton, &GameManager::Right);
  }
}

void IndicatorChecker::HandleTurn(engine::GameObject& button, void (GameManager::*turnAction)()) {
  // Only the expected side's highlight counts: the other side's indicator is left as it is.
  if (!button.GetChild(1).activeSelf()) {
    BlinkerNotUsed->SetActive(true);
    return;
  }
  // The same click a tap gives: the car's own signal for that side goes off.
  if (auto* dashboard = button.GetComponentInParent<vehicle::DashboardButton>()) {
    dashboard->Click();
  }
  UsedBlinker->SetActive(true);
  (GameManager::Instance.Get().*turnAction)();
}

void IndicatorChecker::off() {
  BlinkerNotUsed->SetActive(false);
  UsedBlinker->SetActive(false);
  Retire();
  engine::Destroy(gameObject());
}

}  // namespace game
