#pragma once

#include "packages/vehicle/DriverInput.h"

namespace vehicle {

// Anything in a scene that a driver drives the player's car with (the on-screen controls).
class DriverInputSource {
 public:
  virtual ~DriverInputSource() = default;
  // What this source asks for now; false when it is switched off and asks for nothing.
  virtual bool ReadDriverInput(DriverInput& input) const = 0;
  // Whether a driver could work it now: not covered by a panel or a notice.
  virtual bool WithinReach() const { return true; }
};

}  // namespace vehicle
