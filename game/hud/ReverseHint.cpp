/*
 * Adds up frame time while the car stands braked in a forward gear or neutral, away from a light.
 * When the total reaches holdSeconds, the hint goes up and its countdown starts. From then on
 * Update runs only that countdown, since shown_ is never cleared.
 */
#include "game/hud/ReverseHint.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/scene/Fields.h"
#include "game/hud/PlayerCar.h"
#include "packages/vehicle/CarController.h"
#include "packages/vehicle/Gearbox.h"

namespace game {

namespace {

// Slower than this (m/s) the car counts as standing.
constexpr float kStanding = 0.3f;
constexpr float kPressed = 0.5f;

}  // namespace

void ReverseHint::Reflect(engine::TypeBuilder<ReverseHint>& b) {
  engine::Field(b, "Hint", &ReverseHint::Hint);
  engine::Field(b, "LightPanel", &ReverseHint::LightPanel);
  engine::Field(b, "holdSeconds", &ReverseHint::holdSeconds);
  engine::Field(b, "showSeconds", &ReverseHint::showSeconds);
}

void ReverseHint::Start() {
  Hint->SetActive(false);
}

void ReverseHint::Update() {
  const float seconds = engine::Time::DeltaTime();
  if (shown_) {
    // Once left_ drops to zero or below it stays there, so the hint is hidden just once.
    if (left_ > 0.0f) {
      left_ -= seconds;
      if (left_ <= 0.0f) Hint->SetActive(false);
    }
    return;
  }
  const vehicle::CarController* car = PlayerCar();
  const engine::GameObject* light = LightPanel.TryGet();
  const bool atLight = light != nullptr && light->activeInHierarchy();
  const bool standingOnBrake = !atLight && car != nullptr && car->IsActiveAndEnabled() &&
                               car->AppliedInput().brake >= kPressed &&
                               std::fabs(car->ForwardSpeed()) < kStanding &&
                               car->CurrentGear() != vehicle::Gearbox::kReverse;
  // The stop must be unbroken: one frame off the brake after 1.9 s puts the count back to zero.
  held_ = standingOnBrake ? held_ + seconds : 0.0f;
  if (held_ < holdSeconds) return;
  shown_ = true;
  left_ = showSeconds;
  Hint->SetActive(true);
}

}  // namespace game
