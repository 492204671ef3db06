#pragma once

namespace game {

// Makes the Driving School's components known to scene files.
void RegisterSchoolComponents();

}  // namespace game
