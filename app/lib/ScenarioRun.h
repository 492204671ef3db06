#pragma once

#include <filesystem>
#include <iosfwd>

namespace engine {
class Engine;
}

namespace app {

// Plays a scenario script against the installed game (drivetown [--headless] --script FILE): the
// engine's commands plus "expect ads CALL..." on the ads call log and, in a window,
// "screenshot FILE", with the game's selections reachable as statics. Returns the process exit
// code: 0 passed, 1 failed, 2 malformed.
int RunScenario(engine::Engine& engine, const std::filesystem::path& file, std::ostream& out);

}  // namespace app
