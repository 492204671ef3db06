/*
 * Holds the commands a scenario may use and picks the one a line means. Add builds a pattern from
 * the usage text and refuses a name already taken; Find compares a line with every stored pattern.
 * Commands stay in the order they were added.
 */
#include "engine/script/ScenarioCommands.h"

#include <stdexcept>

#include "engine/script/BuiltinCommands.h"

namespace engine {

ScenarioCommands ScenarioCommands::Builtin() {
  ScenarioCommands commands;
  AddSceneCommands(commands);
  AddInterfaceCommands(commands);
  AddValueCommands(commands);
  AddExpectCommands(commands);
  return commands;
}

void ScenarioCommands::Add(std::string usage, ScenarioCommand::Run run,
                           ScenarioCommand::Check check) {
  CommandPattern pattern(std::move(usage));
  for (const ScenarioCommand& command : commands_) {
    if (command.pattern.Name() == pattern.Name()) {
      throw std::logic_error("two scenario commands are called \"" + pattern.Name() + "\"");
    }
  }
  // Growing the vector can move its elements, so pointers that Find gave out earlier must not be
  // used after an Add.
  commands_.push_back(ScenarioCommand{std::move(pattern), std::move(run), std::move(check)});
}

const ScenarioCommand* ScenarioCommands::Find(const ScriptLine& line) const {
  const ScenarioCommand* best = nullptr;
  for (const ScenarioCommand& command : commands_) {
    if (!command.pattern.Starts(line)) continue;
    // Strictly greater, so on a tie the command added first stays.
    if (best == nullptr || command.pattern.KeywordCount() > best->pattern.KeywordCount()) {
      best = &command;
    }
  }
  return best;
}

std::vector<std::string> ScenarioCommands::Usages() const {
  std::vector<std::string> usages;
  for (const ScenarioCommand& command : commands_) usages.push_back(command.pattern.usage());
  return usages;
}

}  // namespace engine
