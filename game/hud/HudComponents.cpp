/*
 * Makes the heads-up display's component types, the seatbelt lamp among them, known to the engine
 * in one call, one registration per class, with no state kept here.
 */
#include "game/hud/HudComponents.h"

#include "engine/core/GameObject.h"
#include "game/hud/ArrowMount.h"
#include "game/hud/Minimap.h"
#include "game/hud/ReverseHint.h"
#include "game/hud/RouteGuide.h"
#include "game/hud/SeatbeltLamp.h"
#include "game/hud/Speedometer.h"

namespace game {

void RegisterHudComponents() {
  engine::RegisterComponent<ArrowMount>();
  engine::RegisterComponent<RouteGuide>();
  engine::RegisterComponent<Minimap>();
  engine::RegisterComponent<Speedometer>();
  engine::RegisterComponent<ReverseHint>();
  engine::RegisterComponent<SeatbeltLamp>();
}

}  // namespace game
