/*
 * Turns scenario text into steps ready to run, with one problem for each bad line. A line is split
 * into words, matched to a command, read by that command's pattern and passed to its check; the
 * first stage that fails ends the work on that line. The steps keep pointers into the
 * ScenarioCommands, which must outlive the Scenario and gain no commands while it is in use.
 */
#include "engine/script/Scenario.h"

namespace engine {

namespace {

std::string UnknownCommand(const ScriptLine& line, const ScenarioCommands& commands) {
  std::string known;
  for (const std::string& usage : commands.Usages()) {
    const std::string first = usage.substr(0, usage.find(' '));
    // Lists a first word once even if several commands share it; the space and comma around it
    // keep "frame" from being found inside "frames".
    if ((known + ",").find(" " + first + ",") == std::string::npos) known += " " + first + ",";
  }
  if (!known.empty()) known.pop_back();
  return "unknown command \"" + line.words().front().text + "\" (commands:" + known + ")";
}

}  // namespace

Scenario Scenario::Parse(std::string_view text, const ScenarioCommands& commands,
                         std::vector<ScenarioProblem>& problems) {
  Scenario scenario;
  int number = 0;
  size_t start = 0;
  // With <=, a text ending in a newline yields one more, empty line, which is skipped as blank but
  // still counted.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view source = text.substr(start, end - start);
    start = end + 1;
    ++number;
    std::string error;
    auto line = ScriptLine::Split(source, number, error);
    if (line && line->IsBlank()) continue;
    const ScenarioCommand* command = line ? commands.Find(*line) : nullptr;
    if (line && command == nullptr) error = UnknownCommand(*line, commands);
    std::optional<CommandArgs> args;
    if (command != nullptr) args = command->pattern.Match(*line, error);
    if (args && command->check) error = command->check(*args);
    if (!args || !error.empty()) {
      problems.push_back({number, error});
      continue;
    }
    scenario.steps_.push_back(ScenarioStep{number, command, std::move(*args)});
  }
  return scenario;
}

}  // namespace engine
