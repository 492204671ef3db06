/*
 * Registers the layers first and then the rule components, one template call for each class.
 */
#include "game/rules/RulesComponents.h"

#include "engine/core/GameObject.h"
#include "game/core/Tags.h"
#include "game/rules/Barrier.h"
#include "game/rules/CraneTrigger.h"
#include "game/rules/Crossing.h"
#include "game/rules/GreenLight.h"
#include "game/rules/Indicator.h"
#include "game/rules/IndicatorChecker.h"
#include "game/rules/RedLight.h"
#include "game/rules/StopSign.h"
#include "game/rules/TrafficLight.h"
#include "game/rules/ZebraCrossing.h"

namespace game {

void RegisterRulesComponents() {
  RegisterLayers();
  // The bases VerdictZone and TeachingPrompt are absent from this list: each has a pure virtual
  // method, so no object of it can exist, and only classes that fill it in, such as RedLight, are
  // registered.
  engine::RegisterComponent<Barrier>();
  engine::RegisterComponent<CraneTrigger>();
  engine::RegisterComponent<TrafficLight>();
  engine::RegisterComponent<RedLight>();
  engine::RegisterComponent<GreenLight>();
  engine::RegisterComponent<StopSign>();
  engine::RegisterComponent<IndicatorChecker>();
  engine::RegisterComponent<Indicator>();
  engine::RegisterComponent<ZebraCrossing>();
  engine::RegisterComponent<Crossing>();
}

}  // namespace game
