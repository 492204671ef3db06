#pragma once

#include <iosfwd>
#include <vector>

#include "app/autopilot/MissionRun.h"

namespace engine {
class Engine;
}

namespace app {

struct Options;

// One run of an autoplay: a Driving School level, or a mission of the Parking or One-Touch list
// (numbers are indices from 0).
struct AutoplayItem {
  enum class Kind { Level, Parking, OneTouch };
  Kind kind = Kind::Level;
  int number = 0;
};

// Plays Driving School levels and missions with the autopilot, headless on the virtual clock,
// the way a player would: the engine-start or tutorial buttons, the seat belt, the drive (or
// the manoeuvre into the spot), and the complete panel. For each run it prints a header
// ("Level 3:", "Parking 1:", "One-Touch 6:"), the verdicts shown or the crashes, the reward,
// rewards, fines and total, the cash before and after and the completion key written.
//
// Returns 0 when every run was completed within its time limit (missions without a crash), the
// cash grew by the sum of the totals shown and the writes reached the store; otherwise prints
// where the car was and what it was doing, or that the progress was not saved, and returns 1.
// Error lines of the log show on standard error meanwhile. "all" plays every level, then every
// Parking and every One-Touch mission of the scenes the game has.
//
// A stop requested meanwhile (StopRequest) ends the run at its next frame with 130.
int RunAutoplay(engine::Engine& engine, const Options& options);
// The runs the options ask for, checked against what the game holds (it loads the scenes to
// count): 0, or the exit status of a refusal, whose reason it prints (a number the game lacks
// is an error naming what there is, 2).
int AutoplayItems(engine::Engine& engine, const Options& options, std::vector<AutoplayItem>& items);
// The number of Driving School levels the shipped scene holds (it loads the scene to count).
int DrivingSchoolLevelCount(engine::Engine& engine);
int RunAutoplay(engine::Engine& engine, const std::vector<AutoplayItem>& items, std::ostream& out);
int RunAutoplay(engine::Engine& engine, const std::vector<int>& levels, std::ostream& out);

}  // namespace app
