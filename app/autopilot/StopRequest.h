#pragma once

namespace app {

// A request from outside the game to end an autoplay run: SIGTERM or Ctrl+C in a headless run,
// or the player closing the window. The driver stops at its next frame.
void RequestStop();
bool StopRequested();
// From now on SIGTERM and SIGINT request a stop instead of ending the process mid-frame.
void StopOnTermSignals();

// Thrown out of the autopilot's frames once a stop was requested.
struct AutoplayStopped {};

}  // namespace app
