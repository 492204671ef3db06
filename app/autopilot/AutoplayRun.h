#pragma once

#include <iosfwd>
#include <vector>

namespace engine {
class Engine;
}

namespace app {

struct Options;

// Plays Driving School levels with the autopilot, headless on the virtual clock, the way a
// player would: the engine-start or tutorial buttons, the seat belt, the drive, and the complete
// panel's Next button. For each level it prints the verdicts shown, the level reward, rewards,
// fines and total, the cash before and after and the completion key written.
//
// Returns 0 when every level was completed within its time limit and its writes reached the
// store; otherwise prints where the car was and what it was waiting for, or that the progress
// was not saved, and returns 1. Error lines of the log show on standard error meanwhile.
//
// A stop requested meanwhile (StopRequest) ends the run at its next frame with 130.
int RunAutoplay(engine::Engine& engine, const Options& options);
// The number of Driving School levels the shipped scene holds (it loads the scene to count).
int DrivingSchoolLevelCount(engine::Engine& engine);
int RunAutoplay(engine::Engine& engine, const std::vector<int>& levels, std::ostream& out);

}  // namespace app
