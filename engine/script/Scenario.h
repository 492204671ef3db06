#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/script/CommandArgs.h"
#include "engine/script/ScenarioCommands.h"

namespace engine {

// One line of a scenario, understood.
struct ScenarioStep {
  int line = 0;
  const ScenarioCommand* command = nullptr;
  CommandArgs args;
};

// A problem with one line, found before anything runs.
struct ScenarioProblem {
  int line = 0;
  std::string text;
};

// A scenario script read in full before it plays, so a typo near the end is reported at once
// instead of after minutes of play.
class Scenario {
 public:
  // Every line is read; each malformed one adds a problem (and no step).
  static Scenario Parse(std::string_view text, const ScenarioCommands& commands,
                        std::vector<ScenarioProblem>& problems);

  const std::vector<ScenarioStep>& steps() const { return steps_; }

 private:
  std::vector<ScenarioStep> steps_;
};

}  // namespace engine
