/*
 * Finds the signal that holds a stop line by searching the light object's components, and reports
 * a wrong setup by throwing.
 */
#include "packages/traffic/TrafficStop.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/scene/Fields.h"

namespace traffic {

std::weak_ptr<const TrafficSignal> TrafficStop::Signal() const {
  const engine::GameObject* holder = light.TryGet();
  if (holder == nullptr) {
    throw std::runtime_error(Describe() + " has no light object to stop for");
  }
  for (const auto& component : holder->Components()) {
    // TrafficSignal does not derive from Component, so this casts across to another base of the
    // same object; the first match in component order wins.
    if (const auto* signal = dynamic_cast<const TrafficSignal*>(component.get())) {
      // Shares the component's lifetime without owning it.
      return std::shared_ptr<const TrafficSignal>(component, signal);
    }
  }
  throw std::runtime_error(Describe() + ": no component on '" + holder->Path() +
                           "' is a traffic signal");
}

void TrafficStop::Reflect(engine::TypeBuilder<TrafficStop>& builder) {
  engine::Field(builder, "light", &TrafficStop::light);
}

}  // namespace traffic
