/*
 * Exposes a lane's speed limit, in km/h, as its one reflected field.
 */
#include "packages/traffic/TrafficLane.h"

#include "engine/scene/Fields.h"

namespace traffic {

void TrafficLane::Reflect(engine::TypeBuilder<TrafficLane>& builder) {
  engine::Field(builder, "speedLimit", &TrafficLane::speedLimit);
}

}  // namespace traffic
