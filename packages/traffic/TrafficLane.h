#pragma once

#include "engine/core/Component.h"

namespace traffic {

// A lane loop laid out in a scene: the object's children, in order, are the points the lane
// runs through (back from the last to the first). A child carrying a TrafficStop is also a stop
// line. A traffic manager without a road graph from code builds one from every TrafficLane in
// its scene when it starts.
class TrafficLane : public engine::Component {
 public:
  float speedLimit = 40.0f;  // km/h

  static void Reflect(engine::TypeBuilder<TrafficLane>& builder);
};

}  // namespace traffic
