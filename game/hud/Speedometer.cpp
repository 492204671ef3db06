#include "game/hud/Speedometer.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/scene/Fields.h"
#include "game/hud/PlayerCar.h"
#include "game/school/GameManager.h"
#include "game/school/StartTutorial.h"
#include "packages/vehicle/CarController.h"
#include "packages/vehicle/Gearbox.h"

namespace game {

namespace {

const engine::Color kSignalLit{0.30f, 0.95f, 0.40f, 1.0f};
const engine::Color kSignalDark{1.0f, 1.0f, 1.0f, 0.25f};

}  // namespace

void Speedometer::Reflect(engine::TypeBuilder<Speedometer>& b) {
  engine::Field(b, "SpeedText", &Speedometer::SpeedText);
  engine::Field(b, "GearText", &Speedometer::GearText);
  engine::Field(b, "LeftSignal", &Speedometer::LeftSignal);
  engine::Field(b, "RightSignal", &Speedometer::RightSignal);
}

const char* Speedometer::GearLetter(bool engineRunning, bool reverse) {
  if (!engineRunning) return "N";
  return reverse ? "R" : "D";
}

namespace {

// The first lesson starts the vehicle with its own first button instead of the engine-start card.
bool TutorialBeforeStart() {
  const StartTutorial* tutorial = StartTutorial::Instance.TryGet();
  if (tutorial == nullptr || !tutorial->gameObject().activeInHierarchy()) return false;
  if (tutorial->Button.size() == 0) return false;
  const engine::GameObject* start = tutorial->Button[0].TryGet();
  return start != nullptr && start->activeInHierarchy();
}

}  // namespace

void Speedometer::Update() {
  const vehicle::CarController* car = PlayerCar();
  const float kmh = car != nullptr ? car->CurrentSpeed() : 0.0f;
  SpeedText->SetText(std::to_string(static_cast<int>(std::lround(kmh))));
  // The driver has the car while the driving controls are up and the engine-start card is
  // gone: not before the engine starts, after the finish or in a failed run.
  const GameManager* run = GameManager::Instance.TryGet();
  const engine::GameObject* controls = run != nullptr ? run->Controls.TryGet() : nullptr;
  const engine::GameObject* engineStart = run != nullptr ? run->EngineStart.TryGet() : nullptr;
  const bool running = car != nullptr && controls != nullptr && controls->activeInHierarchy() &&
                       (engineStart == nullptr || !engineStart->activeInHierarchy()) &&
                       !TutorialBeforeStart();
  const bool reverse = car != nullptr && car->CurrentGear() == vehicle::Gearbox::kReverse;
  GearText->SetText(GearLetter(running, reverse));
  const auto lamp = [&](vehicle::Side side) {
    return car != nullptr && car->SignalOn(side) && car->SignalLampLit(side);
  };
  LeftSignal->SetColor(lamp(vehicle::Side::Left) ? kSignalLit : kSignalDark);
  RightSignal->SetColor(lamp(vehicle::Side::Right) ? kSignalLit : kSignalDark);
}

}  // namespace game
