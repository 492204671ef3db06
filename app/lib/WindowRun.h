#pragma once

#include <functional>

#include "app/lib/CommandLine.h"

namespace engine {
class Engine;
}

namespace app {

// Plays the engine's active scene in a window on the real clock: opens a 1280 x 720 resizable,
// high-DPI window (F11 or Alt+Enter toggles fullscreen), draws with OpenGL, plays sound on the
// audio device and feeds mouse, touch, keyboard and gamepad input. Runs until the window is
// closed or `--frames` frames have been drawn, then writes `--screenshot` and prints the
// `--fps` statistics. Without a display, SDL_VIDEODRIVER=offscreen draws the same pictures.
// `install` installs the game on a thread of its own while the window, its GL context and the
// renderer come up (it must not touch SDL or GL, nor run a component's callbacks); `open` then
// opens the first scene on this thread. A result other than 0 from either ends the run with
// that exit code before anything is drawn.
// With `drive`, the same window is driven by it instead of the real clock: `drive` runs the
// engine's frames itself (the autopilot on the virtual clock) and every frame it runs is drawn
// and shown; the run returns what `drive` returns.
// Returns the process exit code; failures are printed with what went wrong.
int RunWindowed(engine::Engine& engine, const Options& options, const std::function<int()>& install,
                const std::function<int()>& open, const std::function<int()>& drive = {});

}  // namespace app
