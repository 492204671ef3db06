/*
 * Stamps start-up steps with wall-clock time and steady-clock time since construction, whether
 * marked directly or through the listener given to the scenes.
 */
#include "app/lib/StartTimeline.h"

#include <time.h>

#include <cstdio>

namespace app {

double WallClockSeconds() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

StartTimeline::StartTimeline(bool on) : on_(on), began_(std::chrono::steady_clock::now()) {
  Mark("main began");
}

void StartTimeline::Mark(std::string_view step) const {
  if (!on_) return;
  const double since =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - began_).count();
  // A string_view need not end in a zero byte, so its length is passed along.
  std::fprintf(stderr, "drivetown: start: %.6f s on the wall clock, %+.4f s: %.*s\n",
               WallClockSeconds(), since, static_cast<int>(step.size()), step.data());
}

engine::SceneManager::Timeline StartTimeline::Listener() const {
  if (!on_) return {};
  // The listener keeps a bare pointer to this timeline, which must outlive it.
  return [this](std::string_view step) { Mark(step); };
}

}  // namespace app
