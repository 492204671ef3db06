/*
 * Shows the shared health count each physics step and fails the run once it is used up; Player is
 * what lowers the count and moves the slider.
 */
#include "game/school/HealthBar.h"

#include <string>

#include "engine/core/Registered.h"
#include "engine/scene/Fields.h"
#include "game/school/GameManager.h"

namespace game {

engine::Ref<HealthBar> HealthBar::instance;

void HealthBar::Reflect(engine::TypeBuilder<HealthBar>& b) {
  engine::Field(b, "healthBar", &HealthBar::healthBar);
  engine::Field(b, "textObject", &HealthBar::textObject);
  engine::Field(b, "School", &HealthBar::School);
}

void HealthBar::Awake() {
  engine::RegisterInstance(instance, *this);
  // The count is static and outlives the scene, so each new run has to refill it.
  health = 5;
}

void HealthBar::FixedUpdate() {
  textObject->SetText(std::to_string(health));
  if (health > 0) return;
  RunController& run = School ? *GameManager::Instance : *RunController::Mission(scene());
  run.Fail();
}

}  // namespace game
