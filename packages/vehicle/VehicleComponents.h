#pragma once

namespace vehicle {

// Puts the vehicle package's components in the component type table, so scene files can name
// them. Call once at start-up (the app) or in a test's set-up; calling again is harmless.
void RegisterVehicleComponents();

}  // namespace vehicle
