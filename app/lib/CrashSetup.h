#pragma once

#include <iosfwd>

namespace engine {
class Engine;
}

namespace app {

// Tells the crash reporter about the game (name, version, reports folder) and logs the report
// of a crash in an earlier run that the player has not been shown yet.
void SetUpCrashReports();

// drivetown --crash-reports: every kept report, newest first, with its time and cause.
int ListCrashReports(std::ostream& out);

// drivetown --crash-test: once the reporter is on, the game crashes on purpose (a null pointer
// written to), so the whole path from the fault to the report can be tried. Gives up with an
// error, and ends the game with status 1, if the reporter does not come on within 10 s.
void InstallCrashTest(engine::Engine& engine);

}  // namespace app
