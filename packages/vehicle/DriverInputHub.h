#pragma once

#include <cstddef>
#include <vector>

#include "packages/vehicle/DriverInput.h"
#include "packages/vehicle/DriverInputSource.h"

namespace engine {
class Scene;
}

namespace vehicle {

// The driving sources of one scene (scene.Service<DriverInputHub>()). On-screen controls join
// while they are enabled, so the car reads them without searching the scene every step.
class DriverInputHub {
 public:
  explicit DriverInputHub(engine::Scene& /*scene*/) {}

  void Add(DriverInputSource& source);
  void Remove(DriverInputSource& source);
  size_t SourceCount() const { return sources_.size(); }

  // The strongest request of every source that is on; nothing pressed when none is.
  DriverInput Read() const;
  // Whether any source is on and within reach: the on-screen controls could drive now.
  bool AnyWithinReach() const;

 private:
  std::vector<DriverInputSource*> sources_;
};

}  // namespace vehicle
