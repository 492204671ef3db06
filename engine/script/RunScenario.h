#pragma once

#include <filesystem>
#include <iosfwd>

#include "engine/script/ScenarioCommands.h"

namespace engine {

class Engine;

// Exit codes of a scenario run, as the command line returns them.
inline constexpr int kScenarioPassed = 0;
inline constexpr int kScenarioFailed = 1;     // an expectation failed or a step could not run
inline constexpr int kScenarioMalformed = 2;  // unreadable file or malformed lines: nothing ran

// Reads the scenario file, checks every line, then plays it against the engine on its virtual
// clock, writing failures and a summary to `out`. Register every component type and static
// (and any extra command in `commands`) first.
int RunScenario(Engine& engine, const std::filesystem::path& file, std::ostream& out,
                const ScenarioCommands& commands = ScenarioCommands::Builtin());

}  // namespace engine
