/*
 * Books coins when a verdict object is enabled, passing the object along; GameManager::Instance
 * must be set before either component is enabled.
 */
#include "game/school/reward.h"

#include "engine/scene/Fields.h"
#include "game/school/GameManager.h"

namespace game {

void reward::Reflect(engine::TypeBuilder<reward>& b) {
  engine::Field(b, "coins", &reward::coins);
}

void reward::OnEnable() {
  GameManager::Instance->BookReward(coins, gameObject());
}

void fine::Reflect(engine::TypeBuilder<fine>& b) {
  engine::Field(b, "coins", &fine::coins);
}

void fine::OnEnable() {
  GameManager::Instance->BookFine(coins, gameObject());
}

}  // namespace game
