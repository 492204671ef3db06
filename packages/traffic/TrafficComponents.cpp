/*
 * Makes the traffic components known to the engine in one call; TrafficSignal is not among them
 * because it is a plain interface, not a component.
 */
#include "packages/traffic/TrafficComponents.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "packages/traffic/TrafficCar.h"
#include "packages/traffic/TrafficLane.h"
#include "packages/traffic/TrafficManager.h"
#include "packages/traffic/TrafficStop.h"

namespace traffic {

void RegisterTrafficComponents() {
  engine::RegisterComponent<TrafficManager>();
  engine::RegisterComponent<TrafficCar>();
  engine::RegisterComponent<TrafficLane>();
  engine::RegisterComponent<TrafficStop>();
}

}  // namespace traffic
