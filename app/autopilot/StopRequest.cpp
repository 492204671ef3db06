#include "app/autopilot/StopRequest.h"

#include <csignal>

namespace app {

namespace {

// A signal handler may only set a flag like this one.
volatile std::sig_atomic_t stopRequested = 0;

extern "C" void OnTermSignal(int /*signal*/) {
  stopRequested = 1;
}

}  // namespace

void RequestStop() {
  stopRequested = 1;
}

bool StopRequested() {
  return stopRequested != 0;
}

void StopOnTermSignals() {
  std::signal(SIGTERM, OnTermSignal);
  std::signal(SIGINT, OnTermSignal);
}

}  // namespace app
