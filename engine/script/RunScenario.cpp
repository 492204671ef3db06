/*
 * Takes one scenario file from its path to an exit code. It reads the whole text, has
 * Scenario::Parse check it, and hands the steps to a ScenarioPlayer. A single bad line is enough
 * to keep every step from running.
 */
#include "engine/script/RunScenario.h"

#include <fstream>
#include <ostream>
#include <sstream>
#include <string_view>

#include "engine/script/Scenario.h"
#include "engine/script/ScenarioPlayer.h"

namespace engine {

int RunScenario(Engine& engine, const std::filesystem::path& file, std::ostream& out,
                const ScenarioCommands& commands) {
  const std::string fileName = file.string();
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    out << fileName << ": cannot read the scenario file\n";
    return kScenarioMalformed;
  }
  std::ostringstream text;
  text << in.rdbuf();
  // A view into the buffer of `text`, which must stay alive and unchanged while the script is
  // parsed.
  std::string_view script = text.view();
  // Editors on some systems start a UTF-8 file with a byte-order mark.
  if (script.starts_with("\xEF\xBB\xBF")) script.remove_prefix(3);
  std::vector<ScenarioProblem> problems;
  const Scenario scenario = Scenario::Parse(script, commands, problems);
  if (!problems.empty()) {
    for (const ScenarioProblem& problem : problems) {
      out << fileName << ":" << problem.line << ": " << problem.text << "\n";
    }
    out << fileName << ": " << problems.size() << (problems.size() == 1 ? " line" : " lines")
        << " to fix; nothing was played\n";
    return kScenarioMalformed;
  }
  // The steps point into `commands`, so it has to outlive Play; a default Builtin() argument does,
  // as it lives until the caller's full expression ends.
  ScenarioPlayer player(engine, fileName, file.parent_path(), out);
  return player.Play(scenario);
}

}  // namespace engine
