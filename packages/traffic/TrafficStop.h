#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "packages/traffic/TrafficSignal.h"

namespace engine {
class GameObject;
}

namespace traffic {

// Marks a point of a TrafficLane as a stop line held by a light: the object set as `light`
// carries a component that is a TrafficSignal (the game's traffic light).
class TrafficStop : public engine::Component {
 public:
  engine::Ref<engine::GameObject> light;

  // The signal on `light`, kept weakly: it goes with its object. Throws std::runtime_error
  // naming the object when `light` is empty or carries no signal.
  std::weak_ptr<const TrafficSignal> Signal() const;

  static void Reflect(engine::TypeBuilder<TrafficStop>& builder);
};

}  // namespace traffic
