#pragma once

#include <chrono>
#include <string_view>

#include "engine/core/SceneManager.h"

namespace app {

// Seconds since 1970 on the wall clock, which a script starting the game can read too.
double WallClockSeconds();

// --profile-start: each step of the game's start (and of every scene load after it) as it
// happens, on standard error, with the wall clock a script starting the game can compare with
// and the seconds since main began. Switched off, it says nothing and costs nothing.
class StartTimeline {
 public:
  explicit StartTimeline(bool on);
  void Mark(std::string_view step) const;
  // What the scenes hear their loads' steps through; empty when switched off.
  engine::SceneManager::Timeline Listener() const;

 private:
  bool on_;
  std::chrono::steady_clock::time_point began_;
};

}  // namespace app
