#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/script/CommandArgs.h"
#include "engine/script/CommandPattern.h"
#include "engine/script/ScriptLine.h"

namespace engine {

class ScenarioPlayer;

// One command a scenario line may give.
struct ScenarioCommand {
  using Run = std::function<void(ScenarioPlayer&, const CommandArgs&)>;
  // What can be checked before the play starts (a component type, an operation, a static):
  // returns the problem, or "" when the line is fine.
  using Check = std::function<std::string(const CommandArgs&)>;

  CommandPattern pattern;
  Run run;
  Check check;
};

// The commands a scenario understands. The engine's own come from Builtin(); the app adds
// those that know the packages (the ads call log) before it plays a script.
class ScenarioCommands {
 public:
  // content, load, frame, wait, frames, click, press, release, drag, type, key, hold, call, set,
  // move and the expectations (BuiltinCommands.cpp).
  static ScenarioCommands Builtin();

  // Throws std::logic_error when a command with the same keywords exists.
  void Add(std::string usage, ScenarioCommand::Run run, ScenarioCommand::Check check = {});

  // The command whose keywords start the line, the one with most keywords first ("set pref
  // int" before "set"); nullptr when none does.
  const ScenarioCommand* Find(const ScriptLine& line) const;
  std::vector<std::string> Usages() const;

 private:
  std::vector<ScenarioCommand> commands_;
};

}  // namespace engine
