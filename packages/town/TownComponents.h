#pragma once

namespace town {

// Makes the town's component types known to scene files.
void RegisterTownComponents();

}  // namespace town
