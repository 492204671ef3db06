#include "game/rules/RulesComponents.h"

#include "engine/core/GameObject.h"
#include "game/rules/GreenLight.h"
#include "game/rules/RedLight.h"
#include "game/rules/TrafficLight.h"

namespace game {

void RegisterRulesComponents() {
  engine::RegisterComponent<TrafficLight>();
  engine::RegisterComponent<RedLight>();
  engine::RegisterComponent<GreenLight>();
}

}  // namespace game
